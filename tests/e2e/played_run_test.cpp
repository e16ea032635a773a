// A whole run of the real program played with the keyboard, checked on screen and in its sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/heard.h"
#include "tests/support/headless.h"

namespace
{

Picture Load(const std::string &name)
{
    return Picture(load_bitmap((RunDir() + "/bmp/" + name).c_str(), nullptr), destroy_bitmap);
}

// ---- Pictures --------------------------------------------------------------------------------

const int videox0 = 110, videoy0 = 251, videox1 = 589, videoy1 = 610;
// The cursor may lie over anything; a comparison forgives this many pixels for it.
const int cursorpixels = 12 * 19;
const Rgb white{255, 255, 255};

struct Rect {
    int x0, y0, x1, y1; // corners included
    bool Holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// Pixels of `img` placed with its corner at (sx, sy) that the screen shows otherwise; the parts
// off the screen and inside `skip` (screen coordinates) are not compared.
int Mismatches(BITMAP *shot, int sx, int sy, BITMAP *img, const std::vector<Rect> &skip = {})
{
    int bad = 0;
    for (int y = 0; y < img->h && sy + y < shot->h; y++)
        for (int x = 0; x < img->w && sx + x < shot->w; x++) {
            bool skipped = false;
            for (const Rect &r : skip)
                skipped = skipped || r.Holds(sx + x, sy + y);
            bad += !skipped && !(PixelAt(shot, sx + x, sy + y) == PixelAt(img, x, y));
        }
    return bad;
}

// The chat window at (470, 171) apart from its conversation and its entry field.
bool ChatWindow(BITMAP *shot, BITMAP *imwnd)
{
    const std::vector<Rect> text = {{486, 270, 486 + 44 * 8 - 1, 313},
                                    {486, 531, 486 + 32 * 8 - 1, 538}};
    return Mismatches(shot, 470, 171, imwnd, text) <= cursorpixels;
}

// The cursor, drawn with its mask colour left out, within 4 px of (29, 753).
bool CursorOnStartButton(BITMAP *shot, BITMAP *cursor)
{
    for (int cy = 749; cy <= 757; cy++)
        for (int cx = 25; cx <= 33; cx++) {
            bool here = true;
            for (int y = 0; y < cursor->h && here; y++)
                for (int x = 0; x < cursor->w && here; x++) {
                    const Rgb c = PixelAt(cursor, x, y);
                    here = c == Rgb{255, 0, 255} || cy + y >= shot->h ||
                           PixelAt(shot, cx + x, cy + y) == c;
                }
            if (here) return true;
        }
    return false;
}

// An ad window of either picture anywhere it can open, the cursor forgiven.
bool AdShown(BITMAP *shot, BITMAP *ad1, BITMAP *ad2)
{
    // Points that are on the screen wherever the ad opens; at most one may be under the cursor.
    const int probes[][2] = {{0, 0},     {60, 40},  {120, 80},  {200, 30},
                             {300, 150}, {30, 200}, {150, 180}, {250, 110}};
    for (BITMAP *ad : {ad1, ad2})
        for (int wy = 0; wy <= 546; wy++)
            for (int wx = 0; wx <= 714; wx++) {
                int misses = 0;
                for (const auto &p : probes)
                    if (!(PixelAt(shot, wx + p[0], wy + p[1]) == PixelAt(ad, p[0], p[1])) &&
                        ++misses > 1)
                        break;
                if (misses <= 1 && Mismatches(shot, wx, wy, ad) <= cursorpixels) return true;
            }
    return false;
}

// ---- Watching the run ------------------------------------------------------------------------

// Screenshots of the running game. Every readable clock narrows down the moment at which the
// video clock stood at 0:00, so that the moments of the run can be told in video time.
class Watch
{
  public:
    explicit Watch(const std::string &display) : display(display) {}

    // The screen now; also written to `savepng` when one is named.
    Picture Take(const std::string &savepng = "")
    {
        const double before = Now();
        Picture shot(Screenshot(display, savepng), destroy_bitmap);
        const double after = Now();
        if (!shot) return shot;
        const int c = ClockReading(shot.get(), bg.get());
        // At 2:10 the clock stops, so that reading says nothing about when 0:00 was.
        if (c >= 0 && c < 130) {
            zerolo = std::max(zerolo, before - c - 1);
            zerohi = std::min(zerohi, after - c);
        }
        lastclock = c;
        LookForAd(shot.get());
        return shot;
    }

