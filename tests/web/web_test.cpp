// The web game in headless Chromium, served from its zip: the page, a played run, a second run,
// the picture against the desktop game's, a hidden page, a spoilt data file and the sound.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "audio/sound.h"
#include "base/layout.h"
#include "scene/tickframe.h"
#include "tests/e2e/e2e_support.h"
#include "tests/e2e/heard.h"
#include "tests/support/headless.h"
#include "tests/web/web_support.h"

namespace
{

constexpr double LOADSECONDS = 60;  // the page fetching and compiling the game
constexpr double CARDSECONDS = 40;  // the opening card lasts 5 s, the title waits for 0:10
constexpr double CRASHSECONDS = 25; // Up held from the start crashes the craft within seconds
constexpr const char *READY = "\"ready\"", *RUNNING = "\"running\"", *OVER = "\"over\"",
                     *FAILED = "\"failed\"";

class Web : public ::testing::Test
{
  protected:
    void SetUp() override { StartAllegroOnly(); }

    // Opens the served page, with `query` after its address, and waits until it is ready for
    // the player's gesture.
    void Open(Browser &browser, Site &site, const std::string &query = "")
    {
        ASSERT_TRUE(site.ok());
        ASSERT_TRUE(browser.ok());
        ASSERT_EQ(browser.Do("open " + site.url() + query), "ok");
        ASSERT_TRUE(browser.WaitFor(LOADSECONDS, "return document.body.dataset.state", READY))
            << browser.State();
    }
};

std::string Shown(Browser &browser, const char *id)
{
    return browser.Eval(std::string("const e = document.getElementById('") + id +
                        "'); return getComputedStyle(e).display == 'none' ? '' : e.textContent");
}

bool StillOfDesktop(BITMAP *shot)
{
    BITMAP *bg = load_bitmap((RunDir() + "/bmp/bgimg2.bmp").c_str(), nullptr);
    const bool same = bg && SameRect(shot, bg, 0, 0, screenwidth, screenheight);
    if (bg) destroy_bitmap(bg);
    return same;
}

// Whether the page's own handlers kept the browser from acting on each key: records, for the
// keys that follow, whether the default action was prevented.
constexpr const char *WATCHKEYS =
    "window.qzPrevented = {};"
    "window.addEventListener('keydown', (e) => { qzPrevented[e.code] = e.defaultPrevented; });"
    "return true";

// Whether every Web Audio context of the last run has been closed.
constexpr const char *AUDIOCLOSED =
    "return qzAudio.length > 0 && qzAudio.every((ac) => ac.state === 'closed')";

} // namespace

// The still and the prompt; a key starts the run; the cards, play, a crash; Esc ends it with
// the last picture kept and "Play again", which starts a second run; no key scrolls the page.
TEST_F(Web, AKeyStartsTheGameWhichPlaysEndsAndPlaysAgain)
{
    Site site(WebZip());
    Browser browser;
    Open(browser, site);

    EXPECT_EQ(Shown(browser, "prompt"), "\"Click or press a key to play\"");
    BITMAP *still = browser.WaitForCanvas(LOADSECONDS, StillOfDesktop);
    EXPECT_NE(still, nullptr) << "no still of the desktop under the prompt";
    if (still) destroy_bitmap(still);
    ASSERT_EQ(browser.Eval(WATCHKEYS), "true");

    browser.Tap("KeyA");
    EXPECT_EQ(browser.State(), RUNNING);
    BITMAP *card = browser.WaitForCanvas(CARDSECONDS, OpeningCard);
    ASSERT_NE(card, nullptr) << "no opening card";
    destroy_bitmap(card);
    BITMAP *title = browser.WaitForCanvas(CARDSECONDS, TitleCard);
    ASSERT_NE(title, nullptr) << "no title card";
    destroy_bitmap(title);

    // Up, held from before the start, takes the craft to the top, into the first obstacle.
    browser.Key("ArrowUp", true);
    browser.Key("Space", true);
    BITMAP *play = browser.WaitForCanvas(CRASHSECONDS, Playing);
    browser.Key("Space", false);
    ASSERT_NE(play, nullptr) << "Space did not start the game";
    destroy_bitmap(play);
    BITMAP *over = browser.WaitForCanvas(CRASHSECONDS, GameOver);
    browser.Key("ArrowUp", false);
    ASSERT_NE(over, nullptr) << "no GAME OVER after the crash";
    destroy_bitmap(over);
    for (const char *code : {"ArrowUp", "Space"})
        EXPECT_EQ(browser.Eval(std::string("return qzPrevented['") + code + "']"), "true")
            << code << " would scroll the page";

    browser.Tap("Escape");
    ASSERT_TRUE(browser.WaitFor(10, "return document.body.dataset.state", OVER));
    EXPECT_EQ(Shown(browser, "again"), "\"Play again\"");
    BITMAP *last = browser.Canvas();
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(Playing(last)) << "the last picture did not stay";
    destroy_bitmap(last);
    EXPECT_TRUE(browser.WaitFor(10, AUDIOCLOSED, "true")) << "the run left its Web Audio open";

    ASSERT_EQ(browser.Do("click #again"), "ok");
    EXPECT_EQ(browser.State(), RUNNING);
    card = browser.WaitForCanvas(CARDSECONDS, OpeningCard);
    ASSERT_NE(card, nullptr) << "the second run shows no opening card";
    destroy_bitmap(card);
    browser.Tap("Escape");
    EXPECT_TRUE(browser.WaitFor(10, "return document.body.dataset.state", OVER));
    EXPECT_TRUE(browser.WaitFor(10, AUDIOCLOSED, "true"))
        << "the second run left its Web Audio open";
}

