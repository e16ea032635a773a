// The page's captions control: its CC button and a page address asking for captions reach the
// game's captions here.
#include <emscripten.h>

#include "scene/captions.h"

namespace
{
constexpr int CAPTIONSOFF = 0, CAPTIONSON = 1, CAPTIONSTOGGLE = 2; // what the page may ask
} // namespace

// Turns captions off or on, or the other way, or (any other value) leaves them; answers whether
// they are on now. Called by the page between the game's rests, like the key handler.
extern "C" EMSCRIPTEN_KEEPALIVE int WebCaptions(int ask)
{
    if (ask == CAPTIONSOFF || ask == CAPTIONSON) SetCaptions(ask == CAPTIONSON);
    if (ask == CAPTIONSTOGGLE) ToggleCaptions();
    return captions;
}
