// The automatic mouse cursor and the one travel rule it moves by.
#pragma once

extern int cursorx; // screen x of the cursor image's top-left corner
extern int cursory; // screen y of the cursor image's top-left corner

// Restores the background under the cursor's rectangle. Called by StepCursorToward.
void EraseCursor();

// One tick of a travel toward (targetx, targety); true when the cursor had already arrived
// (nothing moves then). With redraweachmove the player bar is redrawn after every axis move.
// Called by the ad and chat close travels and the start-button travel.
bool StepCursorToward(int targetx, int targety, bool redraweachmove);

// Frame step 5: the cursor over everything. Called by DrawEverything.
void DrawCursor();
