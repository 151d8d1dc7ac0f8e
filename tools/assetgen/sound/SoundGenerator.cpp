// The game's sounds: one piano file per note or chord the songs use, and the effects.
#include <cstdio>
#include <set>

#include "../Generators.h"
#include "../OutputTree.h"
#include "../data/SongFile.h"
#include "../data/TextLines.h"
#include "EffectSynth.h"
#include "FluidRenderer.h"
#include "Mp3Encoder.h"
#include "PianoNotes.h"
#include "RenderCache.h"
#include "WavEncoder.h"

namespace assetgen {

namespace {

// Part of every cached recipe: raise it when rendering or encoding changes what a recipe gives.
constexpr const char* kRenderVersion = "4";

// Always returns false, so a caller can report and give up, or clear its `ok`, in one statement.
bool fail(const std::string& message) {
    std::fprintf(stderr, "assetgen: %s\n", message.c_str());
    return false;
}

// The text from the last dot picks the encoder and must match exactly, so ".MP3" is refused.
// `kbps` matters only for MP3.
bool writeSound(OutputTree& tree, const std::string& name, const std::vector<float>& samples,
                int kbps) {
    const auto dot = name.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    if (ext == ".mp3")
        return tree.write(name, Mp3Encoder::encode(samples, FluidRenderer::kSampleRate, kbps));
    if (ext == ".wav")
        return tree.write(name, WavEncoder::encode(samples, FluidRenderer::kSampleRate));
    return fail(name + ": sounds are .mp3 or .wav");
}

// assets/sounds/notes.txt: how a tap's note sounds (see PianoNotes). The line is shipped too, so
// notes a player's own song adds later sound like these.
bool writeNotes(OutputTree& tree, FluidRenderer& renderer, RenderCache& cache) {
    const std::string path = tree.assetPath("sounds/notes.txt");
    std::vector<TextLine> lines;
    std::string error;
    if (!TextLines::read(path, lines, error)) return fail(error);
    if (lines.size() != 1) return fail(path + ": one line of note settings expected");
    PianoNotes piano;
    if (!piano.parse(lines[0].text, error)) return fail(path + ": " + error);
    bool ok = tree.write(PianoNotes::kShippedSettings, piano.settings() + "\n");

    std::vector<SongFile> songs;
    if (!SongFile::loadAll(tree.assetPath("songs"), songs, error)) return fail(error);
    // A chord used by many steps or songs is rendered once.
    std::set<std::vector<int>> chords;
    for (const SongFile& song : songs)
        for (const SongStep& step : song.steps)
            if (!step.notes.empty()) chords.insert(step.notes);

    for (const std::vector<int>& chord : chords) {
        const std::string file = PianoNotes::fileName(chord);
        // Everything the file's bytes depend on goes in, so a new sound font or changed settings
        // make every note stale. The chord itself comes in through the file name.
        const std::string recipe = std::string(kRenderVersion) + "\n" + renderer.fontIdentity() +
                                   "\n" + piano.settings() + "\n" + file;
        if (cache.fresh(file, recipe)) continue;
        // Recorded only after a successful write. After a failure the list keeps its old entry or
        // none, so the next run tries this chord again.
        if (tree.write(file, piano.encode(piano.render(renderer, chord))))
            cache.record(file, recipe);
        else
            ok = false;
    }
    return ok;
}

// assets/sounds/effects.txt: one recipe per line (see EffectSynth).
bool writeEffects(OutputTree& tree, FluidRenderer& renderer, RenderCache& cache) {
    const std::string path = tree.assetPath("sounds/effects.txt");
    std::vector<TextLine> lines;
    std::string error;
    if (!TextLines::read(path, lines, error)) return fail(error);
    EffectSynth synth(renderer);
    std::set<std::string> seen;
    bool ok = true;
    // A bad line clears `ok` and the loop goes on, so one run reports the problems of all lines
    // and still makes the good sounds.
    for (const TextLine& line : lines) {
        const std::string where = path + ":" + std::to_string(line.number) + ": ";
        EffectSpec spec;
        if (!EffectSynth::parse(line.text, spec, error)) {
            ok = fail(where + error);
            continue;
        }
        // Checked before the cache, so a repeated output is reported even when its file is fresh.
        // Otherwise the later line would overwrite the earlier one's sound and its cache entry,
        // and both would be rendered on every run.
        if (!seen.insert(spec.output).second) {
            ok = fail(where + spec.output + " is described twice");
            continue;
        }
        // The whole line is part of the recipe, so any edit to its text, even one that leaves the
        // sound as it was, renders it again.
        const std::string recipe =
            std::string(kRenderVersion) + "\n" + renderer.fontIdentity() + "\n" + line.text;
        if (cache.fresh(spec.output, recipe)) continue;
        std::vector<float> samples;
        if (!synth.render(spec, samples, error)) {
            ok = fail(where + error);
            continue;
        }
        if (writeSound(tree, spec.output, samples, spec.options.integer("kbps", 96)))
            cache.record(spec.output, recipe);
        else
            ok = false;
    }
    return ok;
}

}  // namespace

// Without a sound font nothing is written, not even effects that use no MIDI, since the font's
// identity is part of each recipe. Notes and effects then share one renderer and one cache, which
// is saved once at the end.
bool generateSounds(OutputTree& tree) {
    FluidRenderer renderer;
    std::string error;
    if (!renderer.load(error)) return fail(error);
    RenderCache cache(tree, "sounds.list");
    bool ok = writeNotes(tree, renderer, cache);
    // The call stands before `&& ok` so that effects are still made when the notes failed; the
    // other way round, they would be skipped.
    ok = writeEffects(tree, renderer, cache) && ok;
    // Saved even after a failure, again by standing first, so the sounds that did succeed aren't
    // rendered again next time.
    return cache.save() && ok;
}

}  // namespace assetgen
