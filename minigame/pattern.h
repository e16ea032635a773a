// The obstacle spawn pattern, compiled in.
#pragma once

constexpr int ENEMYTIMINGCOUNT = 1392;
extern const int enemytimings[ENEMYTIMINGCOUNT][2]; // rows {time, y}; a negative time ends it