// Where nothing moves, the page shows what the desktop game draws: the first frame beside the
// headless game's first frame, all but the video picture and the bar's growing fill.
TEST_F(Web, TheFirstFrameMatchesTheDesktopGamesOutsideWhatMoves)
{
    StartHeadless();
    init_sound();
    DoLogic();
    DrawEverything();

    Site site(WebZip());
    Browser browser;
    Open(browser, site);
    browser.Tap("Space");
    BITMAP *web = browser.WaitForCanvas(CARDSECONDS, OpeningCard);
    ASSERT_NE(web, nullptr) << "no opening card";

    const int videobottom = ymargin + height, videoright = xmargin + width;
    const int fillleft = progresstopleftx + progressbuttonwidth;
    struct Area {
        const char *name;
        int x, y, w, h;
    };
    const Area still[] = {
        {"above the video", 0, 0, screenwidth, ymargin},
        {"left of the video", 0, ymargin, xmargin, height},
        {"right of the video", videoright, ymargin, screenwidth - videoright, height},
        {"the bar's button and knob", 0, videobottom, fillleft, screenheight - videobottom},
        {"the bar's clock and the taskbar", progressbottomrightx + 1, videobottom,
         screenwidth - progressbottomrightx - 1, screenheight - videobottom},
        {"below the bar", 0, progressbottomrighty + 1, screenwidth,
         screenheight - progressbottomrighty - 1},
    };
    for (const Area &a : still)
        EXPECT_TRUE(SameRect(web, screen, a.x, a.y, a.w, a.h)) << a.name;
    if (HasFailure()) SaveForReview(web, "web_first_frame");
    destroy_bitmap(web);
}

