/*
 * Keeps a list of fingerprints, one per sound file, between runs. The constructor loads it,
 * lookups and updates work on the map in memory, and only saving writes it back, so updates are
 * lost without that last call.
 */
#include "RenderCache.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../OutputTree.h"

namespace assetgen {

namespace fs = std::filesystem;

RenderCache::RenderCache(OutputTree& tree, const std::string& name) : m_tree(tree) {
    // With "build/res" or "build/res/" and the name "sounds.list", the list is
    // "build/res.cache/sounds.list".
    fs::path out = fs::path(tree.outDir());
    if (!out.has_filename()) out = out.parent_path();  // "res/" names the folder "res"
    m_path = (out.parent_path() / (out.filename().string() + ".cache") / name).string();
    // If the list can't be opened, the loop reads nothing and every file counts as stale.
    std::ifstream in(m_path);
    std::string file, print;
    while (in >> print >> file) m_entries[file] = print;
}

bool RenderCache::fresh(const std::string& file, const std::string& recipe) {
    const auto entry = m_entries.find(file);
    std::error_code ec;
    // A matching fingerprint isn't enough: a sound deleted from the tree must be made again.
    if (entry == m_entries.end() || entry->second != fingerprint(recipe) ||
        !fs::is_regular_file(m_tree.outPath(file), ec))
        return false;
    m_tree.keep(file);
    return true;
}

void RenderCache::record(const std::string& file, const std::string& recipe) {
    m_entries[file] = fingerprint(recipe);
}

bool RenderCache::save() const {
    std::error_code ec;
    fs::create_directories(fs::path(m_path).parent_path(), ec);
    std::ostringstream text;
    for (const auto& [file, print] : m_entries) text << print << ' ' << file << '\n';
    std::ofstream out(m_path, std::ios::trunc);
    out << text.str();
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", m_path.c_str());
        return false;
    }
    return true;
}

// FNV-1a, 64 bits: plenty to tell recipes apart, and the same on every machine.
std::string RenderCache::fingerprint(const std::string& recipe) {
    uint64_t hash = 14695981039346656037ull;
    // Unsigned, because a signed char above 127 would be sign-extended and change the hash.
    for (unsigned char c : recipe) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    // Sixteen hex digits, padded with zeros, and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace assetgen
