// The 30 Hz timer and the main loop with its catch-up rule and its quit condition.
#include "base/loop.h"

#include <allegro.h>

std::atomic<int> ticks{0}; // pending logic ticks: raised by the timer, lowered by the loop

namespace
{
std::atomic<bool> escpressed{false};   // Esc went down, however briefly
std::atomic<bool> closeclicked{false}; // the window's close button was clicked
} // namespace

void ticker()
{
    ticks.fetch_add(1);
}

// The loop looks at the keys 30 times a second; a tap shorter than that would slip between two
// looks, so the keyboard handler remembers any Esc press for it.
void WatchEsc(int scancode)
{
    if (scancode == KEY_ESC) escpressed = true;
}

void CloseClicked()
{
    closeclicked = true;
}

bool QuitRequested()
{
    return key[KEY_ESC] || escpressed || closeclicked;
}

bool LoopPass(const LoopHooks &hooks)
{
    if (hooks.quit()) return false;
    while (ticks.load() == 0)
        hooks.idle();

    // Run the backlog back to back, but draw as soon as a timer tick lands during a logic
    // tick: a machine that cannot keep up still shows a picture now and then.
    while (ticks.load() > 0) {
        const int before = ticks.load();
        hooks.logic();
        const int after = ticks.fetch_sub(1) - 1;
        if (after >= before) break;
    }
    hooks.frame();
    return true;
}

void RunMainLoop(const LoopHooks &hooks)
{
    while (LoopPass(hooks)) {
    }
}
