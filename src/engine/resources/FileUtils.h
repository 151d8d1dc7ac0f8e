#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace tf {

// Finds and reads resource files. Bare names are looked up in the ordered search paths
// (the resource root first, then added folders such as the language folder).
class FileUtils {
public:
    // decode(path, bytes, in/out byte count, key): may shrink the count.
    using DecodeFunction = std::function<void(const std::string&, unsigned char*, uint32_t&, int)>;

    static FileUtils* getInstance();

    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return m_searchPaths; }
    // Absolute path of the first match, or "" when the file is nowhere.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;

    // Whole file through the decode hook; empty when the file is missing or unreadable.
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;

    void setDataDecodeFun(DecodeFunction fn);
    void setEnableDataCrypto(const std::string& extension, int key);

    // Writable folder of the program (the store and logs live there), ending in '/'.
    void setWritablePath(const std::string& path);
    const std::string& getWritablePath() const { return m_writablePath; }

private:
    FileUtils() = default;

    std::vector<std::string> m_searchPaths;
    DecodeFunction m_decodeFun;
    std::map<std::string, int> m_cryptoExtensions;
    std::string m_writablePath;
};

}  // namespace tf
