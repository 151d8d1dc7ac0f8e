/*
 * Plays a script by injecting input into the event dispatcher and stepping the application. Both
 * run() overloads run one opening frame, then hand commands to execute() until one stops or fails
 * or the script ends. Input goes in before the frame that is to react to it. Frames run only
 * through frame(), which counts them, so the limit holds across commands and inside a long wait.
 */
#include "app/ScriptRunner.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "app/NodeDumper.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventKeyboard.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace tf::app {

namespace {

// The script's finger is the mouse's: touch id 0.
constexpr int kScriptTouch = 0;

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

}  // namespace

ScriptRunner::ScriptRunner(Application& application, std::ostream& dumpOutput,
                           std::optional<uint64_t> frameLimit)
    : m_application(application), m_dumpOutput(dumpOutput), m_frameLimit(frameLimit) {}

bool ScriptRunner::isOver() const {
    // The opening frame of run() counts as well: with a limit of 1 no command is executed, and
    // with 0 not even that frame runs.
    return Director::getInstance()->isEnded() || (m_frameLimit && m_framesRun >= *m_frameLimit);
}

bool ScriptRunner::frame() {
    // Checked before the frame so a finished run never steps again, and after it so the frame that
    // reaches the limit already reports the end. With a limit of 3, the third call runs its frame
    // and returns false.
    if (isOver()) return false;
    // A window's frames keep their real-time pace, and a tap at the window is handled as it
    // comes, as in a game without a script.
    m_application.runFrame();
    ++m_framesRun;
    return !isOver();
}

bool ScriptRunner::frames(int count) {
    // A count of 0 runs nothing and returns true, so the script goes on.
    for (int i = 0; i < count; ++i) {
        if (!frame()) return false;
    }
    return true;
}

ScriptRunner::Outcome ScriptRunner::execute(const ScriptCommand& command) {
    using Kind = ScriptCommand::Kind;
    auto next = [](bool running) { return running ? Outcome::Continue : Outcome::Stop; };
    switch (command.kind) {
        case Kind::Wait:
            return next(frames(command.frames));
        case Kind::Tap:
            dispatcher()->handleTouchBegan(kScriptTouch, command.point);
            // The frame between press and lift lets the game see the finger down. If the run ends
            // on it, the lift is never sent.
            if (!frame()) return Outcome::Stop;
            dispatcher()->handleTouchEnded(kScriptTouch, command.point);
            return next(frame());
        case Kind::Down:
            dispatcher()->handleTouchBegan(kScriptTouch, command.point);
            return next(frame());
        case Kind::Move:
            dispatcher()->handleTouchMoved(kScriptTouch, command.point);
            return next(frame());
        case Kind::Up:
            dispatcher()->handleTouchEnded(kScriptTouch, command.point);
            return next(frame());
        case Kind::Key: {
            using KeyName = ScriptCommand::KeyName;
            const bool edit = command.key == KeyName::Enter || command.key == KeyName::Erase;
            if (edit && dispatcher()->isTextEntry()) {
                dispatcher()->handleTextInput(command.key == KeyName::Enter
                                                  ? EventDispatcher::kEnterText
                                                  : EventDispatcher::kEraseText);
                return next(frame());
            }
            // Without text entry, enter sends no event but still costs its frame, so the script's
            // frame count does not depend on the text entry state.
            if (command.key == KeyName::Enter) return next(frame());
            // Erase outside text entry arrives here and becomes the back key.
            auto code = command.key == KeyName::Menu ? EventKeyboard::KeyCode::KEY_MENU
                                                     : EventKeyboard::KeyCode::KEY_BACK;
            // Press and release both go in before the same frame, unlike a tap.
            dispatcher()->handleKeyPressed(code);
            dispatcher()->handleKeyReleased(code);
            return next(frame());
        }
        case Kind::Type:
            // Text is dropped when nothing is taking it, yet the frame still runs.
            if (dispatcher()->isTextEntry()) dispatcher()->handleTextInput(command.file);
            return next(frame());
        case Kind::Drop:
            dispatcher()->handleFileDrop(command.file);
            return next(frame());
        case Kind::Shot: {
            Renderer* renderer = Director::getInstance()->getRenderer();
            // A failure ends the whole script, so the exit status shows it.
            if (!renderer || !renderer->saveScreenshot(command.file)) {
                log("script line %d: the screenshot %s could not be saved", command.line,
                    printableText(command.file).c_str());
                return Outcome::Failed;
            }
            return Outcome::Continue;
        }
        case Kind::Dump: {
            Scene* scene = Director::getInstance()->getRunningScene();
            // With no scene running the answer is JSON null, so a driver waiting for a dump still
            // gets one.
            std::string json = scene ? NodeDumper::dump(*scene) : "null";
            if (command.file.empty()) {
                // Flushed because a driver may wait for this answer before it sends its next
                // command.
                m_dumpOutput << json << '\n' << std::flush;
                return Outcome::Continue;
            }
            std::ofstream file(command.file, std::ios::binary | std::ios::trunc);
            file << json << '\n';
            // Closing first pushes out buffered data, so the test below catches a late write error
            // as well as a failed open.
            file.close();
            if (!file) {
                log("script line %d: the dump %s could not be written", command.line,
                    printableText(command.file).c_str());
                return Outcome::Failed;
            }
            return Outcome::Continue;
        }
        case Kind::Quit:
            return Outcome::Stop;
    }
    // Every Kind returns above; this is for a value outside the enum.
    return Outcome::Stop;
}

int ScriptRunner::run(const std::vector<ScriptCommand>& commands) {
    // A run that ends during the opening frame is a normal end, not a failure.
    if (!frame()) return kOk;
    for (const ScriptCommand& command : commands) {
        Outcome outcome = execute(command);
        if (outcome == Outcome::Failed) return kFailed;
        if (outcome == Outcome::Stop) return kOk;
    }
    return kOk;
}

int ScriptRunner::run(ScriptReader& reader) {
    if (!frame()) return kOk;
    ScriptCommand command;
    std::string error;
    for (;;) {
        switch (reader.next(command, error)) {
            case ScriptReader::Status::End:
                return kOk;
            case ScriptReader::Status::Error:
                log("%s", error.c_str());
                // Commands before the bad line have already been played here, while a list passed
                // to the other overload was parsed beforehand.
                return kBadLine;
            // next() skips blank lines itself. The break leaves only the switch, and the command
            // is executed below it.
            case ScriptReader::Status::Blank:
            case ScriptReader::Status::Command:
                break;
        }
        Outcome outcome = execute(command);
        if (outcome == Outcome::Failed) return kFailed;
        if (outcome == Outcome::Stop) return kOk;
    }
}

}  // namespace tf::app
