/*
 * Draws the game's pictures from text descriptions and writes them, with the sheets, fonts,
 * character strips and particle files made from them, to the output tree. loadInputs() fills the
 * catalog, texts and effects; renderPictures() then keeps each finished canvas in m_pictures,
 * under its name or, when its ops use words, under "language/name". Sheets, particles and contact
 * sheets take those canvases instead of drawing again, so the order of calls in run() matters. Bad
 * input ends the run at once, while a later failure is reported, skips that item and makes the
 * final result false through m_ok.
 */
#include "pictures/PictureGenerator.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Generators.h"
#include "OutputTree.h"
#include "data/PlistWriter.h"
#include "data/SongFile.h"
#include "pictures/BitmapFontMaker.h"
#include "pictures/CharMapStrip.h"
#include "pictures/ImageCodec.h"
#include "pictures/SheetPacker.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// False means the file could not be opened, and `out` is then unchanged. Otherwise its old content
// is replaced, so callers can reuse one string.
bool readFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// With the error code, a missing folder gives an empty list instead of an exception. The order of
// a directory listing is unspecified; sorting makes the order of languages and catalog entries the
// same on each run.
std::vector<fs::path> textFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string withoutExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(0, dot);
}

// Keeps the slash, so a file name can be appended directly: "a/b.png" gives "a/", and a path
// without a folder gives "".
std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string baseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

PictureGenerator::PictureGenerator(OutputTree& tree) : m_tree(tree) {}

// Only records the failure. The caller has to return or continue by itself.
void PictureGenerator::fail(const std::string& message) {
    std::fprintf(stderr, "assetgen: %s\n", message.c_str());
    m_ok = false;
}

// ImageCodec returns no bytes when encoding fails, so empty content counts as a failure and no
// file is written.
void PictureGenerator::writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) {
        fail("nothing to write for " + path);
        return;
    }
    if (!m_tree.write(path, bytes)) m_ok = false;
}

bool PictureGenerator::loadInputs() {
    if (!m_fonts.open()) return false;
    std::string error, content;
    for (const fs::path& file : textFiles(fs::path(m_tree.assetPath("texts")))) {
        // The file's name is the language: "en.txt" holds the texts of "en", which is also the
        // folder prefix of that language's output.
        const std::string language = file.stem().string();
        // A failed read leaves `error` untouched, which is how the message below tells it from a
        // failed parse.
        if (!readFile(file, content) ||
            !m_texts[language].parse(content, file.filename().string(), error)) {
            fail(error.empty() ? "cannot read " + file.string() : error);
            return false;
        }
        m_languages.push_back(language);
    }
    // At least one language has to exist, since writeSheets() takes the first one without asking.
    if (m_languages.empty()) {
        fail("no texts under assets/texts");
        return false;
    }
    const std::vector<fs::path> pictureFiles = textFiles(fs::path(m_tree.assetPath("pictures")));
    for (const fs::path& file : pictureFiles) {
        if (!readFile(file, content) ||
            !m_catalog.parse(content, "pictures/" + file.filename().string(), error)) {
            fail(error.empty() ? "cannot read " + file.string() : error);
            return false;
        }
    }
    // The song list's rows follow the songs, so they are drawn from the song files' titles.
    if (!m_catalog.songRows().macro.empty()) {
        // Done after the last picture file, when the "songrows" line and all hand-drawn names are
        // known, so that a clash of names is found. The order of the loaded songs decides the row
        // numbers.
        std::vector<SongFile> songs;
        if (!SongFile::loadAll(m_tree.assetPath("songs"), songs, error)) {
            fail(error);
            return false;
        }
        std::vector<std::string> titles;
        for (const SongFile& song : songs) titles.push_back(song.englishName);
        if (!m_catalog.addSongRows(titles, error)) {
            fail(error);
            return false;
        }
    }
    for (const fs::path& file : textFiles(fs::path(m_tree.assetPath("particles")))) {
        if (!readFile(file, content) ||
            !m_particles.parse(content, "particles/" + file.filename().string(), error)) {
            fail(error.empty() ? "cannot read " + file.string() : error);
            return false;
        }
    }
    return true;
}