// While the page is hidden the game's clock stands still and its sound is silent; back in view
// it goes on from where it stood, with no backlog of ticks, sound and all, and still takes keys.
TEST_F(Web, AHiddenPageStopsTheClockAndTheSoundWhichGoOnWithoutABacklog)
{
    constexpr double LATE = 0.3;     // seconds the browser's sound may lag the page's clock
    constexpr double SILENT = 1e-4;  // the loudness (RMS) of nothing played
    constexpr double PLAYING = 1e-3; // at least, with the intro and the first clip playing
    Pulse pulse;
    ASSERT_TRUE(pulse.ok());
    Site site(WebZip());
    Browser browser(pulse.server());
    Open(browser, site);
    pulse.Record();
    ASSERT_TRUE(pulse.WaitForSeconds(0.1)) << "parec records nothing";
    browser.Tap("Space");
    BITMAP *card = browser.WaitForCanvas(CARDSECONDS, OpeningCard);
    ASSERT_NE(card, nullptr);
    destroy_bitmap(card);
    const double shown = pulse.RecordedSeconds();

    const std::string hide =
        "Object.defineProperty(document, 'hidden', {value: %s, configurable: true});"
        "document.dispatchEvent(new Event('visibilitychange')); return true";
    char js[512];
    std::snprintf(js, sizeof js, hide.c_str(), "true");
    ASSERT_EQ(browser.Eval(js), "true");
    const double hidden = pulse.RecordedSeconds();
    ASSERT_TRUE(browser.WaitFor(20, "return qzGame._WebHiddenRests() >= 10", "true"));
    const double hiddenat = std::atof(browser.Eval("return qzGame._WebCountedMs()").c_str());
    ASSERT_TRUE(browser.WaitFor(20, "return qzGame._WebHiddenRests() >= 200", "true"));
    const double stillhidden = pulse.RecordedSeconds();
    EXPECT_EQ(std::atof(browser.Eval("return qzGame._WebCountedMs()").c_str()), hiddenat)
        << "the clock ran while the page was hidden";

    std::snprintf(js, sizeof js, hide.c_str(), "false");
    const double shownat = std::atof(browser.Eval("return performance.now()").c_str());
    ASSERT_EQ(browser.Eval(js), "true");
    ASSERT_TRUE(
        browser.WaitFor(20, "return qzGame._WebCountedMs() > " + std::to_string(hiddenat), "true"));
    const double counted = std::atof(browser.Eval("return qzGame._WebCountedMs()").c_str());
    const double passed = std::atof(browser.Eval("return performance.now()").c_str()) - shownat;
    EXPECT_LE(counted - hiddenat, passed) << "the clock caught up on the hidden time";
    const double back = pulse.RecordedSeconds();
    ASSERT_TRUE(pulse.WaitForSeconds(back + 1));
    const std::vector<float> mix = pulse.Recording();
    ASSERT_GT(stillhidden, hidden + 2 * LATE) << "too short a hidden stretch to listen to";
    std::printf("loudness: before %.4f, hidden %.6f, back %.4f\n", Rms(mix, shown, hidden),
                Rms(mix, hidden + LATE, stillhidden), Rms(mix, back + LATE, back + 1));
    EXPECT_GT(Rms(mix, shown, hidden), PLAYING) << "nothing heard before the page was hidden";
    EXPECT_LT(Rms(mix, hidden + LATE, stillhidden), SILENT) << "sound while the page was hidden";
    EXPECT_GT(Rms(mix, back + LATE, back + 1), PLAYING) << "no sound back in view";

    BITMAP *title = browser.WaitForCanvas(CARDSECONDS, TitleCard);
    ASSERT_NE(title, nullptr) << "the game did not go on";
    destroy_bitmap(title);
    browser.Tap("Escape");
    EXPECT_TRUE(browser.WaitFor(10, "return document.body.dataset.state", OVER));
}

// Captions asked for by the page's address show the first clip's line from the start; the CC
// button hides them and shows them again, while that clip still speaks (7.6 s).
TEST_F(Web, TheAddressAsksForCaptionsAndTheButtonTurnsThem)
{
    constexpr double CLIPSECONDS = 7; // the first clip's line shows from the start to its end
    constexpr double BANDSECONDS = 3; // the band follows the button within a few frames
    const std::string pressed = "return document.getElementById('cc').getAttribute('aria-pressed')";
    const auto hidden = [](BITMAP *shot) { return !CaptionShown(shot); };
    Site site(WebZip());
    Browser browser;
    Open(browser, site, "?cc=1");
    EXPECT_EQ(browser.Eval(pressed), "\"true\"");

    browser.Tap("KeyA");
    BITMAP *shot = browser.WaitForCanvas(CLIPSECONDS, CaptionShown);
    ASSERT_NE(shot, nullptr) << "no caption of the first clip";
    destroy_bitmap(shot);

    ASSERT_EQ(browser.Do("click #cc"), "ok");
    shot = browser.WaitForCanvas(BANDSECONDS, hidden);
    ASSERT_NE(shot, nullptr) << "CC did not hide the caption";
    destroy_bitmap(shot);
    EXPECT_EQ(browser.Eval(pressed), "\"false\"");

    ASSERT_EQ(browser.Do("click #cc"), "ok");
    shot = browser.WaitForCanvas(BANDSECONDS, CaptionShown);
    ASSERT_NE(shot, nullptr) << "CC did not show the caption again";
    destroy_bitmap(shot);
    EXPECT_EQ(browser.Eval(pressed), "\"true\"");
    browser.Tap("Escape");
    EXPECT_TRUE(browser.WaitFor(10, "return document.body.dataset.state", OVER));
}

