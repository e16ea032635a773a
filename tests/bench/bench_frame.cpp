// One logic tick and one frame of the busiest scenes a run can show, headless, drawn into
// memory bitmaps, and the loading of the pictures. Each scene is set up through the game's globals
// and put back before every iteration, so every iteration does the same work.
#include <benchmark/benchmark.h>

#include <cstring>

#include "audio/sound.h"
#include "base/assets.h"
#include "base/backbuf.h"
#include "base/bmpload.h"
#include "base/layout.h"
#include "minigame/game.h"
#include "scene/ads.h"
#include "scene/captions.h"
#include "scene/chat.h"
#include "scene/cursor.h"
#include "scene/endseq.h"
#include "scene/narration.h"
#include "scene/playerbar.h"
#include "scene/tickframe.h"
#include "tests/bench/bench_support.h"

namespace
{

enum class Scene {
    Title,   // the title card, nothing open: most of an unattended run
    Busy,    // play with 200 obstacles, the ad and the chat window open, the cursor travelling
    Crashed, // Busy with the craft spinning and both crash texts shown
    Menu,    // after the video: the start menu open
};

constexpr int CHATFRAME = 204;    // all lines shown and the second entry being typed, no sound
constexpr int CURSORSTARTX = 150; // far from both close boxes, so both travels move every tick
constexpr int CURSORSTARTY = 700;
constexpr int MIDVIDEOTICK = 2000;  // 1:06 and a bit: not a video second
constexpr int SECONDTICK = 70 * 30; // the tick that makes 1:10 a video second
constexpr int CRASHTICKS = 200;     // far enough into the crash for both texts
constexpr int MENUFRAME = 20;       // the menu with its entry lit

int savedenemies[maxenemies][2];

// 200 obstacles over the picture's right part, clear of the craft at its start so the tick
// does not crash it.
void FillObstacles()
{
    for (int i = 0; i < maxenemies; i++) {
        savedenemies[i][0] = 100 + (i * 37) % (width - 100 - drodwidth);
        savedenemies[i][1] = (i * 53) % (height - drodheight);
    }
}

void PutObstaclesBack()
{
    std::memcpy(enemypos, savedenemies, sizeof savedenemies);
    enemycount = maxenemies;
}

void SetScene(Scene scene)
{
    FillObstacles();
    PutObstaclesBack();
    gameover = scene == Scene::Menu;
    MovingMouseToStartButton = false;
    gamestate = scene == Scene::Title ? gs_title : gs_playing;
    openingtimer = 0;
    danger = scene == Scene::Crashed;
    dangertimer = CRASHTICKS;
    playerx = 0;
    playery = 171;
    kittymode = false;
    const bool windows = scene == Scene::Busy || scene == Scene::Crashed;
    windowvisible = windows;
    adwindowtype = 0;
    windowx = 296;
    windowy = 369;
    IMing = windows;
    haveIMed = true;
    CursorToCloseIM = windows;
    imtimer = CHATFRAME;
    endtimer = MENUFRAME;
    cursorx = CURSORSTARTX;
    cursory = CURSORSTARTY;
    curloaded = progressbarmax;
    gamet = MIDVIDEOTICK;
    curmins = 1;
    cursecs = 6;
    progressbarpos = 66;
    // Whatever the last scene left to copy goes now, outside the timing.
    PresentFrame(screen);
}

// The frame counters go back each time so the chat and the menu stay at the same frame.
void BM_Frame(benchmark::State &state, Scene scene)
{
    SetScene(scene);
    for (auto _ : state) {
        imtimer = CHATFRAME;
        endtimer = MENUFRAME;
        DrawEverything();
    }
}
BENCHMARK_CAPTURE(BM_Frame, title, Scene::Title)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, busy, Scene::Busy)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, crashed, Scene::Crashed)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Frame, menu, Scene::Menu)->Unit(benchmark::kMicrosecond);

// The first frame after start-up copies the whole back buffer, not just what changed.
void BM_WholeScreenCopy(benchmark::State &state)
{
    SetScene(Scene::Title);
    for (auto _ : state) {
        MarkAllDirty();
        PresentFrame(screen);
    }
}
BENCHMARK(BM_WholeScreenCopy)->Unit(benchmark::kMicrosecond);

