#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/resources/FileUtils.h"

// A folder of this fuzzing process that is the resource root and the writable folder, so that
// loaders which read named files read the fuzzer's bytes. Made on first use, left for the
// system's temporary-file cleaning.
class FuzzFolder {
  public:
    static const std::string& path() {
        static const std::string folder = [] {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "tilefall-fuzz-XXXXXX").string();
            std::string made = mkdtemp(pattern.data()) ? pattern + "/" : std::string("./");
            tf::FileUtils::getInstance()->setDefaultResourceRootPath(made);
            tf::FileUtils::getInstance()->setWritablePath(made);
            return made;
        }();
        return folder;
    }

    // Replaces the file `name` (relative to the folder) with the bytes.
    static void write(const std::string& name, const uint8_t* data, size_t size) {
        const std::string full = path() + name;
        std::error_code ignored;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ignored);
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    static void write(const std::string& name, const std::string& text) {
        write(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
};
