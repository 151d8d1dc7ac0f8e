#include "engine/platform/DesktopWindow.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace tf {

namespace {

constexpr int kFramesPerSecond = 60;

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

}  // namespace

bool DesktopWindow::startPlatform(std::string& error) {
    // An explicit SDL video driver (offscreen, kmsdrm...) needs no display server: let SDL judge.
    if (!isSet("SDL_VIDEODRIVER") && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        error = std::string("the display cannot be used: ") + SDL_GetError();
        return false;
    }
    // Phones and tablets have an accelerometer; desktops usually have none, which is fine.
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) log("no sensors: %s", SDL_GetError());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("no sound device (%s): playing silently", SDL_GetError());
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) log("no audio at all: %s", SDL_GetError());
    }
    return true;
}

std::unique_ptr<DesktopWindow> DesktopWindow::create(const std::string& title, int widthPixels,
                                                     int heightPixels) {
    std::unique_ptr<DesktopWindow> window(new DesktopWindow());
    window->m_window =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, widthPixels,
                         heightPixels, SDL_WINDOW_RESIZABLE);
    if (!window->m_window) {
        log("cannot open a window of %d x %d: %s", widthPixels, heightPixels, SDL_GetError());
        return nullptr;
    }
    window->m_renderer = Renderer::createForWindow(window->m_window);
    if (!window->m_renderer) {
        log("cannot draw into the window");
        return nullptr;
    }
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        if (SDL_Sensor* sensor = SDL_SensorOpen(i)) window->m_sensors.push_back(sensor);
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window->m_window, &w, &h);
    window->m_input.setWindowSize(w, h);
    DesktopWindow* self = window.get();
    window->m_input.setResizeHandler(
        [self](int, int) { self->applyFrameSize(self->getFrameSize()); });
    return window;
}

DesktopWindow::~DesktopWindow() {
    for (SDL_Sensor* sensor : m_sensors) SDL_SensorClose(sensor);
    m_renderer.reset();
    if (m_window) SDL_DestroyWindow(m_window);
}

Size DesktopWindow::getFrameSize() const {
    return Size(float(m_renderer->getOutputWidth()), float(m_renderer->getOutputHeight()));
}

void DesktopWindow::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) m_input.handleEvent(event);
}

void DesktopWindow::waitForNextFrame() {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    const uint64_t period = frequency / kFramesPerSecond;
    uint64_t now = SDL_GetPerformanceCounter();
    // After a long frame (a stall, a drag of the window) start afresh instead of racing to
    // catch up.
    if (m_nextFrameTicks == 0 || now > m_nextFrameTicks + period) m_nextFrameTicks = now;
    m_nextFrameTicks += period;
    // The wait ends early for every event, which is handled there and then: a tap's note starts
    // the moment the tap arrives, while the frame is still drawn when it is due.
    while (now < m_nextFrameTicks) {
        const uint64_t ms = (m_nextFrameTicks - now) * 1000 / frequency;
        if (ms == 0) break;
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(ms))) m_input.handleEvent(event);
        now = SDL_GetPerformanceCounter();
    }
}

}  // namespace tf
