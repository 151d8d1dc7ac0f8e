#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace assetgen {

// The part of a TrueType font that a set of characters needs: their glyphs with the outlines,
// hinting and kerning the font gives them. The game holds its font file in memory once for
// every size it letters in, so glyphs of scripts it never shows cost it memory for nothing.
class FontSubset {
  public:
    // What the game may letter: the characters of the scripts of Europe and the Americas
    // (Latin, Greek, Cyrillic, with their accents, punctuation, currency signs and arrows),
    // which a player's own song titles are written in too, and every character of `texts`.
    static std::set<uint32_t> lettered(const std::vector<std::string>& texts);
    // The subset of `font` (the bytes of a TrueType file) for `characters`; empty when the
    // bytes are not a font or the subset cannot be made.
    static std::vector<uint8_t> of(const std::string& font, const std::set<uint32_t>& characters);
};

}  // namespace assetgen
