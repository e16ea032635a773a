// Helpers for running the real game in bad surroundings: X windows, a keyboard grab, files.
#include "tests/robust/robust_support.h"

#include <X11/Xlib.h>

#include <sstream>

#include "tests/e2e/e2e_support.h"

namespace
{

constexpr int GAMEWIDTH = 1024;
constexpr int GAMEHEIGHT = 768;
// Between checks WaitForGameWindow sleeps this long, so a window may be seen up to about 0.1 s
// after it appears.
constexpr double POLLSECONDS = 0.1;

// Calls `look` on every child of the root window; stops when it returns true.
template <typename F> bool AnyTopLevel(const std::string &display, F look)
{
    // Each lookup opens and closes its own connection, so no X state outlives it; a display that
    // cannot be opened reads as no window found.
    Display *d = XOpenDisplay(display.c_str());
    if (!d) return false;
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    bool hit = false;
    // XQueryTree lists only the root's direct children, so a window reparented under a window
    // manager's frame is not seen.
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !hit; i++)
            hit = look(d, children[i]);
        if (children) XFree(children);
    }
    XCloseDisplay(d);
    return hit;
}

} // namespace

WindowState NamedWindow(const std::string &display, const std::string &name)
{
    WindowState state;
    AnyTopLevel(display, [&](Display *d, Window w) {
        char *wname = nullptr;
        // A name that cannot be fetched or comes back null counts as no match, and the search goes
        // on.
        const bool match = XFetchName(d, w, &wname) && wname && name == wname;
        if (wname) XFree(wname);
        XWindowAttributes a;
        if (!match || !XGetWindowAttributes(d, w, &a)) return false;
        // The first window with that name wins; later ones of the same name are never looked at.
        state = {true, a.map_state == IsViewable, a.width, a.height};
        return true;
    });
    return state;
}

bool GameWindowShown(const std::string &display)
{
    return AnyTopLevel(display, [](Display *d, Window w) {
        XWindowAttributes a;
        return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable &&
               a.width == GAMEWIDTH && a.height == GAMEHEIGHT;
    });
}

bool WaitForGameWindow(Game &game, const std::string &display, double seconds)
{
    const double until = Now() + seconds;
    // The window is checked before the deadline, so with `seconds` of zero a window already up
    // still gives true.
    while (!GameWindowShown(display)) {
        if (Now() > until || !game.Running()) return false;
        Sleep(POLLSECONDS);
    }
    return true;
}

KeyboardGrab::KeyboardGrab(const std::string &display)
{
    Display *d = XOpenDisplay(display.c_str());
    dpy = d;
    if (!d) return;
    // held is true only on GrabSuccess; the display stays open either way so Release can close it.
    held = XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync,
                         CurrentTime) == GrabSuccess;
    // The sync makes the server act on the grab before the constructor returns and ok() is read.
    XSync(d, False);
}

KeyboardGrab::~KeyboardGrab()
{
    Release();
}

void KeyboardGrab::Release()
{
    Display *d = static_cast<Display *>(dpy);
    if (!d) return;
    if (held) XUngrabKeyboard(d, CurrentTime);
    XCloseDisplay(d);
    // Clearing dpy makes a second Release, such as the destructor's after an explicit call, do
    // nothing.
    dpy = nullptr;
    held = false;
}

bool AskToClose(const std::string &display, const std::string &name)
{
    bool sent = false;
    AnyTopLevel(display, [&](Display *d, Window w) {
        char *wname = nullptr;
        const bool match = XFetchName(d, w, &wname) && wname && name == wname;
        if (wname) XFree(wname);
        if (!match) return false;
        // What a window manager sends when the title bar's close button is clicked.
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        // true means only that the event was sent, not that the window acted on it; the sync
        // flushes it before the connection closes.
        sent = XSendEvent(d, w, False, NoEventMask, &e) != 0;
        XSync(d, False);
        return true;
    });
    return sent;
}

std::string SanitizerReport(const std::string &output)
{
    std::istringstream lines(output);
    std::string line;
    // Only the first matching line is returned.
    while (std::getline(lines, line))
        if (line.find("Sanitizer") != std::string::npos ||
            line.find("runtime error:") != std::string::npos)
            return line;
    return "";
}
