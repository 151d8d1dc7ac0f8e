#pragma once

#include <map>
#include <string>
#include <vector>

#include "pictures/Canvas.h"
#include "pictures/FontBook.h"
#include "pictures/ParticleLibrary.h"
#include "pictures/PictureCatalog.h"
#include "pictures/TextBook.h"

namespace assetgen {

class OutputTree;

// Draws every picture of the catalog (once per language when it carries words), packs the
// sprite sheets, renders the character maps and bitmap fonts, writes the particle files,
// copies the TrueType font and lays out contact sheets of everything beside the tree.
class PictureGenerator {
  public:
    explicit PictureGenerator(OutputTree& tree);
    bool run();

  private:
    bool loadInputs();
    void renderPictures();
    void writeSheets();
    void writePictureSizes();
    void writeCharMaps();
    void writeFonts();
    void writeParticles();
    void copyTrueType();
    void writeContactSheets();

    // The rendered picture for a language ("" for pictures without words), or null.
    const Canvas* rendered(const std::string& name, const std::string& language) const;
    bool isLocalized(const std::string& name) const;
    void fail(const std::string& message);
    void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);

    OutputTree& m_tree;
    FontBook m_fonts;
    PictureCatalog m_catalog;
    ParticleLibrary m_particles;
    std::vector<std::string> m_languages;
    std::map<std::string, TextBook> m_texts;
    std::map<std::string, std::string> m_expanded;  // picture → expanded operations
    std::map<std::string, Canvas> m_pictures;       // "lang/name" or "name" → picture
    std::vector<std::pair<std::string, std::string>> m_contact;  // (label, key in m_pictures)
    bool m_ok = true;
};

}  // namespace assetgen
