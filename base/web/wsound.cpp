// The page's side of the sound: how far ahead Web Audio is given the music, and the sound
// layer's rest work, which has no thread to do it.
#include <emscripten.h>

#include "audio/sndlayer_web.h"
#include "base/web/web.h"

namespace
{
constexpr double SCHEDULEAHEAD = 0.5; // seconds; the layer keeps more than this queued
} // namespace

// Emscripten's OpenAL hands queued buffers to Web Audio's clock only 100 ms ahead, from a page
// timer that runs only while the game rests. A page held up longer than that (start-up, a
// loaded machine) left a gap in the music, which then played on that much late. Half a second
// ahead rides those out; a stop still silences at once, since it stops what was handed over.
// clang-format off
EM_JS(void, ScheduleAhead, (double seconds), {
    if (typeof AL !== 'undefined') AL.QUEUE_LOOKAHEAD = seconds;
});
// clang-format on

void WebSoundInit()
{
    ScheduleAhead(SCHEDULEAHEAD);
}

void WebRestWork()
{
    SndWebPump();
}
