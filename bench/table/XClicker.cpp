/*
 * Finds a window by its class instance, remembers where it lies and sends pointer events to the X
 * server as if from a mouse. moveTo and click need connected() to be true, and moveTo works from
 * the place the last successful findWindow stored, so a window that has moved must be found again.
 */
#include "XClicker.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <thread>

namespace {

// The window of class instance `instance` at or under `window`, if it is shown.
std::optional<Window> findByInstance(Display* display, Window window, const std::string& instance) {
    // Looks at the window itself first, then goes down through its children.
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint)) {
        const bool match = hint.res_name && instance == hint.res_name;
        if (hint.res_name) XFree(hint.res_name);
        if (hint.res_class) XFree(hint.res_class);
        XWindowAttributes attributes{};
        // A match that is not shown does not end the search; its children and the windows after it
        // are still tried.
        if (match && XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable)
            return window;
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i)
        found = findByInstance(display, children[i], instance);
    if (children) XFree(children);
    return found;
}

}  // namespace

XClicker::XClicker(const std::string& display) : m_display(XOpenDisplay(display.c_str())) {
    int event = 0, error = 0, major = 0, minor = 0;
    // Without XTest the connection is given up, so connected() also stands for being able to
    // click.
    if (m_display && !XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
}

XClicker::~XClicker() {
    if (m_display) XCloseDisplay(m_display);
}

bool XClicker::findWindow(const std::string& instance) {
    if (!m_display) return false;
    const Window root = DefaultRootWindow(m_display);
    const std::optional<Window> window = findByInstance(m_display, root, instance);
    if (!window) return false;
    Window child = 0;
    // Translates the window's inner corner (0, 0) to the root, which takes in the offsets of any
    // frame windows around it.
    return XTranslateCoordinates(m_display, *window, root, 0, 0, &m_originX, &m_originY, &child);
}

void XClicker::moveTo(int x, int y) {
    XTestFakeMotionEvent(m_display, DefaultScreen(m_display), m_originX + x, m_originY + y, 0);
    // Waits until the server has handled the motion, so a following press lands at the new place.
    XSync(m_display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

XClicker::Time XClicker::click() {
    XTestFakeButtonEvent(m_display, 1, True, 0);
    // Read after the press is queued and before the flush, so sending it counts as part of the
    // delay.
    const Time pressed = std::chrono::steady_clock::now();
    XFlush(m_display);
    XTestFakeButtonEvent(m_display, 1, False, 0);
    XSync(m_display, False);
    return pressed;
}