// Relies on m_expanded, which renderPictures() fills; for a name not in it, such as a character
// strip, the answer is false.
bool PictureGenerator::isLocalized(const std::string& name) const {
    auto it = m_expanded.find(name);
    return it != m_expanded.end() && DrawScript::usesLanguage(it->second);
}

// The language matters only for pictures with words: "title.png" is looked up as "en/title.png" if
// localized, else under its plain name. Null means no such picture was drawn.
const Canvas* PictureGenerator::rendered(const std::string& name,
                                         const std::string& language) const {
    auto it = m_pictures.find(isLocalized(name) ? language + "/" + name : name);
    return it == m_pictures.end() ? nullptr : &it->second;
}

void PictureGenerator::renderPictures() {
    for (const PictureCatalog::Picture& p : m_catalog.pictures()) {
        std::string expanded, error;
        if (!m_catalog.script().expand(p.ops, expanded, error)) {
            fail(p.where + ": " + error);
            continue;
        }
        // Stored before drawing, so isLocalized() answers correctly even for a picture whose
        // drawing fails.
        m_expanded[p.name] = expanded;
        // Tests the expanded ops, because the words may come from a macro and not from the entry
        // itself.
        const bool localized = DrawScript::usesLanguage(expanded);
        // A picture without words takes one pass with an empty language name, so both cases share
        // the loop below.
        const std::vector<std::string> languages =
            localized ? m_languages : std::vector<std::string>{""};
        for (const std::string& language : languages) {
            Canvas canvas(p.width, p.height);
            const TextBook* texts = localized ? &m_texts[language] : nullptr;
            if (!m_catalog.script().draw(expanded, canvas, texts, m_fonts, error)) {
                fail(p.where + " (" + p.name + (localized ? ", " + language : "") + "): " + error);
                continue;
            }
            const std::string path = localized ? language + "/" + p.name : p.name;
            std::vector<uint8_t> bytes = ImageCodec::encodeFor(p.name, canvas, p.quality);
            // Only the written bytes are encoded; the canvas kept for sheets and thumbnails stays
            // as drawn.
            if (p.encoded) bytes = OutputTree::encode(bytes, m_tree.cryptoKey());
            writeFile(path, bytes);
            // The move empties the canvas, so this has to follow its last use.
            m_pictures.emplace(path, std::move(canvas));
        }
    }
}

void PictureGenerator::writeSheets() {
    for (const PictureCatalog::Sheet& sheet : m_catalog.sheets()) {
        const std::vector<std::string> names = m_catalog.frameNames(sheet);
        if (names.empty()) {
            fail(sheet.where + ": sheet " + sheet.path + " selects no picture");
            continue;
        }
        // A single localized frame makes the whole sheet localized: each language gets its own
        // copy, with the wordless frames repeated in it.
        const bool localized = std::any_of(names.begin(), names.end(),
                                           [&](const std::string& n) { return isLocalized(n); });
        const std::vector<std::string> languages =
            localized ? m_languages : std::vector<std::string>{""};
        for (const std::string& language : languages) {
            std::vector<SheetPacker::Frame> frames;
            std::vector<const Canvas*> sources;
            for (const std::string& name : names) {
                // The language is empty only when no frame is localized, and then any language
                // finds the same canvas.
                const Canvas* c = rendered(name, language.empty() ? m_languages.front() : language);
                if (!c) continue;  // its drawing failed and was reported
                // frames[i] and sources[i] describe the same picture. The blit below relies on
                // that, so both lists have to grow together and keep their order through packing.
                frames.push_back({name, c->width(), c->height()});
                sources.push_back(c);
            }
            int w = 0, h = 0;
            SheetPacker::pack(frames, w, h);
            Canvas texture(w, h);
            for (size_t i = 0; i < frames.size(); ++i)
                texture.blit(*sources[i], frames[i].x, frames[i].y);
            const std::string prefix = language.empty() ? "" : language + "/";
            const std::string png = withoutExtension(sheet.path) + ".png";
            writeFile(prefix + png, ImageCodec::png(texture));
            // The plist names its texture without a folder, since the two files lie side by side.
            const std::string plist = SheetPacker::plist(frames, baseName(png), w, h);
            writeFile(prefix + sheet.path, std::vector<uint8_t>(plist.begin(), plist.end()));
            m_pictures.emplace(prefix + png, std::move(texture));
        }
    }
}

