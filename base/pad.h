// The gamepad: Allegro's joysticks pressing the keys the game already reads.
#pragma once

// The first look for a pad, in logic ticks: well after the first frame, so that a machine
// without one starts exactly as fast as before.
constexpr int padfirstlook = 15;

// Looks for a pad when due (first at padfirstlook, then as often as the system's PadRetryTicks
// says until one is found), then reads every pad found and presses or releases the arrows, Space
// and Esc for it, through the keyboard handler, as a keyboard would. Keys the pad did not press
// are never released by it. Does nothing before the keyboard is installed. Silent when there is
// no pad. Called by main's logic hook once per tick, before the tick's logic; tests call it too.
void PollPad();
