// Running the real game under a virtual X display: launch, keys, screenshots, exit codes.
#include "tests/e2e/e2e_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "base/layout.h"
#include "scene/captions.h"
#include "tests/support/files.h"

// Seconds on the monotonic clock, so the deadlines below are unaffected by changes to the wall
// clock.
double Now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

void Sleep(double seconds)
{
    // Splits the seconds into whole seconds and nanoseconds, e.g. 0.01 becomes {0, 10000000}.
    timespec t{static_cast<time_t>(seconds), static_cast<long>((seconds - (time_t)seconds) * 1e9)};
    // On EINTR nanosleep writes the time still left into t, so the loop sleeps only for the
    // remainder.
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

std::string RunDir()
{
    return QZ_RUNDIR;
}

// The first argv entry is the path given to execv, and it is resolved after the chdir into rundir.
Game::Game(const std::string &rundir, const std::vector<std::string> &env,
           const std::vector<std::string> &argv)
{
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    // The child's stdout and stderr both go to this temporary file, which Output reads back and
    // the destructor removes.
    char tmpl[] = "/tmp/qzoutXXXXXX";
    const int fd = mkstemp(tmpl);
    outpath = tmpl;
    started = Now();
    pid = fork();
    if (pid == 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        for (const std::string &e : env) {
            const size_t eq = e.find('=');
            const std::string name = e.substr(0, eq), value = e.substr(eq + 1);
            // An entry with nothing after '=' removes the variable, e.g. "ALSOFT_DRIVERS=" clears
            // it for the child.
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        // Exit codes 126 and 127 tell a failed chdir from a failed exec in WaitExit's result.
        if (chdir(rundir.c_str()) != 0) _exit(126);
        execv(args[0], args.data());
        _exit(127);
    }
    // The parent drops its descriptor; the child writes through its own copies.
    close(fd);
}

Game::~Game()
{
    // Running reaps a child that has already ended, so only a live one is killed.
    if (pid > 0 && Running()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    std::remove(outpath.c_str());
}

// A non-blocking wait; once the child has ended, its status is kept and pid is negated, so later
// calls return false without waiting again.
bool Game::Running()
{
    if (pid <= 0) return false;
    int status;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) {
        exitstatus = status;
        pid = -pid; // remember it ended
        return false;
    }
    return true;
}

// Polls every 10 ms until the deadline; on timeout it kills the child and returns -1000.
int Game::WaitExit(double seconds)
{
    const double until = Now() + seconds;
    while (Running()) {
        if (Now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = -pid;
            return -1000;
        }
        Sleep(0.01);
    }
    // The cast turns codes above 127 into negatives (255 becomes -1); death by a signal gives
    // -2000 minus its number, e.g. -2011 for SIGSEGV.
    if (WIFEXITED(exitstatus)) return static_cast<signed char>(WEXITSTATUS(exitstatus));
    return -2000 - WTERMSIG(exitstatus);
}

std::string Game::Output() const
{
    std::ifstream f(outpath);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

double Game::SecondsSinceStart() const
{
    return Now() - started;
}

// Grabs the whole X root window with ImageMagick's import and can also convert it to a PNG. The
// caller owns the returned bitmap, which is null if the command fails; both temporary files are
// removed either way.
BITMAP *Screenshot(const std::string &display, const std::string &savepng)
{
    char tmpl[] = "/tmp/qzshotXXXXXX";
    const int fd = mkstemp(tmpl);
    close(fd);
    const std::string bmp = std::string(tmpl) + ".bmp";
    // BMP3: the plain 24-bit layout that the library reads.
    std::string cmd = "DISPLAY=" + display + " import -window root -depth 8 BMP3:" + bmp;
    if (!savepng.empty()) cmd += " && convert " + bmp + " " + savepng;
    BITMAP *b = nullptr;
    if (std::system((cmd + " 2>/dev/null").c_str()) == 0) b = load_bitmap(bmp.c_str(), nullptr);
    std::remove(tmpl);
    std::remove(bmp.c_str());
    return b;
}

// Both corners are inclusive: (0,0)-(1,1) checks four pixels.
int CountColour(BITMAP *shot, int x0, int y0, int x1, int y1, Rgb c)
{
    int n = 0;
    for (int y = y0; y <= y1; y++)
        for (int x = x0; x <= x1; x++)
            n += PixelAt(shot, x, y) == c;
    return n;
}

namespace
{

// The video area on the screen, corners included.
const int videox0 = 110, videoy0 = 251, videox1 = 589, videoy1 = 610;
// Enough of the video area in one colour to tell the picture even with an ad over most of it.
const int mostofvideo = 20000;

} // namespace

// The area is 480 by 360, 172800 pixels, so mostofvideo needs about an eighth of it.
int InVideo(BITMAP *shot, Rgb c)
{
    return CountColour(shot, videox0, videoy0, videox1, videoy1, c);
}

// Only the glyphs are compared: the game draws its texts with a transparent background.
bool TextShown(BITMAP *shot, int x, int y, const char *text, Rgb c)
{
    // Draws the text white on black; every non-black pixel of that drawing must have colour c in
    // the shot, and the first mismatch ends the check.
    BITMAP *glyphs = create_bitmap(text_length(font, text), text_height(font));
    clear_to_color(glyphs, makecol(0, 0, 0));
    textout_ex(glyphs, font, text, 0, 0, makecol(255, 255, 255), -1);
    bool shown = true;
    for (int gy = 0; gy < glyphs->h && shown; gy++)
        for (int gx = 0; gx < glyphs->w && shown; gx++)
            if (getpixel(glyphs, gx, gy) != makecol(0, 0, 0))
                shown = PixelAt(shot, x + gx, y + gy) == c;
    destroy_bitmap(glyphs);
    return shown;
}

// Polls about every 0.1 s plus the capture time; the first matching shot is returned for the
// caller to destroy, or null when time runs out.
BITMAP *WaitForPicture(const std::string &display, double seconds,
                       const std::function<bool(BITMAP *)> &wanted)
{
    const double until = Now() + seconds;
    while (Now() < until) {
        BITMAP *shot = Screenshot(display);
        if (shot && wanted(shot)) return shot;
        if (shot) destroy_bitmap(shot);
        Sleep(0.1);
    }
    return nullptr;
}

bool OpeningCard(BITMAP *shot)
{
    return InVideo(shot, {5, 5, 5}) > mostofvideo;
}

bool TitleCard(BITMAP *shot)
{
    return InVideo(shot, {255, 5, 5}) > mostofvideo &&
           TextShown(shot, 290, 431, "QUIBBERZAP", {255, 255, 255});
}

bool CaptionShown(BITMAP *shot)
{
    return CountColour(shot, xmargin, ymargin + height - CAPTIONMAXHEIGHT, xmargin + width - 1,
                       ymargin + height - 1, {255, 255, 255}) > 0;
}

bool Playing(BITMAP *shot)
{
    return InVideo(shot, {100, 100, 100}) > mostofvideo;
}

bool GameOver(BITMAP *shot)
{
    return Playing(shot) && TextShown(shot, 290, 416, "GAME OVER", {255, 0, 0});
}

// Draws every reading from 0:00 to 2:10 in black over the background's cell and returns the first
// second whose drawing matches the shot, e.g. 70 for "1:10/2:10", or -1.
int ClockReading(BITMAP *shot, BITMAP *bg)
{
    const int x = 517, y = 619, w = 72, h = 8;
    BITMAP *cell = create_bitmap(w, h);
    int found = -1;
    for (int s = 0; s <= 130 && found < 0; s++) {
        blit(bg, cell, x, y, 0, 0, w, h);
        textprintf_ex(cell, font, 0, 0, makecol(0, 0, 0), -1, "%d:%02d/2:10", s / 60, s % 60);
        if (SameArea(cell, 0, 0, shot, x, y, w, h)) found = s;
    }
    destroy_bitmap(cell);
    return found;
}

// Magenta pixels, Allegro's mask colour, are skipped; every other pixel of the craft must sit
// unchanged at the video's left edge at row 422.
bool CraftAtStart(BITMAP *shot, BITMAP *player)
{
    for (int y = 0; y < player->h; y++)
        for (int x = 0; x < player->w; x++) {
            const Rgb c = PixelAt(player, x, y);
            if (!(c == Rgb{255, 0, 255}) && !(PixelAt(shot, videox0 + x, 422 + y) == c))
                return false;
        }
    return true;
}

// Its output and exit status are discarded.
void Xdo(const std::string &display, const std::string &args)
{
    std::system(("DISPLAY=" + display + " xdotool " + args + " 2>/dev/null").c_str());
}

void CopyRunDir(const std::string &rundir)
{
    const std::string src = RunDir();
    std::system(("mkdir -p " + rundir + " && cp -r " + src + "/bmp " + src + "/sound " + src +
                 "/quibberzap " + rundir)
                    .c_str());
}

// A fresh temporary folder holding a copy of the run folder, deleted with everything in it by the
// destructor.
ScratchRunDir::ScratchRunDir()
{
    char tmpl[] = "/tmp/qzrunXXXXXX";
    dir = mkdtemp(tmpl);
    CopyRunDir(dir);
}

ScratchRunDir::~ScratchRunDir()
{
    std::system(("rm -rf " + dir).c_str());
}

// Writes a sound config for OpenAL Soft's wave output into a fresh folder; if the test failed, the
// destructor copies the WAV into the run folder under keep.
WaveOutput::WaveOutput(const std::string &keepas) : keep(keepas)
{
    char tmpl[] = "/tmp/qzwavXXXXXX";
    dir = mkdtemp(tmpl);
    SoundConfig(dir, "wave", wav());
}

WaveOutput::~WaveOutput()
{
    if (!keep.empty() && ::testing::Test::HasFailure())
        std::system(("cp " + wav() + " " + RunDir() + "/" + keep).c_str());
    std::system(("rm -rf " + dir).c_str());
}

// The RIFF size field in bytes 4 to 7 is read little-endian and must equal the file size minus 8,
// e.g. 36 for a 44-byte file; a file under 12 bytes counts as unfinished.
bool WaveOutput::Finished() const
{
    const std::string bytes = ReadBytes(wav());
    const unsigned char *b = reinterpret_cast<const unsigned char *>(bytes.data());
    if (bytes.size() < 12) return false;
    const uint32_t riff = b[4] | b[5] << 8 | b[6] << 16 | uint32_t(b[7]) << 24;
    return riff == bytes.size() - 8;
}
