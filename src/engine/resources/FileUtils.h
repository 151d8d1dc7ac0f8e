#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "engine/resources/Value.h"

namespace tf {

// Finds and reads resource files. Bare names are looked up in the ordered search paths
// (the resource root first, then added folders such as the language folder).
//
// Relative search paths are folders under the resource root: setDefaultResourceRootPath()
// names it; without that, the first absolute entry given to setSearchPaths() is taken, and
// failing both the working directory. Reading is safe from the texture loader thread while the
// main thread reads too; changing the paths or the decode settings is main-thread work.
class FileUtils {
  public:
    // decode(path, bytes, in/out byte count, key): may shrink the count.
    using DecodeFunction = std::function<void(const std::string&, unsigned char*, uint32_t&, int)>;

    static FileUtils* getInstance();

    // Makes `root` the resource root and the only search path; "" forgets root and paths.
    void setDefaultResourceRootPath(const std::string& root);
    const std::string& getDefaultResourceRootPath() const { return m_resourceRoot; }
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    // Every entry absolute and ending in '/'.
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }
    // Absolute path of the first match, or "" when the file is nowhere. An absolute name is
    // taken as it is.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;

    // Whole file through the decode hook; empty when the file is missing or unreadable. A missing
    // file is not logged here (the caller knows what it was for); a read error is.
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;
    // The root dictionary or array of a property-list file; empty, with one log line, when the
    // file is missing or malformed.
    ValueMap getValueMapFromFile(const std::string& filename) const;
    ValueVector getValueVectorFromFile(const std::string& filename) const;

    void setDataDecodeFun(DecodeFunction fn);
    void setEnableDataCrypto(const std::string& extension, int key);

    // Writable folder of the program (the store and logs live there), ending in '/'. Empty until
    // the program sets it.
    void setWritablePath(const std::string& path);
    const std::string& getWritablePath() const { return m_writablePath; }

  private:
    FileUtils() = default;

    std::string resolveSearchPath(const std::string& path) const;
    void applyDecodeHook(const std::string& path, std::vector<unsigned char>& data) const;

    // Guards what the loader thread reads: the search paths and the decode settings.
    mutable std::mutex m_mutex;
    std::string m_resourceRoot;
    std::vector<std::string> m_searchPaths;
    DecodeFunction m_decodeFun;
    std::map<std::string, int> m_cryptoExtensions;
    std::string m_writablePath;
};

}  // namespace tf
