/*
 * Turns the argument list into an Options value, or into nothing plus one error message. parse
 * makes a single pass: it splits off an inline value, matches the name, and lets small lambdas
 * fetch the value and word the errors. It stops at the first bad argument, and what was read
 * before is dropped with the local object. Rules that span several options wait until the pass is
 * over. defaultDataDir works on its own, from the environment and the user database.
 */
#include "app/Options.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "app/NumberText.h"
#include "engine/core/PrintableText.h"
#include "engine/platform/Application.h"

namespace tf::app {

namespace {

// Generous bounds that still catch a typo such as "4800x8000".
constexpr int kMaxWindowSide = 8192;

// Splits at the first 'x', and each half must be a whole number by itself. So "480x" fails on its
// empty second half and "480x800x2" on "800x2".
std::optional<Options::WindowSize> parseWindowSize(const std::string& text) {
    size_t x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto width = NumberText::toUnsigned(std::string_view(text).substr(0, x));
    auto height = NumberText::toUnsigned(std::string_view(text).substr(x + 1));
    if (!width || !height || *width == 0 || *height == 0 || *width > kMaxWindowSide ||
        *height > kMaxWindowSide)
        return std::nullopt;
    // Both sides are at most 8192 here, so narrowing from 64 bits loses nothing.
    return Options::WindowSize{int(*width), int(*height)};
}

// MODE[:SUB]: a mode number or a name of letters, digits and underscores, and a sub-mode that
// is not empty when the colon is there.
std::optional<Options::StartRequest> parseStart(const std::string& text) {
    // Splits at the first colon: "classic:25" gives mode "classic" and sub "25", while "classic"
    // alone leaves sub empty. As "classic:" would look the same afterwards, the test below asks
    // for the colon again to refuse it.
    const size_t colon = text.find(':');
    Options::StartRequest request{text.substr(0, colon),
                                  colon == std::string::npos ? "" : text.substr(colon + 1)};
    if (request.mode.empty() || (colon != std::string::npos && request.sub.empty()))
        return std::nullopt;
    // Explicit ranges rather than isalnum, whose answer depends on the locale and which must not
    // be given a negative char. Whether such a mode exists is not checked here.
    for (char c : request.mode) {
        const bool word =
            (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!word) return std::nullopt;
    }
    return request;
}

}  // namespace

std::optional<Options> Options::parse(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only names that begin with "--" are split, and at the first '=': "--name=a=b" gives the
        // value "a=b", while "-h=1" stays whole and ends as an unknown option.
        if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // For options without a value: false means the error is already set and parse must return
        // at once.
        auto flag = [&]() {
            if (inlineValue) error = printableText(name) + " takes no value";
            return !inlineValue;
        };
        // The option's value: "--name=value" or the next argument.
        auto value = [&]() -> std::optional<std::string> {
            // An inline value wins even when it is empty, so "--script=" does not swallow the next
            // argument but fails the empty test further down.
            if (inlineValue) return inlineValue;
            // Advancing i consumes the argument, so the loop does not see it again as an option;
            // value must therefore be called just once per option. The argument is taken whatever
            // it starts with, which is what lets "--script -" work, and "--seed -5" is reported as
            // a bad number.
            if (i + 1 < args.size()) return args[++i];
            error = printableText(name) + " needs a value";
            return std::nullopt;
        };
        // Returns nullopt so that a caller can set the message and leave parse in one statement.
        auto bad = [&](const std::string& text, const char* expected) {
            error = printableText(name) + ": '" + printableText(text) + "' is not " + expected;
            return std::nullopt;
        };

        if (name == "--headless") {
            if (!flag()) return std::nullopt;
            options.headless = true;
        } else if (name == "--ads") {
            if (!flag()) return std::nullopt;
            options.ads = true;
        } else if (name == "--help" || name == "-h") {
            if (!flag()) return std::nullopt;
            options.help = true;
        } else if (name == "--seed") {
            auto text = value();
            if (!text) return std::nullopt;
            // Zero is a valid seed, unlike the frame count below, which must be positive.
            options.seed = NumberText::toUnsigned(*text);
            if (!options.seed) return bad(*text, "a whole number");
        } else if (name == "--fixed-dt") {
            auto text = value();
            if (!text) return std::nullopt;
            options.fixedDt = NumberText::toFloat(*text);
            // A longer frame is no frame a player sees, and it makes every timer catch up.
            if (!options.fixedDt || *options.fixedDt <= 0.f || *options.fixedDt > 1.f)
                return bad(*text, "a number of seconds above 0 and at most 1");
        } else if (name == "--script") {
            auto text = value();
            if (!text) return std::nullopt;
            // Only an empty name is refused; the file is not opened here, so a missing one does
            // not show up in parse.
            if (text->empty()) return bad(*text, "a file name or -");
            options.script = *text;
        } else if (name == "--frames") {
            auto text = value();
            if (!text) return std::nullopt;
            options.frames = NumberText::toUnsigned(*text);
            if (!options.frames || *options.frames == 0)
                return bad(*text, "a positive whole number");
        } else if (name == "--data-dir") {
            auto text = value();
            if (!text) return std::nullopt;
            if (text->empty()) return bad(*text, "a folder");
            options.dataDir = *text;
        } else if (name == "--assets") {
            auto text = value();
            if (!text) return std::nullopt;
            if (text->empty()) return bad(*text, "a folder");
            options.assets = *text;
        } else if (name == "--lang") {
            auto text = value();
            if (!text) return std::nullopt;
            // The parse result serves as a test only; the option keeps the text as it was typed.
            if (!Application::parseLanguage(*text)) return bad(*text, "a language we know");
            options.lang = *text;
        } else if (name == "--window") {
            auto text = value();
            if (!text) return std::nullopt;
            options.window = parseWindowSize(*text);
            if (!options.window) return bad(*text, "a size WxH such as 480x800");
        } else if (name == "--start") {
            auto text = value();
            if (!text) return std::nullopt;
            // The raw result is stored first and tested after; that is harmless, as a failure
            // discards the whole options object.
            options.start = parseStart(*text);
            if (!options.start) return bad(*text, "a mode such as classic:25 or 0:25");
        } else if (name == "--import-song") {
            auto text = value();
            if (!text) return std::nullopt;
            if (text->empty()) return bad(*text, "a MIDI file");
            options.importSong = *text;
        } else if (name == "--name") {
            auto text = value();
            if (!text) return std::nullopt;
            options.songName = *text;
            if (options.songName.empty()) return bad(*text, "a song title");
        } else if (name == "--track") {
            auto text = value();
            if (!text) return std::nullopt;
            auto track = NumberText::toUnsigned(*text);
            // The upper bound also keeps the cast to int below within range.
            if (!track || *track == 0 || *track > 65535) return bad(*text, "a track number from 1");
            options.songTrack = static_cast<int>(*track);
        } else if (name.rfind('-', 0) == 0) {
            error = "unknown option " + printableText(name);
            return std::nullopt;
        } else {
            error = "unexpected argument '" + printableText(name) + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop so that the order is free: "--name X --import-song a.mid" is as good
    // as the other way round.
    if (options.importSong.empty() && (!options.songName.empty() || options.songTrack)) {
        error = "--name and --track go with --import-song";
        return std::nullopt;
    }
    return options;
}

// This text is kept by hand, apart from parse: a new option, default or limit has to be entered in
// both.
std::string Options::usage() {
    return "usage: tilefall [options]\n"
           "  --headless        run without a window or sound device\n"
           "  --seed N          seed the random generators (default: the time)\n"
           "  --fixed-dt S      every frame lasts S seconds, at most 1 (headless default: 1/60)\n"
           "  --script FILE|-   run script commands from FILE or standard input\n"
           "  --frames N        end after N frames\n"
           "  --data-dir DIR    where the store and events.log live\n"
           "                    (default: $XDG_DATA_HOME/tilefall or ~/.local/share/tilefall)\n"
           "  --assets DIR      resource folder (default: res beside the program)\n"
           "  --lang NAME       language instead of the locale's (english, spanish, es, ...)\n"
           "  --window WxH      frame size in pixels (headless default: 480x800)\n"
           "  --ads             simulate full-screen ads (a panel that closes itself)\n"
           "  --start MODE[:SUB] start a game above the menu. MODE is a mode number or its\n"
           "                    name (0, classic, zen); SUB a sub-mode by name or by index\n"
           "                    (classic:25, 0:50 the 50-row race, 2:faster, 4:30, 4:1)\n"
           "  --import-song FILE import a MIDI file as a song of the game, then end\n"
           "    --name TITLE    its title (default: the file's own, or its file name)\n"
           "    --track N       the track of its melody (default: the one with most notes)\n"
           "  --help            show this help\n"
           "script commands: wait N, tap X Y, down X Y, move X Y, up X Y,\n"
           "  key back|menu|enter|erase, type TEXT, drop FILE, shot FILE, dump [FILE], quit\n"
           "  (points: 480 wide, origin bottom-left)\n";
}

std::string Options::defaultDataDir() {
    // An empty variable fails the test for '/' too, because its first character is the terminating
    // zero.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are to be ignored, says the XDG base-directory convention.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/tilefall";
    const char* home = std::getenv("HOME");
    // Building a string from a null pointer is undefined, so an unset HOME becomes an empty string
    // first.
    std::string homeDir = home && *home ? home : "";
    if (homeDir.empty()) {
        // Without HOME, the user database is asked for the real user's folder; it may have no
        // entry, or an entry without a folder, and both leave the string empty.
        if (const passwd* entry = getpwuid(getuid())) homeDir = entry->pw_dir ? entry->pw_dir : "";
    }
    // The last resort is the current folder, giving "./.local/share/tilefall". The result has no
    // trailing slash, and the folder is not created here.
    if (homeDir.empty()) homeDir = ".";
    return homeDir + "/.local/share/tilefall";
}

}  // namespace tf::app
