#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Graph = std::map<std::string, std::set<std::string>>;

// Which game folders the sources of each game folder include.
Graph includesByFolder() {
    const fs::path game = fs::path(TILEFALL_SOURCE_DIR) / "src" / "game";
    const std::regex include(R"re(#include\s+"game/(\w+)/)re");
    Graph graph;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(game)) {
        if (!entry.is_regular_file()) continue;
        const std::string folder = fs::relative(entry.path(), game).begin()->string();
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch match;
            if (std::regex_search(line, match, include) && match[1] != folder)
                graph[folder].insert(match[1]);
        }
    }
    return graph;
}

// A path that leads from `from` back to itself, or empty.
std::vector<std::string> cycleThrough(const Graph& graph, const std::string& from) {
    std::vector<std::vector<std::string>> paths{{from}};
    std::set<std::string> seen;
    while (!paths.empty()) {
        std::vector<std::string> path = paths.back();
        paths.pop_back();
        const auto next = graph.find(path.back());
        if (next == graph.end()) continue;
        for (const std::string& folder : next->second) {
            std::vector<std::string> longer = path;
            longer.push_back(folder);
            if (folder == from) return longer;
            if (seen.insert(folder).second) paths.push_back(longer);
        }
    }
    return {};
}

// A game folder builds on the folders below it only: one that reached back up (a base that
// includes a screen built on it) would tie every folder of the circle together.
TEST(GameFolders, NoFolderIncludesOneThatBuildsOnIt) {
    const Graph graph = includesByFolder();
    ASSERT_GT(graph.size(), 3u) << "the game's sources were not found";
    for (const auto& [folder, uses] : graph) {
        const std::vector<std::string> cycle = cycleThrough(graph, folder);
        std::string shown;
        for (const std::string& step : cycle) shown += (shown.empty() ? "" : " -> ") + step;
        EXPECT_TRUE(cycle.empty()) << shown;
    }
}

}  // namespace
