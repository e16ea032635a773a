// The fixed order of one logic tick, one video second and one frame.
#include "scene/frame.h"
void DoLogic() {}
void DrawEverything() {}
