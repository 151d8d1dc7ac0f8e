#pragma once

#include <string>

#include "BenchTable.h"

// The rows measured on separate programs: the real tilefall run headless and driven through
// `--script -`, the minimal SDL program beside it, and the render benchmark. Children inherit
// this process's CPU affinity.
class ProgramRuns {
  public:
    struct Paths {
        std::string tilefall;
        std::string minimalSdl;
        std::string renderBench;
        std::string resources;
        // A scratch folder: data folders and the children's standard error go in here.
        std::string scratch;
    };

    explicit ProgramRuns(Paths paths) : m_paths(std::move(paths)) {}

    // Peak resident memory of a whole 150-row classic race, every black tile tapped.
    BenchTable::Row peakMemoryOfClassicRace() const;
    // Start-up to the game's first frame (the splash) and to the menu's first frame, from the
    // same launches, each against the minimal SDL program's one frame.
    struct StartUp {
        BenchTable::Row firstFrame;
        BenchTable::Row menu;
    };
    StartUp startUp() const;
    // The node tree's drawing of 2000 sprites against the same quads drawn directly.
    BenchTable::Row nodeTreeOverDirect() const;
    // Our offscreen rasteriser against SDL's software renderer on the same batch.
    BenchTable::Row canvasOverSdl() const;

  private:
    // A ratio counter of one render benchmark, into `row`.
    BenchTable::Row renderRatio(const std::string& benchmark, BenchTable::Row row) const;
    std::string dataDir(const std::string& name) const;
    std::string stderrFile(const std::string& name) const;

    Paths m_paths;
};
