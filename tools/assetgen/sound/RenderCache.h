#pragma once

#include <map>
#include <string>

namespace assetgen {

class OutputTree;

// Remembers what each rendered sound was made from, so a run renders again only the sounds
// whose recipe (or sound font) changed. The list lives beside the resource tree, not in it:
// the game never sees it. A missing or damaged list only costs a full render.
class RenderCache {
  public:
    RenderCache(OutputTree& tree, const std::string& name);

    // True when `file` is in the tree and was last made from `recipe`; counts it as unchanged.
    bool fresh(const std::string& file, const std::string& recipe);
    // After `file` was written from `recipe`.
    void record(const std::string& file, const std::string& recipe);
    // Writes the list; false (after one message) when it cannot be written.
    bool save() const;

    static std::string fingerprint(const std::string& recipe);

  private:
    OutputTree& m_tree;
    std::string m_path;
    std::map<std::string, std::string> m_entries;  // file -> fingerprint
};

}  // namespace assetgen