// A picture spoilt in the data package: the page says which, as the desktop game does.
TEST_F(Web, ASpoiltPictureShowsItsMessageOnThePage)
{
    Site site(WebZip());
    ASSERT_TRUE(site.ok());
    // The package's table of contents in the loader names each file's first byte.
    const std::string loader = site.folder() + "/quibberzap.js.gz";
    ASSERT_EQ(std::system(("gzip -dk \"" + loader + "\"").c_str()), 0);
    std::ifstream js(site.folder() + "/quibberzap.js");
    std::stringstream text;
    text << js.rdbuf();
    const std::string all = text.str();
    const size_t name = all.find("\"/bmp/bgimg2.bmp\"");
    ASSERT_NE(name, std::string::npos);
    const size_t start = all.find("\"start\":", name);
    ASSERT_NE(start, std::string::npos);
    const long first = std::strtol(all.c_str() + start + 8, nullptr, 10);
    ASSERT_GT(first, 0);
    // The package goes packed: unpacked, spoilt and packed again.
    const std::string packed = site.folder() + "/quibberzap.data.gz";
    const std::string plain = site.folder() + "/quibberzap.data";
    ASSERT_EQ(std::system(("gzip -d \"" + packed + "\"").c_str()), 0);
    std::fstream data(plain, std::ios::in | std::ios::out | std::ios::binary);
    data.seekp(first);
    data.write("XX", 2);
    data.close();
    ASSERT_EQ(std::system(("gzip -9 \"" + plain + "\"").c_str()), 0);

    Browser browser;
    Open(browser, site);
    browser.Tap("Space");
    ASSERT_TRUE(browser.WaitFor(LOADSECONDS, "return document.body.dataset.state", FAILED));
    const std::string shown = Shown(browser, "failure");
    EXPECT_NE(shown.find("cannot load image"), std::string::npos) << shown;
    EXPECT_NE(shown.find("bgimg2.bmp"), std::string::npos) << shown;
}

// The bar is full once the game is fetched; F and the button each turn full screen on and off,
// whether a run has started or not, and the button is there to press in full screen too.
TEST_F(Web, TheBarFillsAndTheFKeyAndTheButtonTurnFullScreenOnAndOff)
{
    Site site(WebZip());
    Browser browser;
    Open(browser, site);
    EXPECT_EQ(browser.Eval("return document.getElementById('bar').style.width"), "\"100%\"");

    const std::string full = "return document.fullscreenElement === document.documentElement";
    browser.Tap("KeyF");
    EXPECT_TRUE(browser.WaitFor(10, full, "true")) << "F did not go full screen";
    EXPECT_EQ(browser.State(), READY) << "F started the game";
    browser.Tap("KeyF");
    EXPECT_TRUE(browser.WaitFor(10, full, "false")) << "F again did not leave full screen";

    browser.Tap("KeyA");
    ASSERT_EQ(browser.State(), RUNNING);
    ASSERT_EQ(browser.Do("click #fullscreen"), "ok");
    EXPECT_TRUE(browser.WaitFor(10, full, "true")) << "the button did not go full screen";
    ASSERT_EQ(browser.Do("click #fullscreen"), "ok");
    EXPECT_TRUE(browser.WaitFor(10, full, "false")) << "the button did not leave full screen";
    browser.Tap("Escape");
    EXPECT_TRUE(browser.WaitFor(10, "return document.body.dataset.state", OVER));
}

// A file of the game that the host does not serve is named on the page, and nothing starts.
TEST_F(Web, AFileTheHostDoesNotServeIsNamedOnThePage)
{
    Site site(WebZip());
    ASSERT_TRUE(site.ok());
    ASSERT_EQ(std::remove((site.folder() + "/quibberzap.data.gz").c_str()), 0);
    Browser browser;
    ASSERT_TRUE(browser.ok());
    ASSERT_EQ(browser.Do("open " + site.url()), "ok");
    ASSERT_TRUE(browser.WaitFor(LOADSECONDS, "return document.body.dataset.state", FAILED))
        << browser.State();
    const std::string shown = Shown(browser, "failure");
    EXPECT_NE(shown.find("quibberzap.data"), std::string::npos) << shown;
    EXPECT_NE(shown.find("404"), std::string::npos) << shown;
    browser.Tap("Space");
    EXPECT_EQ(browser.State(), FAILED);
}

