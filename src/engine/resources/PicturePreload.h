#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tf {

// The pictures a screen is about to show, decoded on the texture cache's loader thread before
// the screen is made, so that the frame which makes it decodes none. Main thread only.
class PicturePreload {
  public:
    // Runs `ready` on the main thread once every picture of `paths` is in the texture cache or
    // has failed to decode (the cache logs that, and the screen goes without it as it would
    // have); a picture that is not there at all is passed over, for the screen to log. Inside
    // this call when they are all in already, otherwise at the start of a later frame (with a
    // fixed frame length, the one after the frame under way). The pictures are held until `ready` has
    // run, so a clean-up of unused textures in between does not let them go. When the texture
    // cache is destroyed first, `ready` never runs.
    static void load(const std::vector<std::string>& paths, std::function<void()> ready);
};

}  // namespace tf
