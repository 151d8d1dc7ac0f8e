#pragma once

namespace assetgen {

class OutputTree;

// Each generator reads its inputs under assets/ and writes its part of the tree.
// They return false when an input is broken; the message names the file and line.
bool generatePictures(OutputTree& tree);  // pictures, sheets, character maps, fonts, particles
bool generateSounds(OutputTree& tree);    // piano notes and effects
bool generateData(OutputTree& tree);      // song list, note dictionaries, strings, colours, shapes

}  // namespace assetgen
