/*
 * Answers the calls the game would make to a phone's host, with a desktop action or a log line.
 * install() puts one function per method name and signature into the HostRegistry; when the game
 * calls one, its arguments are read through text(), flag() or number() and the answer goes back as
 * a HostValue. The end of an ad or a song import is reported later through CPlatformDelegate. No
 * ad state is kept here: the running scene is searched for the panel. One import future is shared
 * by the import function and finishSongImport().
 */
#include "app/host/DesktopHost.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <system_error>

#include "app/host/DesktopAdPanel.h"
#include "app/host/SystemOpener.h"
#include "app/songs/SongImporter.h"
#include "app/songs/SongLibrary.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/Scene.h"
#include "game/host/CAndroidIosDelegate.h"
#include "game/host/CJavaHelper.h"
#include "game/host/CPlatformDelegate.h"
#include "game/host/HostRegistry.h"

namespace tf::app {

namespace {

namespace fs = std::filesystem;

// The type is checked before std::get, which would throw on a mismatch, so a missing or wrongly
// typed argument reads as an empty string. The result is a reference: into `args`, or to the
// static string, which outlives the call.
const std::string& text(const HostArgs& args, size_t i) {
    static const std::string empty;
    return i < args.size() && std::holds_alternative<std::string>(args[i])
               ? std::get<std::string>(args[i])
               : empty;
}

bool flag(const HostArgs& args) {
    return !args.empty() && std::holds_alternative<bool>(args[0]) && std::get<bool>(args[0]);
}

int number(const HostArgs& args) {
    return !args.empty() && std::holds_alternative<int>(args[0]) ? std::get<int>(args[0]) : 0;
}

void appendEvent(const fs::path& file, const std::string& name) {
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << name << '\n';
    // Buffered output may report a failed write only once it is flushed, so the flush comes before
    // the test.
    out.flush();
    if (!out) log("host: cannot write %s", file.string().c_str());
}

// Store identifiers and the like go into an address: keep them from changing its shape.
std::string percentEncoded(const std::string& value) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that a byte above 127 is a valid argument for isalnum and a valid index after
    // the shift. "/" (0x2F) gives kHex[2] and kHex[15], so "a/b" becomes "a%2Fb".
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// The picture is copied into the data folder's "photos" folder, under the file part of the
// given name only.
bool copyToPhotos(const fs::path& dataDir, const std::string& source, const std::string& name) {
    // filename() drops the folders: "../x/a.png" is saved as "a.png". A name ending in a slash has
    // an empty file part and is refused, as are "." and "..", which name folders.
    const fs::path file = fs::path(name).filename();
    if (file.empty() || file == "." || file == "..") {
        log("host: no usable picture name in \"%s\"", name.c_str());
        return false;
    }
    // The error_code overloads report instead of throwing. copy_file overwrites what
    // create_directories left in `error`, but without the folder the copy fails as well, so one
    // test after both is enough.
    std::error_code error;
    fs::create_directories(dataDir / "photos", error);
    fs::copy_file(source, dataDir / "photos" / file, fs::copy_options::overwrite_existing, error);
    if (error) {
        log("host: cannot save picture %s: %s", source.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

bool debugLogging() {
    const char* value = std::getenv(DesktopHost::kDebugVariable);
    return value && *value && std::strcmp(value, "0") != 0;
}

bool panelShown() {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene && scene->getChildByName(DesktopHost::kPanelName);
}

void showAdPanel() {
    Scene* scene = Director::getInstance()->getRunningScene();
    DesktopAdPanel* panel = scene ? DesktopAdPanel::create() : nullptr;
    if (!panel) {
        // Nothing to show it on: the ad is over at once.
        log("host: no scene to show the full-screen ad on");
        CPlatformDelegate::onInterstitialClosed();
        return;
    }
    // panelShown() looks for exactly this name: under another one a second panel could be stacked
    // on the first.
    scene->addChild(panel, DesktopHost::kPanelOrder, DesktopHost::kPanelName);
}

// Characters of a player's path (and of a message naming it) a log line shows.
constexpr size_t kLoggedPath = 300;

// The import running beside the game, if any.
std::future<void>& songImport() {
    static std::future<void> running;
    return running;
}

}  // namespace

// Waiting on a future without a task is undefined, hence the valid() test. wait() leaves the
// future valid, so a second call returns at once.
void DesktopHost::finishSongImport() {
    if (songImport().valid()) songImport().wait();
}

// The registered functions run after install() has returned, so they capture `dir`, `dataDir` and
// `simulateAds` by value; only the `add` helper, used just here, holds references.
void DesktopHost::install(const std::string& dataDir, bool simulateAds) {
    HostRegistry* registry = HostRegistry::getInstance();
    const std::string library = CJavaHelper::kFunctionLibrary;
    const fs::path dir = dataDir;
    const auto add = [&](const char* method, const char* signature, HostRegistry::Function fn) {
        registry->add(library, method, signature, std::move(fn));
    };

    add("setBannerIsTop", "(Z)V", [](const HostArgs& args) -> HostValue {
        log("host: banner at the %s", flag(args) ? "top" : "bottom");
        return false;
    });
    add("setBannerVisible", "(Z)V", [](const HostArgs& args) -> HostValue {
        log("host: banner %s", flag(args) ? "shown" : "hidden");
        return false;
    });
    add("doRequestFullAd", "()V", [simulateAds](const HostArgs&) -> HostValue {
        if (!simulateAds) log("host: no full-screen ads on the desktop");
        return false;
    });
    // Without simulation the answer is false for good; with it, the answer is false only while a
    // panel is up.
    add("isFullAdFinished", "()Z",
        [simulateAds](const HostArgs&) -> HostValue { return simulateAds && !panelShown(); });
    add("doShowFullAd", "(Z)V", [simulateAds](const HostArgs& args) -> HostValue {
        if (!simulateAds) {
            log("host: no full-screen ad to show");
        } else if (flag(args) && !panelShown()) {
            showAdPanel();
        }
        return false;
    });
    add("doRate", "()V", [](const HostArgs&) -> HostValue {
        SystemOpener::open(kRatePage);
        return false;
    });
    add("doSendEmail", "()V", [](const HostArgs&) -> HostValue {
        SystemOpener::open(kFeedbackMail);
        return false;
    });
    add("openWebUrl", "(Ljava/lang/String;)V", [](const HostArgs& args) -> HostValue {
        SystemOpener::open(text(args, 0));
        return false;
    });
    add("doOpenStoreUrl", "(Ljava/lang/String;)V", [](const HostArgs& args) -> HostValue {
        SystemOpener::open(kStorePage + percentEncoded(text(args, 0)));
        return false;
    });
    add("doEventByName", "(Ljava/lang/String;)V", [dir](const HostArgs& args) -> HostValue {
        appendEvent(dir / "events.log", text(args, 0));
        return false;
    });
    add("vibrate", "(I)V", [](const HostArgs& args) -> HostValue {
        log("host: vibrate %d ms", number(args));
        return false;
    });
    add("doShake", "(I)V", [](const HostArgs& args) -> HostValue {
        log("host: shake %d ms", number(args));
        return false;
    });
    add("copyToPhoto", "(Ljava/lang/String;Ljava/lang/String;)Z",
        [dir](const HostArgs& args) -> HostValue {
            return copyToPhotos(dir, text(args, 0), text(args, 1));
        });

    // A player's own songs go to the song folder beside the store; the notes they add are
    // rendered with the settings of the shipped ones, found in the resource folder. Rendering
    // takes a while, so it runs beside the game, which hears of the end through its entry
    // point.
    add(CAndroidIosDelegate::kImportSong, CAndroidIosDelegate::kStringToBool,
        [dataDir](const HostArgs& args) -> HostValue {
            // A zero wait only polls. While an import is still running a new one is refused with
            // false, so there is one at a time.
            if (songImport().valid() &&
                songImport().wait_for(std::chrono::seconds(0)) != std::future_status::ready)
                return false;
            const std::string file = text(args, 0);
            const std::string resources = FileUtils::getInstance()->getDefaultResourceRootPath();
            // The async policy is needed: a deferred task would start only when waited for without
            // a time limit, and the poll above would never see it ready. The future replaced here
            // is empty or finished, so the assignment does not block on an older import.
            songImport() = std::async(std::launch::async, [dataDir, resources, file] {
                SongImporter::Result result;
                std::string error;
                if (SongImporter(dataDir, resources).import({file, "", 0}, result, error) ==
                    SongImporter::Status::Imported) {
                    log("host: imported \"%s\" from %s", result.name.c_str(),
                        printableText(file, kLoggedPath).c_str());
                } else {
                    log("host: cannot import %s: %s", printableText(file, kLoggedPath).c_str(),
                        printableText(error, kLoggedPath).c_str());
                    // The game gets both outcomes as this one string, so a failure that left no
                    // message is given one.
                    if (error.empty()) error = "the song could not be imported";
                }
                CPlatformDelegate::onSongImported(error);
            });
            // True means only that the import has started; how it ended comes later through
            // onSongImported().
            return true;
        });
    add(CAndroidIosDelegate::kRemoveSong, CAndroidIosDelegate::kStringToBool,
        [dataDir](const HostArgs& args) -> HostValue {
            SongLibrary library(dataDir);
            std::string error;
            if (!library.remove(text(args, 0), error)) {
                log("host: cannot remove the song %s: %s", text(args, 0).c_str(), error.c_str());
                return false;
            }
            library.sweep();
            return true;
        });

    // The debug variable is read once, here at registration; changing it later has no effect on
    // the logging.
    registry->add(CJavaHelper::kSoundNotePlayer, "playSound", "(Ljava/lang/String;)V",
                  [logNotes = debugLogging()](const HostArgs& args) -> HostValue {
                      const std::string& note = text(args, 0);
                      AudioEngine::getInstance()->playEffect(note);
                      if (logNotes) {
                          // The system's monotonic clock: other programs can line a note up
                          // with what they saw and heard.
                          const double now =
                              std::chrono::duration<double>(
                                  std::chrono::steady_clock::now().time_since_epoch())
                                  .count();
                          log("note %s at %.6f", note.c_str(), now);
                      }
                      return false;
                  });
}

}  // namespace tf::app
