// The end of the video: the cursor goes to the start button, the menu opens, the run ends.
#include "scene/endseq.h"

#include <allegro.h>

#include "audio/sound.h"
#include "base/assets.h"
#include "base/backbuf.h"
#include "base/layout.h"
#include "scene/cursor.h"
#include "scene/playerbar.h"

bool gameover = false;                 // the video has ended
bool MovingMouseToStartButton = false; // the cursor is travelling to the start button
int endtimer = 0;                      // frames drawn with the start menu open

namespace
{

constexpr int VIDEOMINS = 2; // the video is 2:10 long
constexpr int VIDEOSECS = 10;
constexpr int PLAINFRAMES = 14; // menu frames before the entry lights up
constexpr int MENUFRAMES = 30;  // menu frames before the program ends

FrameLayer menulayer; // the start menu as last painted

} // namespace

void EndOfVideo()
{
    if (curmins != VIDEOMINS || cursecs != VIDEOSECS) return;
    gameover = true;
    MovingMouseToStartButton = true;
    stop_music();
    stop_effects();
    stop_narration();
}

void StartButtonTravel()
{
    if (StepCursorToward(startbuttonx, startbuttony, false)) MovingMouseToStartButton = false;
    // The cursor's erase may have cut into the bar; one repaint per tick covers both moves.
    DrawProgressBar();
}

void DrawStartMenu()
{
    if (!gameover || MovingMouseToStartButton) {
        menulayer = FrameLayer();
        return;
    }
    endtimer++;
    const bool selected = endtimer > PLAINFRAMES;
    if (!BeginPaint(menulayer, selected, startmenux, startmenuy, startmenuwidth, startmenuheight))
        return;
    BITMAP *menu = selected ? startmenuselected : startmenu;
    blit(menu, buffer, 0, 0, startmenux, startmenuy, startmenuwidth, startmenuheight);
    EndPaint();
}

bool RunIsOver()
{
    return endtimer > MENUFRAMES - 1;
}