// The copy to a screen bigger than the picture, scaled. A typical frame changes the video
// picture and the cursor's old and new places; the first frame brings the whole picture.
void BM_ScaledCopy(benchmark::State &state, int screenw, int screenh, bool whole)
{
    SetScene(Scene::Title);
    BITMAP *big = create_bitmap(screenw, screenh);
    PresentFrame(big); // the scale tables are built for a new size, outside the timing
    for (auto _ : state) {
        if (whole) {
            MarkAllDirty();
        } else {
            MarkDirty(xmargin, ymargin, width, height);
            MarkDirty(CURSORSTARTX, CURSORSTARTY, cursorwidth, cursorheight);
            MarkDirty(CURSORSTARTX + 3, CURSORSTARTY - 2, cursorwidth, cursorheight);
        }
        PresentFrame(big);
    }
    destroy_bitmap(big);
}
BENCHMARK_CAPTURE(BM_ScaledCopy, frame_1920x1080, 1920, 1080, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScaledCopy, whole_1920x1080, 1920, 1080, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_ScaledCopy, whole_3840x2160, 3840, 2160, true)->Unit(benchmark::kMicrosecond);

// The busiest tick: both cursor travels move (four bar redraws), 200 obstacles move and are
// tested against the craft. With `videosecond` the tick is also a video second (clock, cues,
// triggers and one more bar redraw). The dirty list is not emptied between ticks: it fills
// and then records nothing, which costs less than the few stores it saves.
void BM_LogicTick(benchmark::State &state, bool videosecond)
{
    SetScene(Scene::Busy);
    for (auto _ : state) {
        cursorx = CURSORSTARTX;
        cursory = CURSORSTARTY;
        PutObstaclesBack();
        playerx = 0;
        gamet = videosecond ? SECONDTICK - 1 : MIDVIDEOTICK;
        cursecs = 9;
        progressbarpos = 69;
        DoLogic();
    }
}
BENCHMARK_CAPTURE(BM_LogicTick, busy, false);
BENCHMARK_CAPTURE(BM_LogicTick, busy_video_second, true);

// A caption of the longest line, spoken for longer than any run of the benchmark.
void StartLongCaption()
{
    constexpr int LONGESTCLIP = 18;
    narration_length[LONGESTCLIP] = 4000000000u;
    SetCaptions(true);
    play_narration(LONGESTCLIP);
    CaptionTick();
}

// The busy frame with a two-line caption: in the race the band is painted again over every
// new picture, translucent.
void BM_CaptionedFrame(benchmark::State &state)
{
    SetScene(Scene::Busy);
    StartLongCaption();
    for (auto _ : state) {
        imtimer = CHATFRAME;
        DrawEverything();
    }
    SetCaptions(false);
}
BENCHMARK(BM_CaptionedFrame)->Unit(benchmark::kMicrosecond);

// The captions' step of a tick while a caption shows: the line wrapped before and after.
void BM_CaptionTick(benchmark::State &state)
{
    SetScene(Scene::Busy);
    StartLongCaption();
    for (auto _ : state)
        CaptionTick();
    SetCaptions(false);
}
BENCHMARK(BM_CaptionTick);

// One pass of the loop as the game runs it when it keeps up: a tick and then a frame.
void BM_TickAndFrame(benchmark::State &state)
{
    SetScene(Scene::Busy);
    for (auto _ : state) {
        cursorx = CURSORSTARTX;
        cursory = CURSORSTARTY;
        PutObstaclesBack();
        playerx = 0;
        gamet = MIDVIDEOTICK;
        imtimer = CHATFRAME;
        DoLogic();
        DrawEverything();
    }
}
BENCHMARK(BM_TickAndFrame)->Unit(benchmark::kMicrosecond);

// Start-up's loading of the fourteen pictures from the run folder, the files in the page cache:
// Allegro's own reader against ours.
void BM_LoadImages(benchmark::State &state, BITMAP *(*reader)(const char *, RGB *))
{
    for (auto _ : state)
        for (const ImageAsset &a : imageassets)
            destroy_bitmap(reader(a.path, nullptr));
}
BENCHMARK_CAPTURE(BM_LoadImages, allegro, load_bmp)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadImages, ours, LoadBmpFast)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    StartBenchScene();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
