// assetgen --assets <repo>/assets --out <build>/res --key <six-digit key>
//         [--only pictures|sounds|data]
// Writes every resource the game loads; files whose bytes did not change are left alone.
// --only runs one generator, for quick turns while drawing or composing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Generators.h"
#include "OutputTree.h"

namespace {

void usage() {
    std::fprintf(stderr, "usage: assetgen --assets DIR --out DIR --key N [--only NAME]\n");
}

}  // namespace

int main(int argc, char** argv) {
    std::string assets;
    std::string out;
    std::string only;
    int key = -1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--assets") == 0) {
            assets = argv[i + 1];
        } else if (std::strcmp(argv[i], "--out") == 0) {
            out = argv[i + 1];
        } else if (std::strcmp(argv[i], "--only") == 0) {
            only = argv[i + 1];
        } else if (std::strcmp(argv[i], "--key") == 0) {
            char* end = nullptr;
            long value = std::strtol(argv[i + 1], &end, 10);
            if (end && *end == '\0' && value >= 0) key = static_cast<int>(value);
        } else {
            usage();
            return 2;
        }
    }
    if (assets.empty() || out.empty() || key < 0 || argc % 2 == 0) {
        usage();
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    // Each generator gets its own tree so the counters need no locking; they write
    // disjoint files. Sounds take the longest, so the three run side by side.
    using Generator = bool (*)(assetgen::OutputTree&);
    const std::vector<std::pair<const char*, Generator>> generators = {
        {"pictures", &assetgen::generatePictures},
        {"sounds", &assetgen::generateSounds},
        {"data", &assetgen::generateData},
    };
    std::vector<assetgen::OutputTree> trees;
    trees.reserve(generators.size());
    for (size_t i = 0; i < generators.size(); ++i) trees.emplace_back(assets, out, key);
    std::vector<char> ok(generators.size(), 0);
    std::vector<std::thread> threads;
    bool known = only.empty();
    for (size_t i = 0; i < generators.size(); ++i) {
        if (!only.empty() && only != generators[i].first) {
            ok[i] = 1;
            continue;
        }
        known = true;
        threads.emplace_back([&, i] { ok[i] = generators[i].second(trees[i]) ? 1 : 0; });
    }
    if (!known) {
        usage();
        return 2;
    }
    for (std::thread& t : threads) t.join();

    size_t written = 0;
    size_t unchanged = 0;
    bool allOk = true;
    for (size_t i = 0; i < generators.size(); ++i) {
        written += trees[i].filesWritten();
        unchanged += trees[i].filesUnchanged();
        if (!ok[i]) {
            std::fprintf(stderr, "assetgen: the %s generator failed\n", generators[i].first);
            allOk = false;
        }
    }
    // Only a full, successful run knows every output; a partial one leaves the rest alone.
    size_t removed = 0;
    if (allOk && only.empty()) removed = assetgen::OutputTree::removeStale(out, trees);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("assetgen: %zu files written, %zu unchanged, %zu removed, %.1f s%s\n", written,
                unchanged, removed, seconds, allOk ? "" : " (with errors)");
    return allOk ? 0 : 1;
}
