// The real program on a bad machine or with bad files: it names what is wrong and stops, or it
// runs on without what it lacks.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/assets.h"
#include "tests/e2e/e2e_support.h"
#include "tests/robust/robust_support.h"
#include "tests/support/files.h"
#include "tests/support/headless.h"

namespace
{

constexpr double STARTSECONDS = 30; // ample even for a sanitizer build on a busy machine
constexpr double QUITSECONDS = 5;   // from Esc to the end of the process

// Away from the video picture, the player bar and the taskbar slot.
const int corners[][2] = {{8, 8}, {1015, 8}, {8, 700}, {1015, 700}};

// The ways an image file can be spoilt; the fourteen images take them in turn.
enum Spoil { MISSING, EMPTY, TRUNCATED, NOTABMP, WRONGSIZE, PALETTED, RUNLENGTH, SPOILCOUNT };
const char *const spoilnames[SPOILCOUNT] = {"missing",    "empty",       "truncated", "not a BMP",
                                            "wrong size", "256 colours", "RLE8"};

constexpr int BMPBITS = 28;        // where a BMP header keeps the bits per pixel, 16 bits
constexpr int BMPCOMPRESSION = 30; // and how the pixels are coded, 32 bits; both little-endian
constexpr char RLE8 = 1;           // 8 bits a pixel in runs

// The header turned to say 8 bits per pixel, one palette entry each: of the right size, but
// not a picture of the colours the game draws with.
std::string Paletted(std::string bytes)
{
    bytes[BMPBITS] = 8;
    bytes[BMPBITS + 1] = 0;
    return bytes;
}

void SpoilImage(const std::string &run, int image, Spoil how)
{
    const std::string path = run + "/" + imageassets[image].path;
    const std::string bytes = ReadBytes(path);
    switch (how) {
    case MISSING:
        std::remove(path.c_str());
        break;
    case EMPTY:
        WriteBytes(path, "");
        break;
    case TRUNCATED:
        WriteBytes(path, bytes.substr(0, bytes.size() / 2));
        break;
    case NOTABMP:
        WriteBytes(path, ReadBytes(run + "/sound/explode.wav"));
        break;
    case WRONGSIZE: {
        // A whole, valid picture, just not of this one's size: the desktop, or for the
        // desktop itself the cursor.
        const int other = image == 0 ? 3 : 0;
        WriteBytes(path, ReadBytes(run + "/" + imageassets[other].path));
        break;
    }
    case PALETTED:
        WriteBytes(path, Paletted(bytes));
        break;
    case RUNLENGTH: {
        // Of the right size and in the coding that Allegro's own reader overruns its bitmap
        // with, the pixels read as runs.
        std::string runs = Paletted(bytes);
        runs[BMPCOMPRESSION] = RLE8;
        WriteBytes(path, runs);
        break;
    }
    default:
        break;
    }
}

// Waits for the game's window and then for `picture` on `display`; true when it showed and the
// game is still running.
bool RunsOn(Game &game, const VirtualDisplay &x, bool (*picture)(BITMAP *))
{
    if (!WaitForGameWindow(game, x.name(), STARTSECONDS)) return false;
    BITMAP *shot = WaitForPicture(x.name(), STARTSECONDS, picture);
    if (!shot) return false;
    destroy_bitmap(shot);
    return game.Running();
}

// Esc ends a run that went on without what it lacked, cleanly.
void ExpectQuitsOnEsc(Game &game, const VirtualDisplay &x)
{
    Xdo(x.name(), "key Escape");
    EXPECT_EQ(game.WaitExit(QUITSECONDS), 0) << game.Output();
    EXPECT_EQ(SanitizerReport(game.Output()), "");
}

class BadImage : public ::testing::TestWithParam<int>
{
};

} // namespace

// One spoilt image per run: the game stops before the first frame with a message that names
// the file, an ordinary failure exit, and nothing for a sanitizer or leak checker to report.
TEST_P(BadImage, IsNamedAndTheGameStops)
{
    const int image = GetParam();
    const Spoil how = static_cast<Spoil>(image % SPOILCOUNT);
    SCOPED_TRACE(std::string(imageassets[image].path) + ", " + spoilnames[how]);
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    ScratchRunDir run;
    SpoilImage(run.path(), image, how);

    Game game(run.path(), {"DISPLAY=" + x.name()});
    const int code = game.WaitExit(STARTSECONDS);
    const std::string out = game.Output();
    EXPECT_GT(code, 0) << "0 is success, negative a hang or a signal\n" << out;
    EXPECT_NE(out.find(std::string("quibberzap: ")), std::string::npos) << out;
    EXPECT_NE(out.find(imageassets[image].path), std::string::npos) << out;
    EXPECT_EQ(SanitizerReport(out), "");
}

