// The instant-message window and its frame-timed conversation.
#include "scene/chat.h"

#include <allegro.h>
#include <cstring>

#include "audio/sound.h"
#include "base/assets.h"
#include "base/backbuf.h"
#include "base/layout.h"
#include "scene/cursor.h"
#include "scene/endseq.h"
#include "scene/playerbar.h"

bool IMing = false;           // the chat window is shown
bool haveIMed = false;        // the chat has opened once; it never opens again
bool CursorToCloseIM = false; // the cursor is travelling to the chat's close box
int imtimer = 0;              // frames drawn since the chat window opened

// Red lines are Yarv's, blue ones the viewer's.
const char *const imtext[4] = {
    "Yarv: Hai r u busy?",
    "TubGirl55: yes. watching lame youtube video",
    "Yarv: Oh ok.  L8r",
    "TubGirl55: l8r, yarv.",
};

const char *const imEntry[2] = {
    "yes. watching lame youtube video",
    "l8r, yarv.",
};

namespace
{

constexpr int EFFECT_SEND = 2;
constexpr int EFFECT_RECEIVE = 3;
constexpr int LINESPACING = 12;
constexpr int CHARWIDTH = 8; // the built-in font's cell
constexpr int CLOSEFRAME = 272;

// The script, in frames since the window opened. Typing runs in (from, to]; a line shows
// from its frame on, with its sound in that very frame.
struct ChatLine {
    int frame;  // first frame the line shows
    int effect; // sound played in that frame
    int r, g, b;
};
constexpr ChatLine chatlines[4] = {
    {1, EFFECT_RECEIVE, 255, 0, 0},
    {95, EFFECT_SEND, 0, 0, 255},
    {159, EFFECT_RECEIVE, 255, 0, 0},
    {209, EFFECT_SEND, 0, 0, 255},
};
static_assert(sizeof chatlines / sizeof chatlines[0] == sizeof imtext / sizeof imtext[0],
              "one script row per line");

struct Typing {
    int from, to; // frames (from, to] in which the entry field shows the typing
};
constexpr Typing typing[2] = {{30, 93}, {188, 207}};
static_assert(sizeof typing / sizeof typing[0] == sizeof imEntry / sizeof imEntry[0],
              "one typing window per entry line");

void DrawLine(int i)
{
    const ChatLine &l = chatlines[i];
    textprintf_ex(buffer, font, imwinx + imdisplayx, imwiny + imdisplayy + LINESPACING * i,
                  makecol(l.r, l.g, l.b), -1, "%s", imtext[i]);
}

bool TypingShown(int i)
{
    return imtimer > typing[i].from && imtimer <= typing[i].to;
}

// Two frames a character; one character at a time, like a person at a keyboard.
int TypedLetters(int i)
{
    const int shown = (imtimer - typing[i].from) / 2;
    const int length = static_cast<int>(std::strlen(imEntry[i]));
    return shown < length ? shown : length;
}

void DrawTyping(int i)
{
    const int letters = TypedLetters(i);
    for (int c = 0; c < letters; c++)
        textprintf_ex(buffer, font, imwinx + imentryx + CHARWIDTH * c, imwiny + imentryy,
                      makecol(0, 0, 0), -1, "%c", imEntry[i][c]);
}

// What the window shows: how many lines, and which entry line with how many of its letters.
int ChatLook()
{
    int look = 0;
    for (const ChatLine &l : chatlines)
        if (imtimer >= l.frame) look++;
    for (int i = 0; i < 2; i++)
        if (TypingShown(i)) look += 10 * (i + 1) + 100 * TypedLetters(i);
    return look;
}

FrameLayer chatlayer; // the chat window as last painted

} // namespace

void ChatCloseTravel()
{
    // Once the video has ended the cursor belongs to the start-button travel. Only a machine
    // drawing a few frames a second still has the chat open then; it stays open by the menu.
    if (!CursorToCloseIM || gameover) return;
    if (StepCursorToward(imwinx + imcloseoffsetx, imwiny + imcloseoffsety, true)) HideIM();
}

void ChatTrigger()
{
    if (haveIMed || curmins != 1 || cursecs <= 24) return;
    IMing = true;
    blit(imbar, buffer, 0, 0, adbarx, adbary, adbarwidth, adbarheight);
    MarkDirty(adbarx, adbary, adbarwidth, adbarheight);
    blit(iedeselect, buffer, 0, 0, iebarx, iebary, adbarwidth, adbarheight);
    MarkDirty(iebarx, iebary, adbarwidth, adbarheight);
    haveIMed = true;
}

void DrawChat()
{
    if (!IMing) {
        chatlayer = FrameLayer();
        return;
    }
    imtimer++;
    for (const ChatLine &l : chatlines)
        if (imtimer == l.frame) play_effect(l.effect);
    if (imtimer == CLOSEFRAME) CursorToCloseIM = true;
    if (!BeginPaint(chatlayer, ChatLook(), imwinx, imwiny, imwinwidth, imwinheight)) return;

    blit(imwindow, buffer, 0, 0, imwinx, imwiny, imwinwidth, imwinheight);
    // Lines and typing interleave in script order: each appears once its frame has come.
    DrawLine(0);
    if (TypingShown(0)) DrawTyping(0);
    if (imtimer >= chatlines[1].frame) DrawLine(1);
    if (imtimer >= chatlines[2].frame) DrawLine(2);
    if (TypingShown(1)) DrawTyping(1);
    if (imtimer >= chatlines[3].frame) DrawLine(3);
    EndPaint();
}

void HideIM()
{
    IMing = false;
    CursorToCloseIM = false;
    blit(bg, buffer, adbarx, adbary, adbarx, adbary, adbarwidth, adbarheight);
    MarkDirty(adbarx, adbary, adbarwidth, adbarheight);
    blit(bg, buffer, iebarx, iebary, iebarx, iebary, adbarwidth, adbarheight);
    MarkDirty(iebarx, iebary, adbarwidth, adbarheight);
    blit(bg, buffer, imwinx, imwiny, imwinx, imwiny, imwinwidth, imwinheight);
    MarkDirty(imwinx, imwiny, imwinwidth, imwinheight);
    DrawProgressBar();
}
