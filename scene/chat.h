// The instant-message window and its frame-timed conversation.
#pragma once

extern bool IMing;           // the chat window is shown
extern bool haveIMed;        // the chat has opened once; it never opens again
extern bool CursorToCloseIM; // the cursor is travelling to the chat's close box
extern int imtimer;          // frames drawn since the chat window opened

extern const char *const imtext[4];  // the conversation lines, in order
extern const char *const imEntry[2]; // the lines the user types

constexpr int imdisplayx = 16; // first conversation line, relative to the window
constexpr int imdisplayy = 99;
constexpr int imentryx = 16; // entry field text, relative to the window
constexpr int imentryy = 360;

// Tick step 3: the cursor's travel to the chat's close box. Called by DoLogic.
void ChatCloseTravel();

// Video-second step 3: opens the chat at 1:25. Called by DoLogic.
void ChatTrigger();

// Frame step 3: the window and the conversation so far; counts the frame.
// Called by DrawEverything.
void DrawChat();

// Closes the chat window for good. Called by ChatCloseTravel on arrival.
void HideIM();
