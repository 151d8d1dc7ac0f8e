// The song list and the note dictionaries as they come: the music manager keeps every song it
// can read and skips the rest. The first byte says which file the remaining bytes replace; the
// other file is a small valid one, so a damaged list meets good notes and the other way round.

#include <cstddef>
#include <cstdint>

#include "FuzzFolder.h"
#include "game/sound/CMusicManager.h"

namespace {

const char* const kList =
    "<?xml version=\"1.0\"?>\n<music>\n"
    "  <item id=\"a\" filename=\"config/a.plist\" englishName=\"A\" chineseName=\"A\"/>\n"
    "  <item id=\"b\" filename=\"config/b.plist\" englishName=\"B\"/>\n</music>\n";
const char* const kNotes =
    "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>"
    "<key>1</key><string>c4</string><key>2_1</key><string>0</string>"
    "<key>2</key><string>e4</string></dict></plist>\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool list = data[0] % 2 == 0;
    if (list) {
        FuzzFolder::write("config/musicList.xml", data + 1, size - 1);
        FuzzFolder::write("config/a.plist", kNotes);
        FuzzFolder::write("config/b.plist", kNotes);
    } else {
        FuzzFolder::write("config/musicList.xml", kList);
        FuzzFolder::write("config/a.plist", data + 1, size - 1);
        FuzzFolder::write("config/b.plist", kNotes);
    }
    CMusicManager music;
    const auto& ids = music.getAllMusicInfos();
    for (unsigned index = 0; index < ids.size(); ++index) {
        music.getDisplayNameByKey(ids[index]);
        music.setCurPlayFileName(index);
        for (const std::string& key : music.getMusicKeys(ids[index])) (void)key.size();
        music.doRandomPlayIndex();
    }
    return 0;
}
