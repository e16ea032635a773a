// The instant-message window and its frame-timed conversation.
#include "scene/chat.h"
bool IMing, haveIMed, CursorToCloseIM;
int imtimer;
const char *const imtext[4] = {"", "", "", ""};
const char *const imEntry[2] = {"", ""};
void ChatCloseTravel() {}
void ChatTrigger() {}
void DrawChat() {}
void HideIM() {}
