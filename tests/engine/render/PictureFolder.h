#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace tf::test {

// A temporary folder of test pictures and sheets, searched first by FileUtils while it lives.
class PictureFolder {
  public:
    PictureFolder();
    ~PictureFolder();
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    const std::string& path() const { return m_path; }
    // Writes a PNG whose pixel (x, y), counted from the top-left, is colourAt(x, y); returns
    // the file's full path. `name` may contain folders.
    std::string writePng(const std::string& name, int width, int height,
                         const std::function<Color4B(int x, int y)>& colourAt);
    std::string writeSolidPng(const std::string& name, int width, int height, Color4B colour);
    std::string writeFile(const std::string& name, const std::string& bytes);

  private:
    std::string m_path;
    std::vector<std::string> m_oldSearchPaths;
};

}  // namespace tf::test
