// Running the real game under a virtual X display: launch, keys, screenshots, exit codes.
#pragma once

#include <allegro.h>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/display.h"
#include "tests/support/headless.h"

// The game started from a run folder, with extra environment settings ("NAME=value"; a bare
// "NAME=" removes the variable). Its standard output and error are captured to files. `argv`
// is the command: the game in the run folder, an installed launcher, or a loader that starts it.
class Game
{
  public:
    Game(const std::string &rundir, const std::vector<std::string> &env,
         const std::vector<std::string> &argv = {"./quibberzap"});
    ~Game();
    // Waits up to `seconds` for the game to end; its exit code, or -1000 on timeout (the
    // game is then killed).
    int WaitExit(double seconds);
    bool Running();
    std::string Output() const; // standard output and error so far
    double SecondsSinceStart() const;
    int Pid() const { return pid; }

  private:
    int pid = -1;        // negative once the game has been reaped
    int exitstatus = 0;  // waitpid's status of the ended game
    std::string outpath; // where its output goes
    double started = 0;  // Now() at launch
};

// A scratch folder with an OpenAL Soft configuration that sends the game's mixed output to a
// WAV file in real time instead of to a sound card.
class WaveOutput
{
  public:
    // `keepas`: where a failed test leaves the recording for a listen, in the run folder.
    explicit WaveOutput(const std::string &keepas = "");
    ~WaveOutput();
    std::string conf() const { return dir + "/alsoft.conf"; }
    // The game's environment for `display` and this recording: ALSOFT_DRIVERS is removed, since
    // it would override the configuration's choice of output.
    std::vector<std::string> GameEnv(const std::string &display) const
    {
        return {"DISPLAY=" + display, "ALSOFT_CONF=" + conf(), "ALSOFT_DRIVERS="};
    }
    std::string wav() const { return dir + "/out.wav"; }
    // OpenAL Soft fills in the RIFF header's length only when the device is closed, which only
    // the sound system's release does.
    bool Finished() const;

  private:
    std::string dir, keep;
};

// The current picture of a display, loaded as a 32-bit memory bitmap (Allegro must be
// running, SYSTEM_NONE is enough). nullptr when the screenshot fails.
BITMAP *Screenshot(const std::string &display, const std::string &savepng = "");

// Screenshots until one satisfies `wanted` or `seconds` have passed; the matching shot (the
// caller destroys it) or nullptr. Polling rather than sleeping, because ads may hide the
// picture for a while and a loaded machine shifts every moment a little.
BITMAP *WaitForPicture(const std::string &display, double seconds,
                       const std::function<bool(BITMAP *)> &wanted);

// What the video area shows, told from a screenshot: the opening card, the title card, the
// mini-game in play, and "GAME OVER" over it after a crash.
bool OpeningCard(BITMAP *shot);
bool TitleCard(BITMAP *shot);
bool Playing(BITMAP *shot);
bool GameOver(BITMAP *shot);
// Letters in the caption band's room at the foot of the video picture: nothing else draws white
// there while the cards show.
bool CaptionShown(BITMAP *shot);

// The player bar's clock in seconds, read by drawing every reading from 0:00 to 2:10 over the
// background `bg` as the game does and finding the one on the screen; -1 when none matches (the
// cursor or an ad over it).
int ClockReading(BITMAP *shot, BITMAP *bg);

// The craft (the picture `player`) unturned at its starting place, (0, 171) in the video.
bool CraftAtStart(BITMAP *shot, BITMAP *player);

// True when every pixel of `text` in the built-in font, drawn at (x, y), shows in colour `c`.
bool TextShown(BITMAP *shot, int x, int y, const char *text, Rgb c);

// Pixels of colour `c` in a rectangle (corners included), and in the video area.
int CountColour(BITMAP *shot, int x0, int y0, int x1, int y1, Rgb c);
int InVideo(BITMAP *shot, Rgb c);

// xdotool on a display: "key Escape", "keydown Right", "keyup space", ...
void Xdo(const std::string &display, const std::string &args);

// Seconds on a monotonic clock.
double Now();

// Sleeps for a fraction of a second.
void Sleep(double seconds);

// The real game's run folder, and a fresh copy of it in a temporary folder for tests that
// spoil files (removed in the destructor).
std::string RunDir();
class ScratchRunDir
{
  public:
    ScratchRunDir();
    ~ScratchRunDir();
    const std::string &path() const { return dir; }

  private:
    std::string dir;
};

// A run folder at `rundir` with the binary, images and sounds of the real one.
void CopyRunDir(const std::string &rundir);
