// The gamepad: Allegro's joysticks pressing the keys the game already reads.
//
// The mapping, as the web page's: the d-pad and the left stick (past half way) steer, A and
// Start press Space, Back ends the run as Esc does. It is written for an Xbox-style pad as
// Allegro 4.4 numbers it on each system:
// - Linux (the kernel's joystick device, /dev/input/js*): Allegro pairs the axes into sticks in
//   the kernel's order. xpad (the Xbox pads' driver) and hid-playstation give 8 axes (left
//   X/Y, left trigger, right X/Y, right trigger, d-pad X/Y), so stick 0 is the left stick and
//   stick 3 the d-pad; every stick is marked analogue, and a trigger rests at one end. xpad
//   numbers the buttons A 0, B 1, X 2, Y 3, LB 4, RB 5, Back 6, Start 7, Guide 8, the stick
//   clicks 9 and 10; told to (dance mats, its dpad_to_buttons option) it sends the d-pad as
//   buttons 11-14 (left, right, up, down), with or without its axes.
// - Windows (DirectInput, or WinMM where DirectInput fails): stick 0 is X/Y (the left stick,
//   with Z beside it), the hat comes last and is the only stick marked digital but not
//   analogue; the Xbox pad's buttons come in the same order, A 0, Back 6, Start 7.
// So the d-pad is the digital-only stick where there is one, else stick 3. Other pads steer
// with their first stick; their buttons may differ.
#include "base/pad.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include "base/platform.h"

namespace
{

constexpr int HALFWAY = 64;    // of a stick's 128: pushed further counts as held
constexpr int MAINSTICK = 0;   // the left stick, everywhere
constexpr int LINUXDPAD = 3;   // Linux: the d-pad's axes, 6 and 7, make the fourth stick
constexpr int BUTTONA = 0;     // presses Space
constexpr int BUTTONBACK = 6;  // ends the run, as Esc
constexpr int BUTTONSTART = 7; // presses Space

// The keys a pad may hold, and their scancodes.
enum PadKey { PADLEFT, PADRIGHT, PADUP, PADDOWN, PADSPACE, PADESC, PADKEYS };
constexpr int scancodes[PADKEYS] = {KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_SPACE, KEY_ESC};
constexpr int NOTYPING = -1; // see Hold

// Each arrow: which axis of a stick and which way, and the button that sends it instead where
// a Linux pad sends its d-pad as buttons. In PadKey order.
struct Direction {
    int axis;
    int sign;
    int button;
};
constexpr Direction directions[] = {{0, -1, 11}, {0, 1, 12}, {1, -1, 13}, {1, 1, 14}};

int ticksseen = 0;      // PollPad calls so far: the looks for a pad are counted in them
bool installed = false; // Allegro's joystick handler is in, maybe with no pad
bool held[PADKEYS];     // keys the pad pressed and has not let go of yet

bool DueToLook()
{
    if (ticksseen == padfirstlook) return true;
    if (installed && num_joysticks > 0) return false;
    const int every = PadRetryTicks();
    return every > 0 && ticksseen > padfirstlook && (ticksseen - padfirstlook) % every == 0;
}

// Allegro reads which pads exist only when its handler is installed, so a new look starts it
// over. Failing is no news: most machines have no pad. A failed install leaves the last driver
// it tried behind, and the next install would take that for a choice made and try none.
void Look()
{
    if (installed) remove_joystick();
    joystick_driver = nullptr;
    installed = install_joystick(JOY_TYPE_AUTODETECT) == 0;
}

int DpadStick(const JOYSTICK_INFO &j)
{
    for (int s = 0; s < j.num_sticks; s++)
        if ((j.stick[s].flags & (JOYFLAG_DIGITAL | JOYFLAG_ANALOGUE)) == JOYFLAG_DIGITAL &&
            j.stick[s].num_axis >= 2)
            return s;
    if (j.num_sticks > LINUXDPAD && j.stick[LINUXDPAD].num_axis == 2) return LINUXDPAD;
    return -1;
}

// Only two-way axes count: a lone trigger or slider rests at one end.
bool Pushed(const JOYSTICK_INFO &j, int stick, const Direction &d)
{
    if (stick < 0 || stick >= j.num_sticks) return false;
    const JOYSTICK_STICK_INFO &s = j.stick[stick];
    return (s.flags & JOYFLAG_SIGNED) && d.axis < s.num_axis &&
           s.axis[d.axis].pos * d.sign > HALFWAY;
}

bool Pressed(const JOYSTICK_INFO &j, int button)
{
    return button < j.num_buttons && j.button[button].b;
}

bool Wants(const JOYSTICK_INFO &j, int k)
{
    if (k == PADSPACE) return Pressed(j, BUTTONA) || Pressed(j, BUTTONSTART);
    if (k == PADESC) return Pressed(j, BUTTONBACK);
    const Direction &d = directions[k];
    return Pushed(j, MAINSTICK, d) || Pushed(j, DpadStick(j), d) || Pressed(j, d.button);
}

// A key the keyboard already holds is left to it; one the keyboard let go while the pad holds
// it is pressed again. The pad only holds keys: it types nothing into the key buffer and starts
// no key repeat, which the game does not read and which belong to the keyboard driver's own
// thread.
void Hold(int k, bool want)
{
    const int scancode = scancodes[k];
    if (want && !key[scancode]) {
        _handle_key_press(NOTYPING, scancode);
        held[k] = true;
    } else if (!want && held[k]) {
        _handle_key_release(scancode);
        held[k] = false;
    }
}

} // namespace

void PollPad()
{
    if (!keyboard_driver) return;
    if (DueToLook()) Look();
    ticksseen++;

    bool want[PADKEYS] = {};
    if (installed) {
        poll_joystick();
        for (int n = 0; n < num_joysticks; n++)
            for (int k = 0; k < PADKEYS; k++)
                want[k] = want[k] || Wants(joy[n], k);
    }
    for (int k = 0; k < PADKEYS; k++)
        Hold(k, want[k]);
}
