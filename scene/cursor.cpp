// The automatic mouse cursor and the one travel rule it moves by.
#include "scene/cursor.h"
int cursorx = 140, cursory = 500;
void EraseCursor() {}
bool StepCursorToward(int, int, bool) { return true; }
void DrawCursor() {}
