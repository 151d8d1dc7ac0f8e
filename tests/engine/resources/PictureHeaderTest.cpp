/*
 * Checks what can be learned from a picture's leading and closing bytes without decoding it. A PNG
 * written by a helper gives the right size, and damaged copies of it must give none; a hand-made
 * JPEG covers the format test, the claimed size and the check for the end marker.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/PictureFolder.h"
#include "engine/resources/PictureHeader.h"

namespace tf {
namespace {

std::vector<unsigned char> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector, not an error.
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PictureHeaderTest, ReadsTheSizeOfWholePngsOnly) {
    test::PictureFolder folder;
    const std::vector<unsigned char> png =
        bytesOf(folder.writeSolidPng("wide.png", 300, 7, Color4B::WHITE));
    std::optional<Size> size = PictureHeader::pngSize(png);
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, Size(300, 7));

    // The PNG with `count` bytes from `at` on replaced by `value`.
    auto changed = [&](size_t at, size_t count, unsigned char value) {
        std::vector<unsigned char> bytes = png;
        std::fill_n(bytes.begin() + at, count, value);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    };
    // A PNG starts with an 8-byte signature and a 25-byte IHDR chunk, 33 bytes in all: the chunk's
    // type is at 12 and the width at 16. The closing IEND chunk is 12 bytes, its type 8 from the
    // end.
    const Case cases[] = {
        {"empty", {}},
        {"cut off", std::vector<unsigned char>(png.begin(), png.end() - 1)},
        {"only the header", std::vector<unsigned char>(png.begin(), png.begin() + 33)},
        {"another signature", changed(1, 1, 'Q')},
        {"no IHDR first", changed(12, 1, 'X')},
        {"zero width", changed(16, 4, 0)},
        {"no IEND last", changed(png.size() - 8, 4, 'X')},
        {"a JPEG", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1,
                    0,    0,    0xFF, 0xD9, 0, 0,  0,   0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_FALSE(PictureHeader::pngSize(c.bytes)) << c.name;
}

TEST(PictureHeaderTest, JpegSizeAndEndComeFromItsMarkers) {
    // Start, an APP0 segment of four bytes, a baseline frame of 640 x 480, scan, end.
    const std::vector<unsigned char> jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x00, 0x00, 0xFF,
                                             0xC0, 0x00, 0x0B, 0x08, 0x01, 0xE0, 0x02, 0x80, 0x01,
                                             0x01, 0x11, 0x00, 0xFF, 0xDA, 0x00, 0x02, 0xFF, 0xD9};
    EXPECT_EQ(PictureHeader::format(jpeg), PictureHeader::Format::Jpeg);
    // The frame stores height before width, high byte first: 01 E0 is 480 and 02 80 is 640.
    EXPECT_EQ(PictureHeader::claimedSize(jpeg), Size(640, 480));
    EXPECT_TRUE(PictureHeader::jpegComplete(jpeg));
    // Takes away the last two bytes, the end marker FF D9.
    const std::vector<unsigned char> cut(jpeg.begin(), jpeg.end() - 2);
    EXPECT_FALSE(PictureHeader::jpegComplete(cut));
    // Cut before its frame header: no size is claimed.
    EXPECT_FALSE(PictureHeader::claimedSize({jpeg.begin(), jpeg.begin() + 10}));
    EXPECT_EQ(PictureHeader::format({'G', 'I', 'F', '8'}), PictureHeader::Format::Other);
}

}  // namespace
}  // namespace tf
