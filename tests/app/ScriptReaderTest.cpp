/*
 * Checks the reader that turns a text script into commands. Whole scripts are fed through a string
 * stream and read with next() until it stops returning commands; single faulty lines go straight
 * to parseLine with a line number of the test's choosing. The tests fix the parsed values, the
 * line numbers and the exact error texts.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/ScriptReader.h"

namespace tf::app {
namespace {

using Kind = ScriptCommand::Kind;
using Status = ScriptReader::Status;

TEST(ScriptReader, ReadsEveryCommand) {
    // The script mixes in what the reader has to tolerate: a comment, a blank line, spaces around
    // a command, a Windows line ending, a plus sign, an exponent and file names with spaces
    // inside.
    std::istringstream input(
        "# a comment\n"
        "\n"
        "wait 12\n"
        "  tap 240 400.5  \n"
        "down -3 +7\n"
        "move 1e2 0\n"
        "up 10 20\r\n"
        "key back\n"
        "key menu\n"
        "key enter\n"
        "key erase\n"
        "type  a song/my tune.mid \n"
        "drop /music/other song.mid\n"
        "shot out dir/first shot.png\n"
        "dump\n"
        "dump tree.json\n"
        "quit\n");
    ScriptReader reader(input);
    std::vector<ScriptCommand> commands;
    ScriptCommand command;
    std::string error;
    while (reader.next(command, error) == Status::Command) commands.push_back(command);
    // The loop stops at the end of the script and at a bad line alike; an empty error rules out
    // the bad line.
    EXPECT_EQ(error, "");
    // Seventeen lines less the comment and the blank one. The check is fatal because the lines
    // below index into the list.
    ASSERT_EQ(commands.size(), 15u);

    EXPECT_EQ(commands[0].kind, Kind::Wait);
    EXPECT_EQ(commands[0].frames, 12);
    EXPECT_EQ(commands[0].line, 3);
    EXPECT_EQ(commands[1].kind, Kind::Tap);
    EXPECT_EQ(commands[1].point, Vec2(240.f, 400.5f));
    EXPECT_EQ(commands[2].kind, Kind::Down);
    EXPECT_EQ(commands[2].point, Vec2(-3.f, 7.f));
    EXPECT_EQ(commands[3].kind, Kind::Move);
    EXPECT_EQ(commands[3].point, Vec2(100.f, 0.f));
    EXPECT_EQ(commands[4].kind, Kind::Up);
    EXPECT_EQ(commands[4].point, Vec2(10.f, 20.f));
    EXPECT_EQ(commands[5].key, ScriptCommand::KeyName::Back);
    EXPECT_EQ(commands[6].key, ScriptCommand::KeyName::Menu);
    EXPECT_EQ(commands[7].key, ScriptCommand::KeyName::Enter);
    EXPECT_EQ(commands[8].key, ScriptCommand::KeyName::Erase);
    EXPECT_EQ(commands[9].kind, Kind::Type);
    // Spaces before and after the text are dropped, those inside it are kept.
    EXPECT_EQ(commands[9].file, "a song/my tune.mid");
    EXPECT_EQ(commands[10].kind, Kind::Drop);
    EXPECT_EQ(commands[10].file, "/music/other song.mid");
    EXPECT_EQ(commands[11].kind, Kind::Shot);
    EXPECT_EQ(commands[11].file, "out dir/first shot.png");
    EXPECT_EQ(commands[12].kind, Kind::Dump);
    // The same `command` object was filled by "shot" just before, so this also shows that the old
    // file name does not carry over into a bare "dump".
    EXPECT_EQ(commands[12].file, "");
    EXPECT_EQ(commands[13].file, "tree.json");
    EXPECT_EQ(commands[14].kind, Kind::Quit);
    EXPECT_EQ(commands[14].line, 17);
    EXPECT_EQ(reader.next(command, error), Status::End);
}

TEST(ScriptReader, BadLinesNameTheirNumberAndTheFault) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Command names are case-sensitive, as "TAP" shows. "nan" is refused as a coordinate, and
    // extra words after a complete command are an error.
    const Case cases[] = {
        {"tap 10", "tap needs two numbers"},
        {"tap ten 20", "tap needs two numbers"},
        {"down 1 2 3", "down needs two numbers"},
        {"move 1 nan", "move needs two numbers"},
        {"up", "up needs two numbers"},
        {"wait", "wait needs a number of frames"},
        {"wait -1", "wait needs a number of frames"},
        {"wait 2.5", "wait needs a number of frames"},
        {"key home", "key needs back, menu, enter or erase"},
        {"key", "key needs back, menu, enter or erase"},
        {"type", "type needs text"},
        {"drop", "drop needs a file name"},
        {"shot", "shot needs a file name"},
        {"quit now", "quit takes nothing after it"},
        {"jump 1 2", "unknown command 'jump'"},
        {"TAP 1 2", "unknown command 'TAP'"},
        // What comes from outside reaches the log escaped and cut.
        {"\x1b[2Jcls\x01 1", "unknown command '\\x1b[2Jcls\\x01'"},
        {"é", "unknown command '\\xc3\\xa9'"},
    };
    for (const Case& c : cases) {
        ScriptCommand command;
        std::string error;
        EXPECT_EQ(ScriptReader::parseLine(c.line, 7, command, error), Status::Error) << c.line;
        EXPECT_EQ(error, std::string("script line 7: ") + c.message);
    }
}

TEST(ScriptReader, ALongBadCommandIsCutInTheMessage) {
    ScriptCommand command;
    std::string error;
    ASSERT_EQ(ScriptReader::parseLine(std::string(5000, 'x'), 1, command, error), Status::Error);
    // 5000 characters go in, and the whole message must stay under 200. The dots stand inside the
    // closing quote to show that the name was cut.
    EXPECT_LT(error.size(), 200u);
    EXPECT_NE(error.find("xxx...'"), std::string::npos) << error;
}

TEST(ScriptReader, StopsAtTheFirstBadLineCountingBlankLines) {
    std::istringstream input("wait 1\n\n# note\ntap 1\nquit\n");
    ScriptReader reader(input);
    ScriptCommand command;
    std::string error;
    ASSERT_EQ(reader.next(command, error), Status::Command);
    EXPECT_EQ(reader.next(command, error), Status::Error);
    EXPECT_EQ(error, "script line 4: tap needs two numbers");
}

}  // namespace
}  // namespace tf::app