// The size of every picture, so that the game can stand a plain picture of the right size in
// for one that is missing from a damaged install.
void PictureGenerator::writePictureSizes() {
    // Sizes come from the catalog, not from the canvases, so a picture whose drawing failed is
    // listed too. One entry serves all languages, as they share the size.
    PlistWriter plist;
    plist.openDict();
    for (const PictureCatalog::Picture& p : m_catalog.pictures()) {
        plist.key(p.name);
        plist.openDict();
        plist.key("width");
        plist.integer(p.width);
        plist.key("height");
        plist.integer(p.height);
        plist.closeDict();
    }
    plist.closeDict();
    const std::string text = plist.text();
    writeFile("config/pictureSizes.plist", std::vector<uint8_t>(text.begin(), text.end()));
}

void PictureGenerator::writeCharMaps() {
    for (const PictureCatalog::CharMap& map : m_catalog.charMaps()) {
        Canvas strip(1, 1);
        std::string error;
        if (!CharMapStrip::render(map, m_catalog.script(), m_fonts, strip, error)) {
            fail(error);
            continue;
        }
        writeFile(map.name, ImageCodec::png(strip));
        m_pictures.emplace(map.name, std::move(strip));
        // Strips and font pages are not catalog pictures, so writeContactSheets() finds them
        // through this list of label and m_pictures key.
        m_contact.push_back({map.name, map.name});
    }
}

void PictureGenerator::writeFonts() {
    for (const PictureCatalog::BitmapFont& font : m_catalog.fonts()) {
        Canvas page(1, 1);
        std::string fnt, error;
        // "fonts/a.fnt" gets its page at "fonts/a.png", and the font maker is given just "a.png".
        const std::string pagePath = withoutExtension(font.path) + ".png";
        if (!BitmapFontMaker::render(font, m_catalog.script(), m_fonts, baseName(pagePath), page,
                                     fnt, error)) {
            fail(error);
            continue;
        }
        writeFile(pagePath, ImageCodec::png(page));
        writeFile(font.path, std::vector<uint8_t>(fnt.begin(), fnt.end()));
        m_pictures.emplace(pagePath, std::move(page));
        m_contact.push_back({pagePath, pagePath});
    }
}

void PictureGenerator::writeParticles() {
    for (const ParticleLibrary::Effect& effect : m_particles.effects()) {
        // An effect is written once for all languages, so a texture that differs by language would
        // leave no single picture to embed.
        if (isLocalized(effect.texture)) {
            fail(effect.where + ": particle textures carry no words");
            continue;
        }
        const Canvas* texture = rendered(effect.texture, "");
        if (!texture) {
            fail(effect.where + ": no picture " + effect.texture);
            continue;
        }
        const std::vector<uint8_t> png = ImageCodec::png(*texture);
        // The texture also lies beside the plist, for readers that skip the embedded copy.
        const std::string textureFile = baseName(effect.texture);
        // The texture goes to the effect's folder, not its own: effect "fx/snow.plist" with
        // texture "ui/flake.png" writes "fx/flake.png".
        writeFile(folderOf(effect.name) + textureFile, png);
        const std::string plist = ParticleLibrary::plist(effect, textureFile, png);
        writeFile(effect.name, std::vector<uint8_t>(plist.begin(), plist.end()));
    }
}

