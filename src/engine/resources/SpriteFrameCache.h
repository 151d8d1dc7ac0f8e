#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/resources/SpriteFrame.h"

namespace tf {

class Renderer;

// Sheet frames by name ("bk_t_57.png"). One process-wide instance.
//
// A sheet is NAME.plist (a property list: "frames" maps each frame name to its "frame"
// "{{x,y},{w,h}}", "offset" "{x,y}", "rotated" and "sourceSize" "{w,h}"; "metadata" names the
// "textureFileName", relative to the plist's folder) beside its picture.
class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();
    static bool hasInstance();
    static void destroyInstance();

    // Adds every frame of the sheet; a sheet read before is not read again. False (one log
    // line) when the sheet or its picture cannot be read; malformed or rotated entries are
    // skipped with a log line each, the others still load. A PNG picture is only checked and
    // measured here and decoded when a frame of it is first drawn; one damaged inside logs one
    // line then, and its frames draw nothing.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // Names the frame too, when it has no name yet.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // nullptr when absent, logged once per name.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    // nullptr when absent, without a log line: for callers that try the sheet before a file.
    SpriteFrame* findSpriteFrame(const std::string& name) const;
    // The picture that a sprite made by `name` the way the game makes them (the sheet's frame
    // before a file of that name) draws: the picture of the sheet with that frame, else `name`.
    std::string pictureDrawnFor(const std::string& name) const;

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    // Drops the frames that nothing but the cache holds.
    void removeUnusedSpriteFrames();
    // Drops the frames on textures that `renderer` made (it is going away).
    void removeSpriteFramesOf(const Renderer* renderer);

  private:
    SpriteFrameCache() = default;

    std::unordered_map<std::string, RefPtr<SpriteFrame>> m_frames;
    // Sheet (full path) -> names of its frames.
    std::unordered_map<std::string, std::vector<std::string>> m_sheets;
    std::unordered_set<std::string> m_reportedMissing;
};

}  // namespace tf
