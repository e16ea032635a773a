// The timer driver, without a thread: Allegro's timers advance by the page's clock whenever the
// program rests, and the rest itself gives the page back to the browser.
//
// While the page is hidden its time does not count: browsers slow a hidden tab's timers to a
// crawl, and the game rather stops than runs its clock by fits. Its sound is suspended too,
// so on return the picture and the sound go on together from where they stopped.
#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <emscripten.h>

#include "base/loop.h"
#include "base/web/web.h"

namespace
{

constexpr double UNITSPERMS = TIMERS_PER_SECOND / 1000.0; // Allegro's timer units in 1 ms
// The most page time one advance passes on: a machine woken from sleep with the page in view
// may report hours, more than Allegro's count of timer units holds.
constexpr double MAXSTEPMS = 60000;

double counted = -1;  // page time (ms) up to which the timers have run; -1 before the first rest
double total = 0;     // page time (ms) the timers have run in all
bool hidden = false;  // the page was hidden at the last look
long hiddenrests = 0; // rests taken while the page was hidden, for the tests to wait on
bool ticked = false;  // the last rest ended with logic ticks due: the loop has run them since

int Init()
{
    counted = -1;
    return 0;
}

void Exit() {}

} // namespace

EM_JS(int, PageHidden, (), { return document.hidden ? 1 : 0; });

// Web Audio runs on its own clock; held still with the game's, nothing races on return.
// clang-format off
EM_JS(void, HoldSound, (int hold), {
    if (typeof AL === 'undefined') return;
    for (const id in AL.contexts) {
        const ac = AL.contexts[id].audioCtx;
        if (hold) ac.suspend(); else ac.resume();
    }
});
// clang-format on

namespace
{

void Advance()
{
    const double now = emscripten_get_now();
    const bool hide = PageHidden();
    if (hide != hidden) {
        hidden = hide;
        HoldSound(hide);
    }
    if (hidden || counted < 0) {
        counted = now;
        return;
    }
    if (now - counted > MAXSTEPMS) counted = now - MAXSTEPMS;
    const int units = static_cast<int>((now - counted) * UNITSPERMS);
    if (units <= 0) return;
    counted += units / UNITSPERMS;
    total += units / UNITSPERMS;
    _handle_timer_tick(units);
}

// The page's key events come in during the sleep; the loop runs the ticks that are due when the
// rest ends, so by the next rest those ticks have seen the keys.
void Rest(unsigned ms, void (*callback)())
{
    if (ticked) WebKeysSeen();
    Advance();
    if (hidden) hiddenrests++;
    WebPresent();
    WebRestWork();
    emscripten_sleep(ms);
    Advance();
    ticked = ticks.load() > 0;
    if (callback) callback();
}

} // namespace

// Rests taken while the page was hidden, and the page time the game's clock has counted, in
// milliseconds. Read by the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE long WebHiddenRests()
{
    return hiddenrests;
}

extern "C" EMSCRIPTEN_KEEPALIVE double WebCountedMs()
{
    return total;
}

// clang-format off
TIMER_DRIVER timer_web = {
    TIMER_WEB, empty_string, empty_string, "Page clock",
    Init, Exit,
    nullptr, nullptr, nullptr, nullptr, // Allegro's own timer queue
    nullptr, nullptr,                   // no retrace
    Rest,
};
// clang-format on
