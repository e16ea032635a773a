// The keyboard driver: the page's key events, by the key's place on the keyboard, become
// Allegro's key presses and releases, each press held until a logic tick has seen it.
#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <emscripten.h>

#include <cstring>
#include <iterator>

#include "base/web/web.h"

namespace
{

// A key's place as the page names it (KeyboardEvent.code), Allegro's scancode, its ASCII.
struct WebKeyName {
    const char *code;
    int scancode;
    int ascii;
};

// clang-format off
constexpr WebKeyName keys[] = {
    {"Escape",     KEY_ESC,       27},
    {"Space",      KEY_SPACE,     ' '},
    {"Enter",      KEY_ENTER,     13},
    {"Tab",        KEY_TAB,       9},
    {"Backspace",  KEY_BACKSPACE, 8},
    {"ArrowLeft",  KEY_LEFT,      0},
    {"ArrowRight", KEY_RIGHT,     0},
    {"ArrowUp",    KEY_UP,        0},
    {"ArrowDown",  KEY_DOWN,      0},
    {"ShiftLeft",  KEY_LSHIFT,    0},
    {"ShiftRight", KEY_RSHIFT,    0},
    {"ControlLeft", KEY_LCONTROL, 0},
    {"ControlRight", KEY_RCONTROL, 0},
    {"AltLeft",    KEY_ALT,       0},
    {"KeyA", KEY_A, 'a'}, {"KeyB", KEY_B, 'b'}, {"KeyC", KEY_C, 'c'}, {"KeyD", KEY_D, 'd'},
    {"KeyE", KEY_E, 'e'}, {"KeyF", KEY_F, 'f'}, {"KeyG", KEY_G, 'g'}, {"KeyH", KEY_H, 'h'},
    {"KeyI", KEY_I, 'i'}, {"KeyJ", KEY_J, 'j'}, {"KeyK", KEY_K, 'k'}, {"KeyL", KEY_L, 'l'},
    {"KeyM", KEY_M, 'm'}, {"KeyN", KEY_N, 'n'}, {"KeyO", KEY_O, 'o'}, {"KeyP", KEY_P, 'p'},
    {"KeyQ", KEY_Q, 'q'}, {"KeyR", KEY_R, 'r'}, {"KeyS", KEY_S, 's'}, {"KeyT", KEY_T, 't'},
    {"KeyU", KEY_U, 'u'}, {"KeyV", KEY_V, 'v'}, {"KeyW", KEY_W, 'w'}, {"KeyX", KEY_X, 'x'},
    {"KeyY", KEY_Y, 'y'}, {"KeyZ", KEY_Z, 'z'},
    {"Digit0", KEY_0, '0'}, {"Digit1", KEY_1, '1'}, {"Digit2", KEY_2, '2'},
    {"Digit3", KEY_3, '3'}, {"Digit4", KEY_4, '4'}, {"Digit5", KEY_5, '5'},
    {"Digit6", KEY_6, '6'}, {"Digit7", KEY_7, '7'}, {"Digit8", KEY_8, '8'},
    {"Digit9", KEY_9, '9'},
};
// clang-format on
static_assert(std::size(keys) == 14 + 26 + 10, "the named keys, the letters and the digits");

// The game reads held keys at its ticks only: a key pressed and released between two of them
// would never be seen, so its release waits for the next tick.
bool unseen[KEY_MAX];  // pressed since the last tick
bool holding[KEY_MAX]; // released before any tick saw the press: let go after the next one

const WebKeyName *Find(const char *code)
{
    for (const WebKeyName &k : keys)
        if (std::strcmp(k.code, code) == 0) return &k;
    return nullptr;
}

int Init()
{
    return 0;
}

void Exit() {}

} // namespace

// A key went down (down != 0) or up on the page; false when the game has no use for it, so the
// page may leave it to the browser. Called by the page's key handlers, between two rests: never
// while the game's own code runs.
extern "C" EMSCRIPTEN_KEEPALIVE int WebKey(const char *code, int down)
{
    const WebKeyName *k = Find(code);
    if (!k || !keyboard_driver) return 0;
    const int scancode = k->scancode;
    if (down) {
        unseen[scancode] = true;
        holding[scancode] = false;
        _handle_key_press(k->ascii, scancode);
    } else if (unseen[scancode]) {
        holding[scancode] = true;
    } else {
        _handle_key_release(scancode);
    }
    return 1;
}

// Whether the game sees the key held now: 1 or 0, -1 before the keyboard is installed. Read by
// the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE int WebKeyHeld(const char *code)
{
    const WebKeyName *k = Find(code);
    if (!k || !keyboard_driver) return -1;
    return key[k->scancode] ? 1 : 0;
}

void WebKeysSeen()
{
    for (int scancode = 0; scancode < KEY_MAX; scancode++) {
        unseen[scancode] = false;
        if (!holding[scancode]) continue;
        holding[scancode] = false;
        if (keyboard_driver) _handle_key_release(scancode);
    }
}

// clang-format off
KEYBOARD_DRIVER keyboard_web = {
    KEYBOARD_WEB, empty_string, empty_string, "Web page keys",
    FALSE, // the browser repeats held keys; the game reads held state only
    Init, Exit,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};
// clang-format on
