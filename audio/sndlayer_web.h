// Our sound layer in the browser: the calls of sndlayer.h over Emscripten's OpenAL on Web
// Audio, with no threads of its own, so the work that cannot wait is done when the game rests.
#pragma once

// Feeds every playing module its next buffers and makes the modules the next plays will take.
// Its work is small: at most a few buffers, each a fraction of a frame's time.
// Called by the web timer driver whenever the game rests, never from inside an Allegro
// callback; harmless before the sound system opens and after it closes.
void SndWebPump();
