/*
 * Turns resource names into full paths by trying the search folders in order, then reads the file
 * in chunks and passes the bytes through an optional decode hook chosen by extension. The string
 * and property-list readers all build on getDataFromFile(), so they see decoded data. One mutex
 * covers the search paths and decode settings; it is taken for short lookups and not held during
 * file reading or decoding.
 */
#include "engine/resources/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/resources/PlistReader.h"

namespace tf {

namespace {

bool isAbsolute(const std::string& path) {
    return !path.empty() && path.front() == '/';
}

// An empty path stays empty rather than turning into "/", the root of the file system.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string workingDirectory() {
    char buffer[4096];
    if (!getcwd(buffer, sizeof buffer)) return "./";
    return withSlash(buffer);
}

// stat() follows symbolic links, so a link to a file passes while a folder of the same name does
// not.
bool isRegularFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

// Takes no lock itself: callers already hold m_mutex, which is not recursive. With the root
// /app/res/, "fonts" becomes /app/res/fonts/, and "." or "" gives the root.
std::string FileUtils::resolveSearchPath(const std::string& path) const {
    if (isAbsolute(path)) return withSlash(path);
    std::string root = m_resourceRoot.empty() ? workingDirectory() : m_resourceRoot;
    if (path.empty() || path == "." || path == "./") return root;
    return withSlash(root + path);
}

void FileUtils::setDefaultResourceRootPath(const std::string& root) {
    std::lock_guard lock(m_mutex);
    if (root.empty()) {
        m_resourceRoot.clear();
        m_searchPaths.clear();
        return;
    }
    // A relative root is anchored to the working directory now, so a later change of directory
    // does not move it.
    m_resourceRoot = isAbsolute(root) ? withSlash(root) : withSlash(workingDirectory() + root);
    m_searchPaths = {m_resourceRoot};
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard lock(m_mutex);
    // The root must be settled before any entry is resolved. With no root yet, {"fonts", "/data"}
    // makes /data/ the root and gives /data/fonts/ and /data/, although the relative entry comes
    // first. A root that is already set is kept.
    if (m_resourceRoot.empty()) {
        for (const std::string& path : paths) {
            if (isAbsolute(path)) {
                m_resourceRoot = withSlash(path);
                break;
            }
        }
    }
    m_searchPaths.clear();
    for (const std::string& path : paths) m_searchPaths.push_back(resolveSearchPath(path));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard lock(m_mutex);
    const std::string resolved = resolveSearchPath(path);
    for (const std::string& existing : m_searchPaths) {
        // A folder already listed keeps its place, even when front is true.
        if (existing == resolved) return;
    }
    if (front) {
        m_searchPaths.insert(m_searchPaths.begin(), resolved);
    } else {
        m_searchPaths.push_back(resolved);
    }
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    if (isAbsolute(filename)) return isRegularFile(filename) ? filename : std::string();
    std::lock_guard lock(m_mutex);
    // The first folder that has the file wins, so a folder added at the front overrides the same
    // name further back.
    for (const std::string& folder : m_searchPaths) {
        std::string candidate = folder + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

void FileUtils::applyDecodeHook(const std::string& path, std::vector<unsigned char>& data) const {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot + 1 == path.size()) return;
    // The extension is taken without its dot and matched with case, so setEnableDataCrypto() needs
    // "png", not ".png".
    const std::string extension = path.substr(dot + 1);
    DecodeFunction decode;
    int key = 0;
    {
        std::lock_guard lock(m_mutex);
        const auto entry = m_cryptoExtensions.find(extension);
        if (entry == m_cryptoExtensions.end() || !m_decodeFun) return;
        // The hook and key are copied under the lock and used after it is released, so a slow
        // decode does not block other lookups, and the hook itself may call methods that lock.
        decode = m_decodeFun;
        key = entry->second;
    }
    if (data.size() > std::numeric_limits<uint32_t>::max()) return;
    uint32_t count = static_cast<uint32_t>(data.size());
    decode(path, data.data(), count, key);
    // The hook may only drop bytes; a larger count would point past the buffer.
    if (count < data.size()) data.resize(count);
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) return {};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        log("cannot open %s: %s", path.c_str(), std::strerror(errno));
        return {};
    }
    std::vector<unsigned char> data;
    // Sized to the file up front: what stays in memory (a font, a piece of music) is not kept
    // with the spare room a growing buffer leaves behind.
    struct stat info {};
    // The reported size is only a hint for reserve(): above 1 GiB nothing is reserved, and the
    // loop below reads to the end of the file either way.
    constexpr off_t kMostReserved = off_t(1) << 30;
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMostReserved)
        data.reserve(size_t(info.st_size));
    unsigned char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        data.insert(data.end(), chunk, chunk + got);
    }
    // fread() returns 0 both at the end and on an error, so the error flag has to be read before
    // fclose(). On an error the part already read is dropped.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        log("cannot read %s", path.c_str());
        return {};
    }
    applyDecodeHook(path, data);
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    const std::vector<unsigned char> data = getDataFromFile(filename);
    return std::string(data.begin(), data.end());
}

ValueMap FileUtils::getValueMapFromFile(const std::string& filename) const {
    const std::vector<unsigned char> data = getDataFromFile(filename);
    // A missing file and an empty one look the same here, since getDataFromFile() returns no bytes
    // for either.
    if (data.empty()) {
        log("property list %s not found or empty", filename.c_str());
        return {};
    }
    return PlistReader::parseMap(reinterpret_cast<const char*>(data.data()), data.size(), filename);
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& filename) const {
    const std::vector<unsigned char> data = getDataFromFile(filename);
    if (data.empty()) {
        log("property list %s not found or empty", filename.c_str());
        return {};
    }
    return PlistReader::parseVector(reinterpret_cast<const char*>(data.data()), data.size(),
                                    filename);
}

void FileUtils::setDataDecodeFun(DecodeFunction fn) {
    std::lock_guard lock(m_mutex);
    m_decodeFun = std::move(fn);
}

void FileUtils::setEnableDataCrypto(const std::string& extension, int key) {
    std::lock_guard lock(m_mutex);
    // Setting an extension again replaces its key.
    m_cryptoExtensions[extension] = key;
}

void FileUtils::setWritablePath(const std::string& path) {
    // Not covered by m_mutex, and an empty path stays empty, which still reads as not set.
    m_writablePath = withSlash(path);
}

}  // namespace tf