// What the browser plays, recorded in real time: the narrator's first clip and the intro music
// from the gesture on, the play music from Space on.
TEST_F(Web, TheFirstClipAndTheIntroAreHeardFromTheStartAndThePlayMusicAfterSpace)
{
    const std::string sound = RunDir() + "/sound/";
    const std::vector<float> clip = ReadMono(sound + "speech1.ogg");
    const double cliplength = double(clip.size()) / HEARDRATE;
    // The intro is looked for once the first clip is over, where nothing plays over it.
    constexpr double INTROAT = 0.5, INTROSECONDS = 2; // after the clip's end
    constexpr double PLAYSECONDS = 10;                // of play recorded
    // Seconds into the play music where it is looked for: its loud bars after the first cue's
    // clip, past the quiet ones from 4 s to 6 s, where the pieces found were only half.
    constexpr double MUSICAT = 6.2;
    // A loaded machine slows the start-up, and makes the browser's sound late now and then,
    // which moves what follows in the recording.
    constexpr double STARTUP = 2.0;  // seconds from the gesture to the first tick, at most
    constexpr double TOGETHER = 0.5; // seconds between two sounds started together
    // The tune's beat (150 a minute): its bars repeat on it so nearly that a match may land a
    // beat late. Bar by bar from 3 s to 6.5 s, its bars were found 0.06 s after Space from 3.5 s
    // to 4.5 s, and 0.46 s after at 3 s and from 5.5 s: a beat on, where a stream that fell
    // behind could never have caught up again in between.
    constexpr double BEAT = 0.4;

    Pulse pulse;
    ASSERT_TRUE(pulse.ok());
    Site site(WebZip());
    Browser browser(pulse.server());
    Open(browser, site);
    pulse.Record();
    ASSERT_TRUE(pulse.WaitForSeconds(0.1)) << "parec records nothing";
    const double started = pulse.RecordedSeconds();
    browser.Tap("KeyA");
    BITMAP *title = browser.WaitForCanvas(CARDSECONDS, TitleCard);
    ASSERT_NE(title, nullptr);
    destroy_bitmap(title);
    const double spaceat = started + cliplength + INTROAT + INTROSECONDS + 1;
    ASSERT_TRUE(pulse.WaitForSeconds(spaceat));
    // The title takes Space from 0:10 on, long before: play starts at once.
    const double playing = pulse.RecordedSeconds();
    browser.Key("Space", true);
    BITMAP *play = browser.WaitForCanvas(CRASHSECONDS, Playing);
    browser.Key("Space", false);
    ASSERT_NE(play, nullptr);
    destroy_bitmap(play);
    ASSERT_TRUE(pulse.WaitForSeconds(playing + PLAYSECONDS));
    browser.Tap("Escape");

    const std::vector<float> mix = pulse.Recording();
    const double length = double(mix.size()) / HEARDRATE;
    ASSERT_GT(length, playing + PLAYSECONDS - 1) << "the recording stopped";
    // The run starts on the gesture, its sounds loaded in well under a second; the first clip
    // and the intro start together, before the first tick.
    const double first = ClipAt(mix, Opening(clip, 2), started, started + 3);
    EXPECT_GE(first, started - TOGETHER) << "the first clip came before the gesture?";
    EXPECT_LE(first, started + STARTUP) << "the narrator's first clip is not heard from the start";
    // The intro's bars after the clip, found where they are had it started with the clip.
    const double introfrom = cliplength + INTROAT;
    const double intro = ClipAt(mix, RenderModule(sound + "intro.xm", introfrom, INTROSECONDS),
                                started + cliplength, playing) -
                         introfrom;
    EXPECT_NEAR(intro, first, TOGETHER) << "the intro music did not start with the first clip";
    // Its bars from MUSICAT on, when the shot and the first cue's clip are over, found where they
    // are had it started with Space. (The intro shares its instruments, so the bars alone, heard
    // anywhere, would not tell.)
    const std::vector<float> music = RenderModule(sound + "music.xm", MUSICAT, 2);
    const double found = ClipAt(mix, music, playing, length);
    EXPECT_NE(found, UNHEARD) << "the play music is not heard after Space";
    const double musicat = found - MUSICAT;
    EXPECT_GE(musicat, playing - TOGETHER) << "the play music came before Space";
    EXPECT_LE(musicat, playing + BEAT + TOGETHER) << "the play music did not start with Space";
    std::printf("recorded %.2f s; the gesture at %.2f, the first clip at %.2f, the intro at %.2f, "
                "Space at %.2f, the play music at %.2f\n",
                length, started, first, intro, playing, musicat);
}
