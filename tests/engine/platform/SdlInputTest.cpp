/*
 * Feeds SDL events straight into the input translator, with no real window, and checks the
 * touches, keys, text and application changes that come out. Helpers fill in an event and hand it
 * to handleEvent; listeners registered in SetUp write what they receive into one list of strings.
 * Tests compare that whole list, so a missing, extra or misplaced event fails as well as a wrong
 * one. Coordinates depend on the window size given beforehand, and the director is dropped after
 * each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/Touch.h"
#include "engine/platform/Application.h"
#include "engine/platform/SdlInput.h"

namespace tf {
namespace {

// Keeps both callbacks in one list so that their order can be checked too.
class RecordingApplication : public Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { log.push_back("background"); }
    void applicationWillEnterForeground() override { log.push_back("foreground"); }

    std::vector<std::string> log;
};

// Feeds hand-made SDL events to an SdlInput of a 384 x 640 window (a 480 x 800 design) and
// records what reaches the engine's listeners.
class SdlInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The design is 480 wide, so a window point is 480 / 384 = 1.25 design points.
        input.setWindowSize(384, 640);
        auto* touches = EventListenerTouchAllAtOnce::create();
        // Builds one handler per phase. The inner lambda holds its own copies of the pointer and
        // the phase, so it stays valid after SetUp returns.
        auto record = [this](const char* phase) {
            return [this, phase](const std::vector<Touch*>& list, Event*) {
                for (Touch* touch : list) {
                    heard.push_back(std::string(phase) + " " + std::to_string(touch->getId()) +
                                    " " + point(touch->getLocation()));
                }
            };
        };
        touches->onTouchesBegan = record("began");
        touches->onTouchesMoved = record("moved");
        touches->onTouchesEnded = record("ended");
        touches->onTouchesCancelled = record("cancelled");
        dispatcher()->addEventListenerWithFixedPriority(touches, 1);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](EventKeyboard::KeyCode code, Event*) {
            heard.push_back("pressed " + std::to_string(int(code)));
        };
        keys->onKeyReleased = [this](EventKeyboard::KeyCode code, Event*) {
            heard.push_back("released " + std::to_string(int(code)));
        };
        dispatcher()->addEventListenerWithFixedPriority(keys, 1);
    }
    // The listeners on the director's dispatcher point at this fixture, so the director must not
    // outlive the test.
    void TearDown() override { Director::destroyInstance(); }

    static EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
    // %g writes whole numbers without decimals and rounds to six digits, which keeps small float
    // errors out of the compared strings.
    static std::string point(const Vec2& p) {
        char text[64];
        std::snprintf(text, sizeof text, "%g,%g", p.x, p.y);
        return text;
    }

    // Motion and button data are different members of SDL's event union, so only the one that fits
    // the type may be filled in.
    void mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            event.motion.which = which;
            // Every motion claims that the left button is held, even before a press. The hovering
            // check therefore depends on a press having been seen, not on this field.
            event.motion.state = SDL_BUTTON_LMASK;
        } else {
            event.button.x = x;
            event.button.y = y;
            event.button.button = button;
            event.button.which = which;
        }
        input.handleEvent(event);
    }
    // SDL gives finger positions as fractions of the window, with y growing downwards: (0.25, 0.5)
    // becomes 120,400 in the design. Passing SDL_MOUSE_TOUCHID as the device marks a finger event
    // that was made from the mouse.
    void finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 7) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.touchId = device;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        input.handleEvent(event);
    }
    void key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = code;
        event.key.repeat = repeat;
        input.handleEvent(event);
    }
    // For a size change the two data values are the new width and height; the other events here
    // leave them at 0.
    void window(Uint8 what, int data1 = 0, int data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        event.window.data1 = data1;
        event.window.data2 = data2;
        input.handleEvent(event);
    }

    // New for each test, so held buttons and finger ids start afresh.
    SdlInput input;
    std::vector<std::string> heard;
};

// Both axes are scaled by 480 over the window's width, then y is flipped. For the 960 x 1280
// window the factor is 0.5, so the design is 640 high and the top left corner maps to (0, 640).
TEST(SdlInputMapping, WindowPointsBecomeDesignPointsFromTheBottomLeft) {
    struct Case {
        Vec2 window;
        Size windowSize;
        Vec2 design;
    };
    const Case cases[] = {
        {{0, 0}, {384, 640}, {0, 800}},
        {{384, 640}, {384, 640}, {480, 0}},
        {{192, 320}, {384, 640}, {240, 400}},
        {{0, 0}, {960, 1280}, {0, 640}},  // a squatter window: 480 x 640 design
        {{480, 100}, {480, 800}, {480, 700}},
    };
    for (const Case& c : cases) {
        Vec2 design = SdlInput::windowToDesign(c.window, c.windowSize, 480.f);
        EXPECT_FLOAT_EQ(design.x, c.design.x);
        EXPECT_FLOAT_EQ(design.y, c.design.y);
    }
}

TEST(SdlInputMapping, BackAndMenuKeys) {
    using Key = EventKeyboard::KeyCode;
    EXPECT_EQ(SdlInput::keyCodeFor(SDLK_ESCAPE), Key::KEY_BACK);
    EXPECT_EQ(SdlInput::keyCodeFor(SDLK_BACKSPACE), Key::KEY_BACK);
    EXPECT_EQ(SdlInput::keyCodeFor(SDLK_AC_BACK), Key::KEY_BACK);
    EXPECT_EQ(SdlInput::keyCodeFor(SDLK_F1), Key::KEY_MENU);
    EXPECT_EQ(SdlInput::keyCodeFor(SDLK_MENU), Key::KEY_MENU);
    // No value means the key has no engine counterpart, and pressing it reaches no listener.
    EXPECT_EQ(SdlInput::keyCodeFor(SDLK_a), std::nullopt);
    EXPECT_EQ(SdlInput::keyCodeFor(SDLK_F2), std::nullopt);
}

TEST_F(SdlInputTest, LeftMouseIsFingerZero) {
    mouse(SDL_MOUSEMOTION, 10, 10);  // hovering is no touch
    // 96 · 1.25 = 120 across, and 800 - 160 · 1.25 = 600 up from the bottom.
    mouse(SDL_MOUSEBUTTONDOWN, 96, 160);
    mouse(SDL_MOUSEMOTION, 192, 320);
    // The right button neither starts a touch nor ends the one the left button holds.
    mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEBUTTONUP, 5, 5, SDL_BUTTON_RIGHT);
    mouse(SDL_MOUSEBUTTONUP, 384, 640);
    mouse(SDL_MOUSEBUTTONUP, 384, 640);  // a second release ends nothing
    EXPECT_EQ(heard,
              (std::vector<std::string>{"began 0 120,600", "moved 0 240,400", "ended 0 480,0"}));
}

// Fingers count from 1 because 0 is the mouse. A new finger takes the lowest free id: finger 300
// gets 1, which finger 100 gave up, while finger 200 still holds 2.
TEST_F(SdlInputTest, FingersAreTouchesFromOneAndEmulatedEventsAreNotDoubled) {
    finger(SDL_FINGERDOWN, 100, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 200, 0.5f, 0.5f);
    // SDL can report one touch both as a finger and as a mouse event. This press lies exactly
    // where finger 100 went down and must not appear as a second touch; the last finger event
    // below checks the opposite direction.
    mouse(SDL_MOUSEBUTTONDOWN, 96, 320, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    finger(SDL_FINGERMOTION, 200, 0.5f, 0.25f);
    finger(SDL_FINGERUP, 100, 0.25f, 0.5f);
    finger(SDL_FINGERDOWN, 300, 1.f, 1.f);    // takes the freed id 1
    finger(SDL_FINGERMOTION, 999, 0.f, 0.f);  // never went down
    finger(SDL_FINGERDOWN, 1, 0.f, 0.f, SDL_MOUSE_TOUCHID);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"began 1 120,400", "began 2 240,400", "moved 2 240,600",
                                        "ended 1 120,400", "began 1 480,0"}));
}

TEST_F(SdlInputTest, KeysArePressedOnceAndReleased) {
    const int back = int(EventKeyboard::KeyCode::KEY_BACK);
    const int menu = int(EventKeyboard::KeyCode::KEY_MENU);
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_ESCAPE, 1);  // auto-repeat while held
    key(SDL_KEYUP, SDLK_ESCAPE);
    key(SDL_KEYDOWN, SDLK_q);
    key(SDL_KEYUP, SDLK_q);
    // A key release is passed on without a press before it, unlike a mouse release.
    key(SDL_KEYUP, SDLK_F1);
    EXPECT_EQ(heard, (std::vector<std::string>{"pressed " + std::to_string(back),
                                               "released " + std::to_string(back),
                                               "released " + std::to_string(menu)}));
}

TEST_F(SdlInputTest, TextEntryTakesTypedTextEraseAndReturnAndDropsAlwaysArrive) {
    // Both events carry a pointer to a std::string as user data, so one handler serves both names.
    for (const char* name : {EventDispatcher::kTextInputEvent, EventDispatcher::kFileDropEvent}) {
        dispatcher()->addEventListenerWithFixedPriority(
            EventListenerCustom::create(name,
                                        [this, name](EventCustom* event) {
                                            heard.push_back(
                                                std::string(name) + " " +
                                                *static_cast<std::string*>(event->getUserData()));
                                        }),
            1);
    }
    auto typed = [this](const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // The event holds its text in a fixed array, so the copy is bounded by its size.
        std::snprintf(event.text.text, sizeof event.text.text, "%s", text);
        input.handleEvent(event);
    };
    auto dropped = [this](const char* path) {
        SDL_Event event{};
        event.type = SDL_DROPFILE;
        // The receiver of a drop event owns the path and frees it with SDL_free, so it must come
        // from SDL's allocator and cannot be a literal.
        event.drop.file = SDL_strdup(path);
        input.handleEvent(event);
    };
    const std::string back = std::to_string(int(EventKeyboard::KeyCode::KEY_BACK));
    const std::string text = EventDispatcher::kTextInputEvent;

    // With text entry off, typed text is dropped and backspace is the back key.
    typed("ignored");
    key(SDL_KEYDOWN, SDLK_BACKSPACE);
    key(SDL_KEYUP, SDLK_BACKSPACE);
    dropped("/songs/a.mid");
    // With text entry on, each backspace press, repeats included, arrives as "\b" and return as
    // "\n", and their releases send nothing. Escape remains the back key, so a text field can
    // still be left.
    dispatcher()->setTextEntry(true);
    typed("é/");
    key(SDL_KEYDOWN, SDLK_BACKSPACE);
    key(SDL_KEYDOWN, SDLK_BACKSPACE, 1);  // held, it goes on erasing
    key(SDL_KEYUP, SDLK_BACKSPACE);
    key(SDL_KEYDOWN, SDLK_RETURN);
    key(SDL_KEYUP, SDLK_RETURN);
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    key(SDL_KEYUP, SDLK_ESCAPE);
    dispatcher()->setTextEntry(false);
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "pressed " + back, "released " + back,
                         std::string(EventDispatcher::kFileDropEvent) + " /songs/a.mid",
                         text + " é/", text + " \b", text + " \b", text + " \n", "pressed " + back,
                         "released " + back}));
}

TEST_F(SdlInputTest, ResizeReachesTheHandlerAndRescalesTheMouse) {
    std::vector<std::string> sizes;
    input.setResizeHandler([&](int w, int h) { sizes.push_back(point(Vec2(float(w), float(h)))); });
    window(SDL_WINDOWEVENT_SIZE_CHANGED, 768, 640);
    EXPECT_EQ(sizes, std::vector<std::string>{"768,640"});
    // At the new width the factor is 480 / 768 = 0.625 and the design is 400 high, so the top
    // right corner is 480,400. The old size would have given 960,800.
    mouse(SDL_MOUSEBUTTONDOWN, 768, 0);
    EXPECT_EQ(heard, std::vector<std::string>{"began 0 480,400"});
}

TEST_F(SdlInputTest, MinimiseCancelsTouchesAndGoesToTheBackgroundOnce) {
    // The input is never handed this object; constructing it is enough for the callbacks to reach
    // it, so it must exist before the window events.
    RecordingApplication app;
    mouse(SDL_MOUSEBUTTONDOWN, 0, 640);
    // Minimising and hiding both mean the background, as showing and restoring both mean the
    // foreground, yet each pair may produce only one callback. The held touch is cancelled where
    // it was last seen.
    window(SDL_WINDOWEVENT_MINIMIZED);
    window(SDL_WINDOWEVENT_HIDDEN);
    mouse(SDL_MOUSEBUTTONUP, 0, 640);  // the cancelled touch does not end again
    window(SDL_WINDOWEVENT_SHOWN);
    window(SDL_WINDOWEVENT_RESTORED);
    window(SDL_WINDOWEVENT_FOCUS_LOST);  // focus alone changes nothing
    EXPECT_EQ(heard, (std::vector<std::string>{"began 0 0,0", "cancelled 0 0,0"}));
    EXPECT_EQ(app.log, (std::vector<std::string>{"background", "foreground"}));
}

// No application object exists here, so quitting must work through the director alone.
TEST_F(SdlInputTest, QuitEndsTheDirector) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    input.handleEvent(event);
    EXPECT_TRUE(Director::getInstance()->isEnded());
}

}  // namespace
}  // namespace tf
