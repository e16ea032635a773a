// The system driver: Allegro on a browser page, with our own driver lists and nothing else.
#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <cstring>

#include "base/web/web.h"

namespace
{

constexpr char EXENAME[] = "/quibberzap"; // the game's data sits beside it, at the root
constexpr int DEPTH = 32;                 // the canvas's only pixel format

int Init()
{
    os_type = OSTYPE_UNIX;
    os_multitasking = TRUE;
    WebSoundInit();
    return 0;
}

void Exit() {}

void ExecutableName(char *output, int size)
{
    if (size <= 0) return;
    std::strncpy(output, EXENAME, size - 1);
    output[size - 1] = '\0';
}

// The page has no close button of the game's own: the tab's belongs to the browser.
int CloseButton(void (*)())
{
    return 0;
}

int DesktopDepth()
{
    return DEPTH;
}

void Yield()
{
    rest(1);
}

} // namespace

// clang-format off
SYSTEM_DRIVER system_web = {
    SYSTEM_WEB, empty_string, empty_string, "Web page",
    Init, Exit, ExecutableName,
    nullptr,                            // find_resource
    nullptr,                            // set_window_title: the page has its own
    CloseButton,
    nullptr, nullptr, nullptr, nullptr, // message, assert, console state
    nullptr, nullptr, nullptr, nullptr, nullptr, // bitmaps: Allegro's own memory bitmaps
    nullptr, nullptr, nullptr,          // palette, vtable
    nullptr, nullptr,                   // display switching
    DesktopDepth,
    nullptr,                            // desktop resolution: none, so the game asks its own
    nullptr,                            // safe mode
    Yield,
    nullptr, nullptr, nullptr, nullptr, // no threads, so no locks
    // Every driver from Allegro's own lists, which wdrvlist.cpp fills with ours.
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};
// clang-format on