    // Screenshots until one satisfies `wanted`, for up to `seconds`; null if none does.
    Picture WaitFor(double seconds, const std::function<bool(BITMAP *)> &wanted,
                    const std::string &savepng = "")
    {
        const double until = Now() + seconds;
        while (Now() < until) {
            Picture shot = Take(savepng);
            if (shot && wanted(shot.get())) return shot;
            Sleep(0.05);
        }
        return Picture(nullptr, destroy_bitmap);
    }

    // Video time now, in seconds since the clock read 0:00.
    double VideoTime() const { return Now() - (zerolo + zerohi) / 2; }
    bool ClockKnown() const { return zerohi - zerolo < 1.5; }

    // Waits until the video clock reaches `t`, looking in now and then to keep the clock known
    // and to see any ad that opens meanwhile.
    void SleepUntil(double t)
    {
        while (VideoTime() < t) {
            Sleep(std::min(1.0, std::max(0.0, t - VideoTime())));
            Take();
        }
    }

    int lastclock = -1; // reading of the latest screenshot, -1 if unreadable
    int adsseen = 0;    // screenshots with an ad open and shown
    int adsunseen = 0;  // screenshots with the ad's taskbar button but no ad window

  private:
    // The ad's button fills the taskbar slot exactly while an ad is open.
    void LookForAd(BITMAP *shot)
    {
        if (Mismatches(shot, 679, 742, adbar.get()) != 0) return;
        if (AdShown(shot, ad1.get(), ad2.get()))
            adsseen++;
        else
            adsunseen++;
    }

