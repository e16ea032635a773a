// Drawing the mini-game into the video picture.
#include "minigame/draw.h"

#include <allegro.h>
#include <cmath>

#include "base/assets.h"
#include "base/backbuf.h"
#include "base/layout.h"
#include "minigame/game.h"

namespace
{

// The cards write straight into the video area; their texts share one left edge.
constexpr int CARDTEXTX = xmargin + 180;
constexpr int CARDTEXTY = ymargin + 180;
constexpr int PROMPTY = ymargin + 270;
constexpr int TITLEWAIT = 150;  // the prompt appears when Space starts to count
constexpr int PROMPTBLINK = 15; // ticks shown, then ticks hidden

// The crash texts go on the canvas, in the mini-game's own coordinates.
constexpr int CRASHTEXTX = 180;
constexpr int GAMEOVERY = 165;
constexpr int RESTARTY = 195;
constexpr int GAMEOVERSHOWN = 120; // about 4 s after the crash
constexpr int GAMEOVERBLINK = 10;
constexpr int RESTARTSHOWN = 150;   // together with the moment Space restarts
constexpr double SPINRATE = 1000.0; // the angle grows with the square root of this times the ticks

// The looks of the video area, as its layer remembers them; play changes every frame.
enum Look { OPENINGCARD, TITLECARD, TITLEPROMPT, PLAYFRAME };

FrameLayer video; // what the video area last showed

void DrawText(BITMAP *bmp, int x, int y, int colour, const char *text)
{
    textprintf_ex(bmp, font, x, y, colour, -1, "%s", text);
}

void DrawCard(int r, int g, int b, const char *title)
{
    rectfill(buffer, xmargin, ymargin, xmargin + width - 1, ymargin + height - 1, makecol(r, g, b));
    DrawText(buffer, CARDTEXTX, CARDTEXTY, makecol(255, 255, 255), title);
}

bool PromptShown()
{
    return openingtimer > TITLEWAIT && (openingtimer / PROMPTBLINK) % 2 == 0;
}

void DrawTitle()
{
    DrawCard(255, 5, 5, "QUIBBERZAP");
    if (PromptShown())
        DrawText(buffer, CARDTEXTX, PROMPTY, makecol(255, 255, 255), "press space to start");
}

Look LookNow()
{
    switch (gamestate) {
    case gs_opening:
        return OPENINGCARD;
    case gs_title:
        return PromptShown() ? TITLEPROMPT : TITLECARD;
    case gs_playing:
        break;
    }
    return PLAYFRAME;
}

// The crashed craft spins fast at first and slows down: the angle follows a square root.
void DrawCraft()
{
    if (!danger) {
        masked_blit(playerbmp, gamebmp, 0, 0, playerx, playery, playerwidth, playerheight);
        return;
    }
    const int angle = static_cast<int>(std::sqrt(SPINRATE * dangertimer));
    rotate_sprite(gamebmp, playerbmp, playerx, playery, itofix(angle));
}

void DrawCrashTexts()
{
    const int red = makecol(255, 0, 0);
    if (dangertimer > GAMEOVERSHOWN && (dangertimer / GAMEOVERBLINK) % 2 == 0)
        DrawText(gamebmp, CRASHTEXTX, GAMEOVERY, red, "GAME OVER");
    if (dangertimer > RESTARTSHOWN)
        DrawText(gamebmp, CRASHTEXTX, RESTARTY, red, "press space to restart");
}

void DrawPlay()
{
    clear_to_color(gamebmp, makecol(100, 100, 100));
    for (int i = 0; i < enemycount; i++)
        blit(drodbmp, gamebmp, 0, 0, enemypos[i][0], enemypos[i][1], drodwidth, drodheight);
    DrawCraft();
    if (danger) DrawCrashTexts();
    blit(gamebmp, buffer, 0, 0, xmargin, ymargin, width, height);
}

} // namespace

void DrawGame()
{
    // A card stands still for seconds; the race moves every frame, so it is painted whole.
    const Look look = LookNow();
    if (look == PLAYFRAME) video = FrameLayer();
    if (!BeginPaint(video, look, xmargin, ymargin, width, height)) return;
    switch (gamestate) {
    case gs_opening:
        DrawCard(5, 5, 5, "quorvanta presents");
        break;
    case gs_title:
        DrawTitle();
        break;
    case gs_playing:
        DrawPlay();
        break;
    }
    EndPaint();
}
