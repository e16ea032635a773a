// The 30 Hz timer and the main loop with its catch-up rule.
#include "shell/loop.h"

std::atomic<int> ticks{0}; // pending logic ticks: raised by the timer, lowered by the loop

void ticker()
{
    ticks.fetch_add(1);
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
