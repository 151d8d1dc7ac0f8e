#include "pictures/FontSubset.h"

#include <hb-subset.h>

namespace assetgen {

namespace {

// Unicode blocks, first and last character.
constexpr uint32_t kScripts[][2] = {
    {0x0020, 0x007e},  // Basic Latin
    {0x00a0, 0x024f},  // Latin-1 Supplement, Latin Extended-A and -B
    {0x0250, 0x036f},  // IPA, spacing modifiers, combining accents
    {0x0370, 0x03ff},  // Greek
    {0x0400, 0x052f},  // Cyrillic and its supplement
    {0x1e00, 0x1fff},  // Latin Extended Additional, Greek Extended
    {0x2000, 0x206f},  // General Punctuation
    {0x20a0, 0x20cf},  // Currency Symbols
    {0x2100, 0x21ff},  // Letterlike Symbols, Number Forms, Arrows
};

// The code points of UTF-8 text, decoded by harfbuzz (a malformed byte reads as U+FFFD).
void addCodePoints(const std::string& text, std::set<uint32_t>& out) {
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0,
                       static_cast<int>(text.size()));
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    for (unsigned i = 0; i < count; ++i) out.insert(infos[i].codepoint);
    hb_buffer_destroy(buffer);
}

}  // namespace

std::set<uint32_t> FontSubset::lettered(const std::vector<std::string>& texts) {
    std::set<uint32_t> characters;
    for (const auto& [first, last] : kScripts) {
        for (uint32_t c = first; c <= last; ++c) characters.insert(c);
    }
    for (const std::string& text : texts) addCodePoints(text, characters);
    return characters;
}

std::vector<uint8_t> FontSubset::of(const std::string& font, const std::set<uint32_t>& characters) {
    hb_blob_t* blob = hb_blob_create_or_fail(font.data(), static_cast<unsigned>(font.size()),
                                             HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    if (!blob) return {};
    hb_face_t* face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    std::vector<uint8_t> bytes;
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (input && hb_face_get_glyph_count(face) > 0) {
        hb_set_t* wanted = hb_subset_input_unicode_set(input);
        for (uint32_t c : characters) hb_set_add(wanted, c);
        if (hb_face_t* subset = hb_subset_or_fail(face, input)) {
            hb_blob_t* out = hb_face_reference_blob(subset);
            unsigned length = 0;
            const char* data = hb_blob_get_data(out, &length);
            bytes.assign(data, data + length);
            hb_blob_destroy(out);
            hb_face_destroy(subset);
        }
    }
    if (input) hb_subset_input_destroy(input);
    hb_face_destroy(face);
    return bytes;
}

}  // namespace assetgen