    std::string display;
    Picture bg = Load("bgimg2.bmp"), adbar = Load("ad.bmp");
    Picture ad1 = Load("adwindow1.bmp"), ad2 = Load("adwindow2.bmp");
    double zerolo = -1e9, zerohi = 1e9; // bounds on the wall time at which the clock read 0:00
};

// Moments of the run in video time, as the screenshots saw them.
struct Moments {
    double spacedown = 0; // Space and Up went down at the title card
    double playseen = 0;  // the play picture was first seen
    double overseen = 0;  // "GAME OVER" was first seen
};

// What was heard. The recording starts when the sound system starts; the intro music and the
// narrator's first clip start with the clock, and every sound stops at 2:10.
void CheckRecording(const std::string &wav, const Moments &m)
{
    const std::vector<float> mix = ReadMono(wav);
    ASSERT_GT(mix.size(), size_t(HEARDRATE * 130)) << "no recording of the run";
    const auto loud = [](float v) { return std::fabs(v) > 1e-4f; };
    const double start =
        double(std::find_if(mix.begin(), mix.end(), loud) - mix.begin()) / HEARDRATE;
    const double stop =
        double(mix.rend() - std::find_if(mix.rbegin(), mix.rend(), loud)) / HEARDRATE;
    const double length = double(mix.size()) / HEARDRATE;
    EXPECT_NEAR(stop - start, 130.0, 1.0) << "sound from " << start << " s to " << stop << " s";
    EXPECT_GE(length - stop, 1.0) << "no quiet stretch after 2:10";

    // Music and the narrator's first words over the opening and title cards.
    EXPECT_GT(Rms(mix, start, start + 10), 0.003);
    const Match words = Find(mix, Opening(ReadMono(RunDir() + "/sound/speech1.ogg"), 1.5),
                             start - 0.5, start + 1.0);
    EXPECT_GT(words.likeness, 0.5) << "the narrator's first clip is not in the recording";
    // The intro music alone between the end of that clip and the start of play, at the music's
    // volume of 0.1. A stereo track reaches the two output channels as it is, where a mono sound
    // such as the narrator is panned to the middle at a lower level, so this gain is absolute.
    const double intro = 8.2;
    const Match music = Find(mix, RenderModule(RunDir() + "/sound/intro.xm", intro, 1.5),
                             start + intro - 0.3, start + intro + 0.3);
    EXPECT_GT(music.likeness, 0.5) << "the intro music is not in the recording";
    EXPECT_NEAR(music.gain, 0.1, 0.02);
    // Something to hear in every stretch of play, through crashes and restarts.
    for (double t = 10; t + 5 <= 130; t += 5)
        EXPECT_GT(Rms(mix, start + t, start + t + 5), 0.001)
            << "silence from " << t << " s of video";

    // The crash's explosion, 95 ticks after play began, mixed in at the effects' volume of 0.3
    // where the narrator speaks at full volume. The crash line that starts with it makes it
    // only partly alike; something merely similar would not come at that volume.
    const double playfrom = std::max(10.0, m.spacedown), crash = 95.0 / 30;
    const Match bang = Find(mix, Opening(ReadMono(RunDir() + "/sound/explode.wav"), 0.5),
                            start + playfrom + crash - 1, start + m.playseen + crash + 1);
    EXPECT_GT(bang.likeness, 0.3) << "no explosion in the recording";
    EXPECT_NEAR(bang.gain / words.gain, 0.3, 0.1);
    EXPECT_GE(bang.at - start, playfrom + crash - 0.3);
    EXPECT_LE(bang.at - start, m.playseen + crash + 0.3);
    // "GAME OVER" waits four seconds after the bang.
    EXPECT_GT(m.overseen - (bang.at - start), 3.3);
    std::printf("sound %.2f-%.2f of %.2f s; first words at %.2f (%.2f, gain %.2f); intro music "
                "at %.2f (%.2f, gain %.2f); bang at %.2f of video (%.2f, gain %.2f); play began "
                "%.2f-%.2f\n",
                start, stop, length, words.at - start, words.likeness, words.gain, music.at - start,
                music.likeness, music.gain, bang.at - start, bang.likeness, bang.gain, playfrom,
                m.playseen);
}

} // namespace

TEST(PlayedRun, FromTheOpeningCardToTheStartMenuWithSound)
{
    StartAllegroOnly();
    Picture player = Load("player.bmp"), imwnd = Load("imwnd.bmp"), cursor = Load("cursor.bmp");
    Picture menu = Load("startmenu.bmp"), menuselected = Load("startmenuselected.bmp");
    ASSERT_TRUE(player && imwnd && cursor && menu && menuselected);

    WaveOutput rec("played_run.wav"); // a failed run leaves its recording beside the game
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    Watch watch(x.name());
    Moments moments;
    Game game(RunDir(), rec.GameEnv(x.name()));

    // The opening card: "quorvanta presents" in white on (5, 5, 5) for the first five seconds.
    // An ad that opens at once may hide the text for all of them.
    bool openingseen = false, textseen = false, textcovered = false;
    Picture title = watch.WaitFor(40, [&](BITMAP *shot) {
        if (OpeningCard(shot)) {
            openingseen = true;
            EXPECT_LE(watch.lastclock, 4);
            if (TextShown(shot, 290, 431, "quorvanta presents", white))
                textseen = true;
            else
                textcovered = textcovered || watch.adsseen > 0;
        }
        return TitleCard(shot);
    });
    EXPECT_TRUE(openingseen);
    EXPECT_TRUE(textseen || textcovered);
    ASSERT_TRUE(title) << "no title card\n" << game.Output();
    EXPECT_TRUE(watch.lastclock < 0 || watch.lastclock >= 5) << watch.lastclock;
    title.reset();

    // Space, held from the title card, is taken from 0:10; Up, held as well, takes the craft to
    // the top, where the first column's top obstacle meets it some three seconds later.
    moments.spacedown = watch.VideoTime();
    Xdo(x.name(), "keydown Up keydown space");
    Picture play = watch.WaitFor(15, Playing);
    Xdo(x.name(), "keyup space");
    ASSERT_TRUE(play) << "Space did not start the game";
    moments.playseen = watch.VideoTime();
    ASSERT_TRUE(watch.ClockKnown());
    play.reset();

    // The crash: the craft spins at the top and "GAME OVER" blinks in red from about four
    // seconds after it.
    Picture over = watch.WaitFor(30, GameOver);
    Xdo(x.name(), "keyup Up");
    ASSERT_TRUE(over) << "no GAME OVER";
    moments.overseen = watch.VideoTime();
    EXPECT_FALSE(CraftAtStart(over.get(), player.get()));
    over.reset();

    // Space held after the crash picture's five seconds brings the craft back to the start.
    // Restarting at 1:21 keeps it racing while the chat window opens at 1:25: the pattern's
    // first obstacle on its row comes nine seconds after a restart.
    watch.SleepUntil(81);
    Xdo(x.name(), "keydown space");
    Picture back = watch.WaitFor(10, [&](BITMAP *shot) {
        return Playing(shot) && CraftAtStart(shot, player.get()) &&
               !TextShown(shot, 290, 446, "press space to restart", {255, 0, 0});
    });
    Xdo(x.name(), "keyup space");
    ASSERT_TRUE(back) << "Space did not restart the game";
    back.reset();

    // The chat window opens when the clock reaches 1:25, over whatever is there.
    Picture chat = watch.WaitFor(15, [&](BITMAP *shot) {
        const bool open = ChatWindow(shot, imwnd.get());
        if (!open) {
            EXPECT_LE(watch.lastclock, 85);
        }
        return open;
    });
    ASSERT_TRUE(chat) << "no chat window";
    EXPECT_TRUE(watch.lastclock < 0 || (watch.lastclock >= 85 && watch.lastclock <= 86))
        << watch.lastclock;
    EXPECT_TRUE(TextShown(chat.get(), 486, 270, "Yarv: Hai r u busy?", {255, 0, 0}));
    chat.reset();

    // A picture of the craft racing, unhurt, while the conversation goes on, for the record.
    watch.SleepUntil(88.3);
    Picture shown = watch.WaitFor(
        3,
        [&](BITMAP *shot) {
            return ChatWindow(shot, imwnd.get()) && Playing(shot) &&
                   CraftAtStart(shot, player.get());
        },
        RunDir() + "/screenshot-play.png");
    EXPECT_TRUE(shown) << "no picture of the race beside the chat";
    shown.reset();

    // Down and Right held take the craft away from where it started.
    Xdo(x.name(), "keydown Down keydown Right");
    Picture moved = watch.WaitFor(
        3, [&](BITMAP *shot) { return Playing(shot) && !CraftAtStart(shot, player.get()); });
    Xdo(x.name(), "keyup Down keyup Right");
    EXPECT_TRUE(moved) << "Down and Right did not steer the craft";
    moved.reset();

    // At 2:10 the cursor travels to the start button, the start menu opens for 30 frames, first
    // plain and then with its entry selected, and the program ends.
    watch.SleepUntil(128);
    bool menuseen = false;
    while (game.Running() && !menuseen && watch.VideoTime() < 160) {
        Picture shot = watch.Take();
        if (!shot) continue;
        const int plain = Mismatches(shot.get(), 0, 335, menu.get());
        const int selected = Mismatches(shot.get(), 0, 335, menuselected.get());
        if (std::min(plain, selected) > cursorpixels) continue;
        menuseen = true;
        EXPECT_EQ(watch.lastclock, 130);
        EXPECT_TRUE(CursorOnStartButton(shot.get(), cursor.get()));
    }
    EXPECT_TRUE(menuseen) << "no start menu";
    EXPECT_EQ(game.WaitExit(30), 0) << game.Output();
    // Counted from the clock's start, which follows the loading: 2:10 of video, the cursor's
    // last travel (up to about seven seconds) and 30 menu frames.
    const double ended = watch.VideoTime();
    EXPECT_GE(ended, 131.0);
    EXPECT_LE(ended, 139.0);
    // The same counted from the launch, which adds only the start-up.
    EXPECT_GE(game.SecondsSinceStart(), 131.0);
    EXPECT_LE(game.SecondsSinceStart(), 139.0);
    EXPECT_EQ(watch.adsunseen, 0) << "the ad's taskbar button without its window";
    std::printf("ended at %.2f s of video, %.2f s after launch; an ad in %d screenshots\n", ended,
                game.SecondsSinceStart(), watch.adsseen);

    CheckRecording(rec.wav(), moments);
}
