/*
 * Checks that a font cut down to the characters the game needs letters its texts just as the whole
 * font does. The fixture reads the regular font file into memory, the subset is made from those
 * bytes, and both are opened from memory at several sizes. Sample texts are then rendered with
 * each and compared pixel by pixel. Input that is not a complete font has to give an empty result.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pictures/FontBook.h"
#include "pictures/FontSubset.h"

namespace {

using assetgen::FontSubset;

// A font held in memory, as the game opens its own.
class MemoryFont {
  public:
    // Takes the bytes over before opening, because SDL_RWFromConstMem only points at them and
    // SDL_ttf keeps reading from there while the font is open. The 1 hands the stream to SDL_ttf,
    // which closes it with the font. Bytes it cannot read leave get() returning null.
    MemoryFont(std::vector<uint8_t> bytes, int size) : m_bytes(std::move(bytes)) {
        m_font = TTF_OpenFontRW(SDL_RWFromConstMem(m_bytes.data(), int(m_bytes.size())), 1, size);
    }
    // Runs before the members are destroyed, so the font is closed while its bytes still exist.
    ~MemoryFont() {
        if (m_font) TTF_CloseFont(m_font);
    }
    TTF_Font* get() const { return m_font; }

  private:
    std::vector<uint8_t> m_bytes;
    TTF_Font* m_font = nullptr;
};

// True when both fonts letter `text` with the very same pixels.
::testing::AssertionResult sameLettering(TTF_Font* a, TTF_Font* b, const std::string& text) {
    SDL_Surface* one = TTF_RenderUTF8_Blended(a, text.c_str(), {255, 255, 255, 255});
    SDL_Surface* two = TTF_RenderUTF8_Blended(b, text.c_str(), {255, 255, 255, 255});
    // A text that failed to render counts as different, and the loop below is then skipped.
    bool same = one && two && one->w == two->w && one->h == two->h;
    for (int y = 0; same && y < one->h; ++y) {
        // Compares row by row and only the visible part, four bytes a pixel, since the padding
        // that pitch may add at the end of a row has no defined content.
        same = std::memcmp(static_cast<uint8_t*>(one->pixels) + y * one->pitch,
                           static_cast<uint8_t*>(two->pixels) + y * two->pitch,
                           size_t(one->w) * 4) == 0;
    }
    SDL_FreeSurface(one);
    SDL_FreeSurface(two);
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" is lettered differently";
}

class FontSubsetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0);
        ASSERT_TRUE(m_fonts.open());
        std::ifstream in(m_fonts.regularPath(), std::ios::binary);
        m_whole.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_FALSE(m_whole.empty());
    }
    void TearDown() override { TTF_Quit(); }

    // Returns a fresh copy, so that each MemoryFont can own its bytes.
    std::vector<uint8_t> whole() const { return {m_whole.begin(), m_whole.end()}; }

    assetgen::FontBook m_fonts;
    std::string m_whole;
};

TEST_F(FontSubsetTest, LettersEveryTextOfTheGameAsTheWholeFontDoes) {
    // A character of no script the game letters, named by one of its texts.
    const std::string named = "Ω∀ ≤ 3";
    const std::vector<uint8_t> subset =
        FontSubset::of(m_whole, FontSubset::lettered({"# a comment\nkey = " + named + "\n"}));
    ASSERT_FALSE(subset.empty());
    // Guards against a subset that passes every comparison simply by keeping the whole font.
    EXPECT_LT(subset.size(), m_whole.size() / 2);
    // Hinting and rounding depend on the size, so a table lost in the cutting may show at one size
    // and not at another.
    for (int size : {12, 24, 37}) {
        MemoryFont all(whole(), size), part(subset, size);
        ASSERT_TRUE(all.get() && part.get());
        // Beyond plain coverage, "AVAWAT fi To" holds pairs that fonts commonly kern and letters
        // they may join, so lost spacing data would move pixels.
        for (const std::string& text : std::vector<std::string>{
                 "Tap the black tiles! 0123456789 %.,:;", "¿Otra vez? Año récord: ñÑáéíóú ü",
                 "Ωμέγα · Жук · Łódź · € £ ¥ → …", "AVAWAT fi To", named}) {
            EXPECT_TRUE(sameLettering(all.get(), part.get(), text)) << size;
        }
        // Mathematical operators are no script of the game: only the one its text named.
        EXPECT_TRUE(TTF_GlyphIsProvided32(part.get(), 0x2200));
        // 0x2200 is ∀, which the text names, and 0x2211 is ∑, which it does not. The next check
        // shows that the whole font has ∑, so its absence here comes from the cutting.
        EXPECT_FALSE(TTF_GlyphIsProvided32(part.get(), 0x2211));
        EXPECT_TRUE(TTF_GlyphIsProvided32(all.get(), 0x2211));
    }
}

TEST_F(FontSubsetTest, BytesThatAreNoFontGiveNothing) {
    EXPECT_TRUE(FontSubset::of("", FontSubset::lettered({})).empty());
    EXPECT_TRUE(FontSubset::of(std::string(4096, 'x'), FontSubset::lettered({})).empty());
    // The first 300 bytes start like a real font but lack the data its tables point to, so a valid
    // beginning must not be enough.
    EXPECT_TRUE(FontSubset::of(m_whole.substr(0, 300), FontSubset::lettered({})).empty());
}

}  // namespace
