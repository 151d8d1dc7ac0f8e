/*
 * Resolves paths against the asset and output roots, and writes an output only when its bytes
 * differ from those on disk. Both write and keep note the normalised path in m_outputs.
 * removeStale compares those paths with the files it finds, so it must run after the generators
 * have reported all their outputs.
 */
#include "OutputTree.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace assetgen {

namespace fs = std::filesystem;

OutputTree::OutputTree(std::string assetsDir, std::string outDir, int cryptoKey)
    : m_assetsDir(std::move(assetsDir)), m_outDir(std::move(outDir)), m_cryptoKey(cryptoKey) {}

std::string OutputTree::assetPath(const std::string& relative) const {
    return (fs::path(m_assetsDir) / relative).string();
}

std::string OutputTree::outPath(const std::string& relative) const {
    return (fs::path(m_outDir) / relative).string();
}

namespace {

// Gives one spelling per file, so set lookups match: "./a//b.png" and "a/x/../b.png" both become
// "a/b.png", with forward slashes on each platform.
std::string normalised(const std::string& relative) {
    return fs::path(relative).lexically_normal().generic_string();
}

}  // namespace

void OutputTree::keep(const std::string& relative) {
    m_outputs.insert(normalised(relative));
    ++m_unchanged;
}

size_t OutputTree::removeStale(const std::string& outDir, const std::vector<OutputTree>& trees) {
    std::error_code ec;
    // Files are collected first and deleted after the walk, so the directory does not change under
    // the iterator.
    std::vector<fs::path> stale;
    for (auto it = fs::recursive_directory_iterator(outDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string relative = fs::relative(it->path(), outDir, ec).generic_string();
        bool known = false;
        for (const OutputTree& tree : trees) known = known || tree.outputs().count(relative);
        if (!known) stale.push_back(it->path());
    }
    size_t removed = 0;
    for (const fs::path& file : stale) removed += fs::remove(file, ec) ? 1 : 0;
    return removed;
}

bool OutputTree::write(const std::string& relative, const std::vector<uint8_t>& bytes) {
    // Noted before writing, so removeStale still knows an output whose write failed.
    m_outputs.insert(normalised(relative));
    fs::path path = fs::path(m_outDir) / relative;
    std::ifstream existing(path, std::ios::binary);
    if (existing) {
        std::vector<uint8_t> old((std::istreambuf_iterator<char>(existing)),
                                 std::istreambuf_iterator<char>());
        if (old == bytes) {
            ++m_unchanged;
            return true;
        }
    }
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    // This also catches a file that could not be opened, because the stream's failure state
    // persists through the write.
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    ++m_written;
    return true;
}

bool OutputTree::write(const std::string& relative, const std::string& text) {
    return write(relative, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> OutputTree::encode(const std::vector<uint8_t>& plain, int key) {
    static const char kTrailer[] = "dataencrypto";
    std::vector<uint8_t> out;
    out.reserve(plain.size() + 12);
    // The cast wraps negative keys too: 300 gives 44 and -1 gives 255.
    const uint8_t mask = static_cast<uint8_t>(key % 256);
    for (uint8_t b : plain) out.push_back(b ^ mask);
    // Copies the 12 letters without the terminating zero. Empty input yields the trailer alone.
    out.insert(out.end(), kTrailer, kTrailer + 12);
    return out;
}

}  // namespace assetgen
