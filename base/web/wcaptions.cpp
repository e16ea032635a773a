// The page's captions control: its CC button and a page address asking for captions reach the
// game's captions here, through the hooks main offers.
#include <emscripten.h>

#include "base/platform.h"

namespace
{
constexpr int CAPTIONSOFF = 0, CAPTIONSON = 1, CAPTIONSTOGGLE = 2; // what the page may ask

CaptionsHooks game{}; // the game's captions, once main has offered them
int earlywish = -1;   // off or on, asked by the page before main ran; -1 for none
} // namespace

void OfferCaptions(const CaptionsHooks &hooks)
{
    game = hooks;
    if (earlywish >= 0) game.set(earlywish == CAPTIONSON);
}

// Turns captions off or on, or the other way, or (any other value) leaves them; answers whether
// they are on now. Called by the page between the game's rests, like the key handler, and once
// before main runs, when the wish waits for the game.
extern "C" EMSCRIPTEN_KEEPALIVE int WebCaptions(int ask)
{
    if (!game.set) {
        if (ask == CAPTIONSOFF || ask == CAPTIONSON) earlywish = ask;
        if (ask == CAPTIONSTOGGLE) earlywish = earlywish == CAPTIONSON ? CAPTIONSOFF : CAPTIONSON;
        return earlywish == CAPTIONSON;
    }
    if (ask == CAPTIONSOFF || ask == CAPTIONSON) game.set(ask == CAPTIONSON);
    if (ask == CAPTIONSTOGGLE) game.toggle();
    return game.shown();
}
