// The synthesised instruments that our songs are scored for.
#pragma once

#include "tools/music/xm.h"

enum InstrumentId {
    INS_LEAD,    // 25% pulse: the melody of play
    INS_ARP,     // square: chords as fast arpeggios
    INS_BASS,    // saw over triangle: bass lines
    INS_SOFT,    // triangle with vibrato: soft melodies and harmony
    INS_PAD,     // three slightly detuned saws: held chords
    INS_BELL,    // struck bell, dies away by itself
    INS_PLUCK,   // plucked triangle, dies away by itself
    INS_KICK,    // drums, all played at C-4
    INS_SNARE,   //
    INS_HAT,     //
    INS_OPENHAT, //
    INS_CRASH,   //
    INSTRUMENTCOUNT
};

// Frames per second at which every sample plays at C-4: 4 x 8363 Hz, through a relative note
// of +24 on top of the format's C-4 rate.
constexpr double SAMPLERATE = 33452.0;

// Instrument `id`. Its envelope is counted in ticks, so the song's tempo sets its pace.
// Called by the score builder.
XmInstrument MakeInstrument(InstrumentId id);
