/*
 * Gives a test its own folder on disk and puts it on the FileUtils search path until the object is
 * destroyed. The constructor saves the old search paths before adding the folder, and the
 * destructor puts them back before deleting it. The write functions create files below the folder
 * and return full paths.
 */
#include "engine/render/PictureFolder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/resources/FileUtils.h"

namespace tf::test {

PictureFolder::PictureFolder() {
    // mkdtemp overwrites the X's in place, so the pattern must be a writable string; m_path stays
    // empty if it fails.
    std::string pattern = (std::filesystem::temp_directory_path() / "tf-pictures-XXXXXX").string();
    if (mkdtemp(pattern.data())) m_path = pattern;
    EXPECT_FALSE(m_path.empty()) << "no temporary folder";
    m_oldSearchPaths = FileUtils::getInstance()->getSearchPaths();
    FileUtils::getInstance()->addSearchPath(m_path, true);
}

PictureFolder::~PictureFolder() {
    FileUtils::getInstance()->setSearchPaths(m_oldSearchPaths);
    // The error_code overload reports a failed removal instead of throwing, which would end the
    // program from a destructor.
    std::error_code ignored;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

std::string PictureFolder::writePng(const std::string& name, int width, int height,
                                    const std::function<Color4B(int x, int y)>& colourAt) {
    std::filesystem::path full = std::filesystem::path(m_path) / name;
    std::filesystem::create_directories(full.parent_path());
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            Color4B c = colourAt(x, y);
            uint8_t* p = row + x * 4;
            // RGBA32 means bytes in the order r, g, b, a whatever the machine's byte order, so
            // they can be stored singly.
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    EXPECT_EQ(IMG_SavePNG(surface, full.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    return full.string();
}

std::string PictureFolder::writeSolidPng(const std::string& name, int width, int height,
                                         Color4B colour) {
    return writePng(name, width, height, [colour](int, int) { return colour; });
}

std::string PictureFolder::writeFile(const std::string& name, const std::string& bytes) {
    std::filesystem::path full = std::filesystem::path(m_path) / name;
    std::filesystem::create_directories(full.parent_path());
    // The stream is a temporary, so the file is flushed and closed before its path is returned.
    std::ofstream(full, std::ios::binary) << bytes;
    return full.string();
}

}  // namespace tf::test
