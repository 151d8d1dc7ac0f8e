#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace assetgen {

// The generated resource tree. Every generator writes through it, so an output whose bytes
// did not change keeps its time stamp and the build does not redo work that depends on it.
class OutputTree {
  public:
    OutputTree(std::string assetsDir, std::string outDir, int cryptoKey);

    // Hand-written inputs under assets/.
    const std::string& assetsDir() const { return m_assetsDir; }
    std::string assetPath(const std::string& relative) const;
    // The generated tree, the game's resource root.
    const std::string& outDir() const { return m_outDir; }
    std::string outPath(const std::string& relative) const;
    // Key of encoded pictures: only its low byte acts.
    int cryptoKey() const { return m_cryptoKey; }

    // Writes `bytes` to outDir/relative (creating folders) unless the file already holds them.
    // Returns false, after one message on stderr, when the file cannot be written.
    bool write(const std::string& relative, const std::vector<uint8_t>& bytes);
    bool write(const std::string& relative, const std::string& text);
    // An output left alone without writing because its inputs did not change.
    void keep(const std::string& relative);
    // Every output of this run so far, written or kept, as normalised relative paths.
    const std::set<std::string>& outputs() const { return m_outputs; }
    // Removes the files under `outDir` that no tree of this run wrote or kept: resources the
    // inputs no longer name, which the game would otherwise still find. Returns how many.
    static size_t removeStale(const std::string& outDir, const std::vector<OutputTree>& trees);
    // Plain bytes XORed with the key's low byte, followed by the trailer "dataencrypto".
    static std::vector<uint8_t> encode(const std::vector<uint8_t>& plain, int key);

    size_t filesWritten() const { return m_written; }
    size_t filesUnchanged() const { return m_unchanged; }

  private:
    std::string m_assetsDir;
    std::string m_outDir;
    int m_cryptoKey;
    size_t m_written = 0;
    size_t m_unchanged = 0;
    std::set<std::string> m_outputs;
};

}  // namespace assetgen
