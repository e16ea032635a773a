// The obstacle spawn pattern, compiled in.
#include "minigame/pattern.h"
const int enemytimings[ENEMYTIMINGCOUNT][2] = {{-1, 0}};