// Named after the file and the spoiling, e.g. imwnd_truncated.
std::string ImageCaseName(const ::testing::TestParamInfo<int> &info)
{
    std::string name = imageassets[info.param].path;
    name = name.substr(name.find('/') + 1);
    name = name.substr(0, name.find('.')) + "_" + spoilnames[info.param % SPOILCOUNT];
    for (char &c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EachOfTheFourteen, BadImage, ::testing::Range(0, IMAGECOUNT),
                         ImageCaseName);

// No display at all, or one that nothing answers: one line that names the mode and the display.
TEST(BadMachine, WithoutADisplayItSaysSoAndFails)
{
    const struct {
        const char *env, *said;
    } cases[] = {
        {"DISPLAY=", "DISPLAY is not set"},
        // X display numbers run to the thousands; nothing listens this high.
        {"DISPLAY=:31999", "cannot open the X display \":31999\""},
    };
    for (const auto &c : cases) {
        Game game(RunDir(), {c.env});
        const int code = game.WaitExit(STARTSECONDS);
        EXPECT_GT(code, 0) << game.Output();
        EXPECT_NE(game.Output().find("1024x768"), std::string::npos) << game.Output();
        EXPECT_NE(game.Output().find(c.said), std::string::npos) << game.Output();
        EXPECT_EQ(SanitizerReport(game.Output()), "");
    }
}

// The machine's own sound is beside the point: a made-up driver guarantees there is none.
TEST(BadMachine, WithoutASoundDeviceItRunsSilently)
{
    StartAllegroOnly();
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    ScratchRunDir run;
    Game game(run.path(),
              {"DISPLAY=" + x.name(), "ALSOFT_CONF=" + SoundConfig(run.path(), "nosuchdevice")});
    // The title card follows the opening card's five seconds: the game has run on since.
    ASSERT_TRUE(RunsOn(game, x, TitleCard)) << game.Output();
    EXPECT_EQ(game.Output().find("FMOD error"), std::string::npos) << game.Output();
    ExpectQuitsOnEsc(game, x);
}

// Sounds that start at once: the intro music cut short and the first narration clip holding
// a WAV; and one the race needs, missing. The output is real, only it goes nowhere.
TEST(BadMachine, SpoiltSoundsAreSilentAndTheGameRunsOn)
{
    StartAllegroOnly();
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    ScratchRunDir run;
    const std::string sound = run.path() + "/sound/";
    const std::string intro = ReadBytes(sound + "intro.xm");
    WriteBytes(sound + "intro.xm", intro.substr(0, intro.size() / 2));
    WriteBytes(sound + "speech1.ogg", ReadBytes(sound + "send.wav"));
    std::remove((sound + "shot.wav").c_str());

    Game game(run.path(),
              {"DISPLAY=" + x.name(), "ALSOFT_CONF=" + SoundConfig(run.path(), "null")});
    ASSERT_TRUE(RunsOn(game, x, TitleCard)) << game.Output();
    ExpectQuitsOnEsc(game, x);
}

// While another program holds the keyboard the library cannot go full screen; the game then
// opens a window of its own size, titled with its name, and draws the desktop in it.
TEST(BadMachine, FullScreenRefusedGivesAWindow)
{
    StartAllegroOnly();
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    KeyboardGrab grab(x.name());
    ASSERT_TRUE(grab.ok());
    Game game(RunDir(), {"DISPLAY=" + x.name()});
    // Once its first frame is drawn, the game has settled for the window it has.
    ASSERT_TRUE(RunsOn(game, x, OpeningCard)) << game.Output();
    grab.Release(); // so that Esc reaches the game

    const WindowState w = NamedWindow(x.name(), "QUIBBERZAP");
    EXPECT_TRUE(w.found);
    EXPECT_TRUE(w.viewable);
    EXPECT_EQ(w.w, 1024);
    EXPECT_EQ(w.h, 768);

    BITMAP *shot = Screenshot(x.name());
    BITMAP *bg = load_bitmap("bmp/bgimg2.bmp", nullptr);
    ASSERT_NE(shot, nullptr);
    ASSERT_NE(bg, nullptr);
    // An ad may have opened by now; it covers one corner at most.
    int matching = 0;
    for (const auto &c : corners)
        matching += PixelAt(shot, c[0], c[1]) == PixelAt(bg, c[0], c[1]);
    EXPECT_GE(matching, 3);
    destroy_bitmap(shot);
    destroy_bitmap(bg);
    ExpectQuitsOnEsc(game, x);
}

// The window's close button ends the game as Esc does: exit code 0, the sound released.
TEST(BadMachine, ClosingTheWindowEndsTheGameAsEscDoes)
{
    StartAllegroOnly();
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    KeyboardGrab grab(x.name());
    ASSERT_TRUE(grab.ok());
    WaveOutput sound;
    Game game(RunDir(), sound.GameEnv(x.name()));
    ASSERT_TRUE(RunsOn(game, x, OpeningCard)) << game.Output();
    ASSERT_TRUE(AskToClose(x.name(), "QUIBBERZAP"));
    EXPECT_EQ(game.WaitExit(QUITSECONDS), 0) << game.Output();
    EXPECT_TRUE(sound.Finished()) << "the sound system was not released";
    EXPECT_EQ(SanitizerReport(game.Output()), "");
}

// The same program with nothing in the way takes the whole screen, and its named window is
// not the one that shows it: the window above really is the fallback.
TEST(BadMachine, WithTheKeyboardFreeItGoesFullScreen)
{
    StartAllegroOnly();
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    Game game(RunDir(), {"DISPLAY=" + x.name()});
    ASSERT_TRUE(RunsOn(game, x, OpeningCard)) << game.Output();
    const WindowState w = NamedWindow(x.name(), "quibberzap");
    EXPECT_FALSE(w.found && w.viewable && w.w == 1024 && w.h == 768);
    ExpectQuitsOnEsc(game, x);
}
