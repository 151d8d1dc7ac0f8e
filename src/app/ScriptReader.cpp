/*
 * Turns script text into checked ScriptCommand values. next() takes lines from the stream until
 * one holds a command or an error and gives each to parseLine(), which cuts off the verb, finds it
 * in a table and checks the arguments that verb takes. Only the stream and the line counter live
 * between calls, so parseLine() is static and can be used without a reader.
 */
#include "app/ScriptReader.h"

#include <sstream>
#include <vector>

#include "app/NumberText.h"
#include "engine/core/PrintableText.h"

namespace tf::app {

namespace {

using Kind = ScriptCommand::Kind;

struct Verb {
    const char* name;
    Kind kind;
};

// Verbs match exactly, so "Tap" is unknown. A new verb needs an entry here and a case in
// parseLine().
constexpr Verb kVerbs[] = {
    {"wait", Kind::Wait}, {"tap", Kind::Tap},   {"down", Kind::Down}, {"move", Kind::Move},
    {"up", Kind::Up},     {"key", Kind::Key},   {"shot", Kind::Shot}, {"dump", Kind::Dump},
    {"quit", Kind::Quit}, {"type", Kind::Type}, {"drop", Kind::Drop},
};

// The '\r' lets a script with CRLF line ends parse, since getline strips only the '\n'.
constexpr const char* kSpace = " \t\r\f\v";

std::string trim(const std::string& text) {
    size_t first = text.find_first_not_of(kSpace);
    if (first == std::string::npos) return {};
    // Cannot miss once `first` is found. "  tap 1 2\r" has first 2 and last 8, so 7 characters
    // stay.
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

ScriptReader::Status ScriptReader::parseLine(const std::string& text, int lineNumber,
                                             ScriptCommand& command, std::string& error) {
    std::string line = trim(text);
    // A '#' further along is ordinary text: "shot a#b.png" keeps it.
    if (line.empty() || line[0] == '#') return Status::Blank;

    size_t verbEnd = line.find_first_of(kSpace);
    std::string verb = line.substr(0, verbEnd);
    // File names keep their inner spaces: the rest of the line is the argument text.
    std::string rest = verbEnd == std::string::npos ? "" : trim(line.substr(verbEnd));
    // Verbs with fixed arguments use `words`, those taking a name or text use `rest`. "shot my
    // pic.png" is two words but one file name.
    std::vector<std::string> words;
    {
        std::istringstream split(rest);
        for (std::string word; split >> word;) words.push_back(word);
    }
    auto fail = [&](const std::string& message) {
        error = "script line " + std::to_string(lineNumber) + ": " + message;
        return Status::Error;
    };

    const Verb* found = nullptr;
    for (const Verb& v : kVerbs) {
        if (verb == v.name) found = &v;
    }
    if (!found) return fail("unknown command '" + printableText(verb) + "'");

    // Callers reuse one command object, so the fields of the last line must not leak into this
    // one. After an error it may be half filled.
    command = ScriptCommand{};
    command.kind = found->kind;
    command.line = lineNumber;
    switch (found->kind) {
        case Kind::Wait: {
            auto frames = words.size() == 1 ? NumberText::toUnsigned(words[0]) : std::nullopt;
            // The cap keeps the cast to a 32-bit int exact. A count of 0 passes this check.
            if (!frames || *frames > 1'000'000'000u) return fail("wait needs a number of frames");
            command.frames = int(*frames);
            break;
        }
        case Kind::Tap:
        case Kind::Down:
        case Kind::Move:
        case Kind::Up: {
            // A wrong word count leaves both empty, so "tap 1 2 3" fails like a word that is no
            // number.
            auto x = words.size() == 2 ? NumberText::toFloat(words[0]) : std::nullopt;
            auto y = words.size() == 2 ? NumberText::toFloat(words[1]) : std::nullopt;
            if (!x || !y) return fail(verb + " needs two numbers");
            command.point = Vec2(*x, *y);
            break;
        }
        case Kind::Key:
            if (words.size() == 1 && words[0] == "back") {
                command.key = ScriptCommand::KeyName::Back;
            } else if (words.size() == 1 && words[0] == "menu") {
                command.key = ScriptCommand::KeyName::Menu;
            } else if (words.size() == 1 && words[0] == "enter") {
                command.key = ScriptCommand::KeyName::Enter;
            } else if (words.size() == 1 && words[0] == "erase") {
                command.key = ScriptCommand::KeyName::Erase;
            } else {
                return fail("key needs back, menu, enter or erase");
            }
            break;
        case Kind::Type:
            if (rest.empty()) return fail("type needs text");
            command.file = rest;
            break;
        case Kind::Drop:
            if (rest.empty()) return fail("drop needs a file name");
            command.file = rest;
            break;
        case Kind::Shot:
            if (rest.empty()) return fail("shot needs a file name");
            command.file = rest;
            break;
        case Kind::Dump:
            // The one verb whose argument may be left out, so nothing is checked.
            command.file = rest;
            break;
        case Kind::Quit:
            if (!rest.empty()) return fail("quit takes nothing after it");
            break;
    }
    return Status::Command;
}

ScriptReader::Status ScriptReader::next(ScriptCommand& command, std::string& error) {
    for (std::string text; std::getline(m_input, text);) {
        // Blank lines and comments count too, so the number in an error is the line's place in the
        // script.
        Status status = parseLine(text, ++m_lineNumber, command, error);
        if (status != Status::Blank) return status;
    }
    return Status::End;
}

}  // namespace tf::app