// The regular font is copied whole, byte for byte.
void PictureGenerator::copyTrueType() {
    std::string bytes;
    if (!readFile(m_fonts.regularPath(), bytes)) {
        fail("cannot read " + m_fonts.regularPath());
        return;
    }
    writeFile("fonts/jianti.ttf", std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void PictureGenerator::writeContactSheets() {
    // One set of pages per language: every picture as that language's player sees it.
    constexpr int kCell = 150, kThumb = 128, kColumns = 10, kRows = 7;
    for (const std::string& language : m_languages) {
        std::vector<std::pair<std::string, const Canvas*>> items;
        // Pictures that failed to draw have no canvas and are left out, so the later ones move up
        // a cell.
        for (const PictureCatalog::Picture& p : m_catalog.pictures()) {
            if (const Canvas* c = rendered(p.name, language)) items.push_back({p.name, c});
        }
        for (const auto& [label, key] : m_contact) {
            auto it = m_pictures.find(key);
            if (it != m_pictures.end()) items.push_back({label, &it->second});
        }
        const size_t perPage = kColumns * kRows;
        // With 70 cells a page, 150 items fill pages of 70, 70 and 10; no items give no page.
        for (size_t page = 0; page * perPage < items.size(); ++page) {
            Canvas sheet(kColumns * kCell, kRows * kCell);
            sheet.fill(Paint::solid({96, 100, 112, 255}));
            for (size_t i = page * perPage; i < std::min(items.size(), (page + 1) * perPage); ++i) {
                const int slot = int(i - page * perPage);
                // Slot 23 is column 3 of row 2, so its cell starts at 450, 300.
                const int cx = (slot % kColumns) * kCell, cy = (slot / kColumns) * kCell;
                const Canvas& src = *items[i].second;
                // Pictures are shrunk to fit 128 by 118 but not enlarged: 256 x 64 gets the
                // smaller of 0.5 and 1.84, so 128 x 32.
                const float s = std::min(
                    1.0f, std::min(float(kThumb) / src.width(), float(kThumb - 10) / src.height()));
                // A long, thin picture could round down to no pixels: 2000 x 4 scales by 0.064 to
                // a height of 0.256, which is raised to 1.
                const int tw = std::max(1, int(src.width() * s)),
                          th = std::max(1, int(src.height() * s));
                // Checkerboard behind the thumbnail shows transparency.
                for (int y = 0; y < kThumb; ++y) {
                    for (int x = 0; x < kThumb; ++x) {
                        const bool dark = ((x / 8) + (y / 8)) % 2;
                        // The offset 11 centres the 128-pixel board in the 150-pixel cell.
                        sheet.set(cx + 11 + x, cy + 4 + y,
                                  dark ? Rgba{150, 150, 150, 255} : Rgba{200, 200, 200, 255});
                    }
                }
                // Each thumbnail pixel takes the one source pixel at its position divided by the
                // scale. The clamp keeps rounding from reading past the last row or column.
                Canvas thumb(tw, th);
                for (int y = 0; y < th; ++y) {
                    for (int x = 0; x < tw; ++x)
                        thumb.set(x, y,
                                  src.at(std::min(src.width() - 1, int(x / s)),
                                         std::min(src.height() - 1, int(y / s))));
                }
                sheet.blit(thumb, cx + 11 + (kThumb - tw) / 2, cy + 4 + (kThumb - th) / 2);
                TextMask m = m_fonts.render(items[i].first, false, 10);
                // A label wider than the cell starts one pixel in: width 170 would give -10, which
                // becomes 1.
                const int left = cx + std::max(1, (kCell - m.width) / 2);
                sheet.drawMask(m.coverage, m.width, m.height, left, cy + kThumb + 5,
                               Paint::solid({255, 255, 255, 255}));
            }
            // The leading "../" puts these pages one folder above the paths used for the other
            // files.
            const std::string path =
                "../contact-sheet-" + language + "-" + std::to_string(page + 1) + ".png";
            writeFile(path, ImageCodec::png(sheet));
        }
    }
}

// Particles and sheets need the canvases of renderPictures(), and the contact sheets come last
// because they also show what writeCharMaps() and writeFonts() stored.
bool PictureGenerator::run() {
    if (!loadInputs()) return false;
    renderPictures();
    writeSheets();
    writePictureSizes();
    writeCharMaps();
    writeFonts();
    writeParticles();
    copyTrueType();
    writeContactSheets();
    return m_ok;
}

bool generatePictures(OutputTree& tree) {
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "assetgen: SDL_ttf: %s\n", TTF_GetError());
        return false;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    bool ok = false;
    {
        // The inner block destroys the generator, and with it the fonts it holds, before
        // TTF_Quit(); SDL_ttf fonts have to be closed while the library is still running.
        PictureGenerator generator(tree);
        ok = generator.run();
    }
    IMG_Quit();
    TTF_Quit();
    return ok;
}

}  // namespace assetgen
