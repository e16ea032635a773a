// Windows: a window through DirectX or, where DirectX cannot make one, GDI; failures go to
// standard error and to a message box.
#include "base/platform.h"

#include <allegro.h>
#include <winalleg.h>

#include <atomic>
#include <cstdio>

namespace
{

// Windowed DirectX refuses to start without overlay support, which some systems (Wine among
// them) lack; GDI is slower but always there.
constexpr int windowdrivers[] = {GFX_DIRECTX_WIN, GFX_GDI, 0};

constexpr char boxtitle[] = "QUIBBERZAP cannot start";

std::atomic<bool> switchedin{false}; // set on the library's window thread, read by the frame

void SwitchedIn()
{
    switchedin = true;
}

} // namespace

const int *WindowDrivers()
{
    return windowdrivers;
}

void ShowStartupFailure(const char *text)
{
    std::fprintf(stderr, "quibberzap: %s\n", text);
    std::fflush(stderr);
    // A box opened over a full-screen picture may stay hidden behind it, with the program
    // waiting for a click the player cannot make.
    if (gfx_driver) set_gfx_mode(GFX_TEXT, 0, 0, 0, 0);
    MessageBoxA(nullptr, text, boxtitle, MB_OK | MB_ICONERROR | MB_SETFOREGROUND | MB_TOPMOST);
}

// A full-screen DirectX picture is gone when the player comes back from another program, and
// the game only copies what changed.
void WatchScreen()
{
    set_display_switch_callback(SWITCH_IN, SwitchedIn);
}

bool ScreenLost()
{
    return switchedin.exchange(false);
}

// A look starts DirectInput and has it list every input device, which on some machines takes a
// good part of a second, and Allegro keeps the interface each time it finds no pad: too much
// to repeat during play. A pad plugged in by the first look, half a second in, is found.
int PadRetryTicks()
{
    return 0;
}

// No captions control but the game's own C key.
void OfferCaptions(const CaptionsHooks &) {}
