// The game's three music tracks, each defined in a file of its own.
#pragma once

#include "tools/music/score.h"

// The calm tune of the opening and title cards: sound/intro.xm, music track 0.
extern const Song introsong;

// The driving tune while the craft races: sound/music.xm, music track 1.
extern const Song playsong;

// The slow, sad tune after a crash: sound/dead.xm, music track 2.
extern const Song deadsong;
