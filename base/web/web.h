// The web drivers: Allegro's system, screen, keyboard and timer on a browser page, and what they
// tell one another.
#pragma once

#include <allegro.h>

constexpr int SYSTEM_WEB = AL_ID('W', 'E', 'B', ' ');
constexpr int GFX_WEB = AL_ID('W', 'E', 'B', 'G');
constexpr int KEYBOARD_WEB = AL_ID('W', 'E', 'B', 'K');
constexpr int TIMER_WEB = AL_ID('W', 'E', 'B', 'T');

extern SYSTEM_DRIVER system_web;     // wsystem.cpp
extern GFX_DRIVER gfx_web;           // wgfx.cpp
extern KEYBOARD_DRIVER keyboard_web; // wkeybd.cpp
extern TIMER_DRIVER timer_web;       // wtimer.cpp

// Puts the screen rows drawn since the last call on the page's canvas, opaque. Called by the
// timer driver each time the program rests: the browser shows nothing new before that anyway.
void WebPresent();

// Sets Web Audio up for the sound layer's music. Called by the system driver's init, before the
// game makes any sound.
void WebSoundInit();

// The rest of the page's work that is due while the program rests (the sound layer's music
// stream). Called by the timer driver before each sleep, never from a timer or key callback.
void WebRestWork();

// A logic tick has run since the page's last key events: releases that came before any tick saw
// their press go through now. Called by the timer driver as a rest begins.
void WebKeysSeen();
