// The driver lists: which of Allegro's drivers exist in the browser, ours only.
#include "base/web/web.h"

#include <allegro/internal/aintern.h>

// clang-format off
_DRIVER_INFO _system_driver_list[] = {
    {SYSTEM_WEB,  &system_web,  TRUE},
    {SYSTEM_NONE, &system_none, FALSE},
    {0,           nullptr,      0},
};

BEGIN_GFX_DRIVER_LIST
    {GFX_WEB, &gfx_web, TRUE},
END_GFX_DRIVER_LIST

_DRIVER_INFO _keyboard_driver_list[] = {
    {KEYBOARD_WEB, &keyboard_web, TRUE},
    {0,            nullptr,       0},
};

_DRIVER_INFO _timer_driver_list[] = {
    {TIMER_WEB, &timer_web, TRUE},
    {0,         nullptr,    0},
};
// clang-format on
