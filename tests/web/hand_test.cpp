// The web page in the hand, in headless Chromium: a phone's touch controls and where they sit,
// the zoom, a scripted gamepad, what plays again between runs, and presses shorter than a tick.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/layout.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/headless.h"
#include "tests/web/web_support.h"

namespace
{

constexpr double LOADSECONDS = 60;      // the page fetching and compiling the game
constexpr double CARDSECONDS = 40;      // the opening card lasts 5 s, the title waits for 0:10
constexpr double PLAYSECONDS = 25;      // a press taken, the race shown
constexpr double KEYSECONDS = 10;       // a key seen by the game, a run ended or started
constexpr int MINSIDE = 48;             // CSS px: the least side of a control a finger can hit
constexpr int STARTX = 0, STARTY = 171; // the craft's place at the start, in the video picture
constexpr const char *READY = "\"ready\"", *RUNNING = "\"running\"", *OVER = "\"over\"";
constexpr const char *STATE = "return document.body.dataset.state";

// The touch controls, each with the key it presses, and the page's own buttons.
constexpr const char *TOUCHKEYS[] = {"[data-key=ArrowUp]", "[data-key=ArrowDown]",
                                     "[data-key=ArrowLeft]", "[data-key=ArrowRight]",
                                     "[data-key=Space]"};
constexpr const char *PAGEBUTTONS[] = {"#cc", "#fullscreen", "#zoom"};

// The keys the game sees held, as a string of 0 and 1 in the order asked ("-" before its
// keyboard is installed).
std::string HeldJs(const std::vector<std::string> &codes)
{
    std::string js = "const g = qzGame; const held = (c) => { const n = g.lengthBytesUTF8(c) + 1,"
                     " p = g._malloc(n); g.stringToUTF8(c, p, n); const r = g._WebKeyHeld(p);"
                     " g._free(p); return r < 0 ? '-' : String(r); }; return ''";
    for (const std::string &c : codes)
        js += " + held('" + c + "')";
    return js;
}

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    bool Meets(const Box &o) const
    {
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
};

std::ostream &operator<<(std::ostream &os, const Box &b)
{
    return os << "(" << b.x << ", " << b.y << ") " << b.w << "x" << b.h;
}

// The element's box on the page; a zero box when it does not show.
Box BoxOf(Browser &browser, const std::string &selector)
{
    const std::string answer =
        browser.Eval("const e = document.querySelector('" + selector +
                     "'); if (!e || getComputedStyle(e).display === 'none') return [0, 0, 0, 0];"
                     " const r = e.getBoundingClientRect(); return [r.left, r.top, r.width, "
                     "r.height]");
    Box b;
    std::sscanf(answer.c_str(), "[%lf,%lf,%lf,%lf]", &b.x, &b.y, &b.w, &b.h);
    return b;
}

// Where the video picture shows: its place on the canvas, scaled with the canvas.
Box VideoBox(Browser &browser)
{
    const Box c = BoxOf(browser, "#screen");
    const double s = c.w / screenwidth;
    return {c.x + xmargin * s, c.y + ymargin * s, width * s, height * s};
}

// Every touch control and page button shows, a finger's size at least, off the video picture.
void ExpectControlsOffTheVideo(Browser &browser, const char *layout)
{
    const Box video = VideoBox(browser);
    std::vector<const char *> all(std::begin(TOUCHKEYS), std::end(TOUCHKEYS));
    all.insert(all.end(), std::begin(PAGEBUTTONS), std::end(PAGEBUTTONS));
    for (const char *sel : all) {
        const Box b = BoxOf(browser, sel);
        if (sel == std::string("#zoom") && b.w == 0) continue; // only where the picture is small
        EXPECT_GE(b.w, MINSIDE) << layout << ": " << sel << " " << b;
        EXPECT_GE(b.h, MINSIDE) << layout << ": " << sel << " " << b;
        EXPECT_FALSE(b.Meets(video))
            << layout << ": " << sel << " " << b << " over the video " << video;
    }
}

// Whether the page moved or zoomed under the fingers.
constexpr const char *STILLPAGE =
    "return window.scrollX === 0 && window.scrollY === 0 && "
    "document.scrollingElement.scrollTop === 0 && window.visualViewport.scale === 1";

// The craft found, unturned, in the video picture: its place there, or false.
bool FindCraft(BITMAP *shot, BITMAP *player, int *cx, int *cy)
{
    const Rgb mask{255, 0, 255};
    for (int y = 0; y + player->h <= height; y++)
        for (int x = 0; x + player->w <= width; x++) {
            bool same = true;
            for (int py = 0; py < player->h && same; py++)
                for (int px = 0; px < player->w && same; px++) {
                    const Rgb c = PixelAt(player, px, py);
                    same = c == mask || PixelAt(shot, xmargin + x + px, ymargin + y + py) == c;
                }
            if (same) {
                *cx = x;
                *cy = y;
                return true;
            }
        }
    return false;
}

bool PromptShown(BITMAP *shot)
{
    return TextShown(shot, xmargin + 180, ymargin + 270, "press space to start", {255, 255, 255});
}

class Hand : public ::testing::Test
{
  protected:
    void SetUp() override { StartAllegroOnly(); }

    // Opens the served page, on a phone's screen of `w` x `h` CSS px if given, and waits until
    // it is ready for the player's gesture.
    void Open(Browser &browser, Site &site, int w = 0, int h = 0, const std::string &query = "")
    {
        ASSERT_TRUE(site.ok());
        ASSERT_TRUE(browser.ok());
        if (w) {
            ASSERT_EQ(browser.Do("phone " + std::to_string(w) + " " + std::to_string(h)), "ok");
        }
        ASSERT_EQ(browser.Do("open " + site.url() + query), "ok");
        ASSERT_TRUE(browser.WaitFor(LOADSECONDS, STATE, READY)) << browser.State();
    }

    // Waits for the run's keyboard, then for the title card to take Space.
    void WaitForTitlePrompt(Browser &browser)
    {
        ASSERT_TRUE(browser.WaitFor(KEYSECONDS, HeldJs({"Space"}), "\"0\""));
        Picture prompt = Own(browser.WaitForCanvas(CARDSECONDS, PromptShown));
        ASSERT_TRUE(prompt) << "no title prompt";
    }

    // One finger down on the element's middle and up again.
    void TapOn(Browser &browser, const std::string &selector)
    {
        ASSERT_EQ(browser.Do("touch start 0@" + selector), "ok");
        ASSERT_EQ(browser.Do("touch end"), "ok");
    }

    void EndRun(Browser &browser)
    {
        browser.Tap("Escape");
        EXPECT_TRUE(browser.WaitFor(KEYSECONDS, STATE, OVER));
    }
};

} // namespace

// A phone held sideways: the page's buttons answer taps (Zoom fills the screen's height with
// the video picture and back, CC, full screen) without starting a run; a tap on the picture
// starts one, Go the race, two fingers steer up and right at once; no gesture scrolls or zooms
// the page; a tap on the picture or on "Play again" plays again.
TEST_F(Hand, APhoneHeldSidewaysPlaysByTouch)
{
    const std::string cc = "return document.getElementById('cc').getAttribute('aria-pressed')";
    const std::string full = "return !!document.fullscreenElement";
    Site site(WebZip());
    Browser browser;
    Open(browser, site, 844, 390);
    EXPECT_EQ(browser.Eval("return document.getElementById('prompt').textContent"),
              "\"Tap to play\"");

    const Box canvas = BoxOf(browser, "#screen");
    const double screenh = std::atof(browser.Eval("return innerHeight").c_str());
    TapOn(browser, "#zoom");
    const Box video = VideoBox(browser);
    EXPECT_NEAR(video.y, 0, 1) << "zoomed, the video picture is not at the top: " << video;
    EXPECT_NEAR(video.h, screenh, 1) << "zoomed, the video picture is not full height: " << video;
    TapOn(browser, "#zoom");
    const Box whole = BoxOf(browser, "#screen");
    EXPECT_NEAR(whole.x, canvas.x, 1) << "zoomed out, not the whole desktop: " << whole;
    EXPECT_NEAR(whole.h, canvas.h, 1) << "zoomed out, not the whole desktop: " << whole;
    TapOn(browser, "#cc");
    EXPECT_EQ(browser.Eval(cc), "\"true\"") << "a tap on CC";
    TapOn(browser, "#cc");
    EXPECT_EQ(browser.Eval(cc), "\"false\"") << "a second tap on CC";
    TapOn(browser, "#fullscreen");
    EXPECT_TRUE(browser.WaitFor(KEYSECONDS, full, "true")) << "a tap on Full screen";
    TapOn(browser, "#fullscreen");
    EXPECT_TRUE(browser.WaitFor(KEYSECONDS, full, "false")) << "a second tap on Full screen";
    EXPECT_EQ(browser.State(), READY) << "a page button started the run";

    TapOn(browser, "#screen");
    EXPECT_EQ(browser.State(), RUNNING) << "a tap did not start the run";
    WaitForTitlePrompt(browser);
    ASSERT_EQ(browser.Do("touch start 0@[data-key=Space]"), "ok");
    Picture play = Own(browser.WaitForCanvas(PLAYSECONDS, Playing));
    ASSERT_EQ(browser.Do("touch end"), "ok");
    ASSERT_TRUE(play) << "Go did not start the race";

    Picture player = Own(load_bitmap((RunDir() + "/bmp/player.bmp").c_str(), nullptr));
    ASSERT_TRUE(player);
    // Two fingers down together and up at once: a step or two up and right, which the craft
    // keeps until the obstacles of the first seconds have passed it by.
    ASSERT_EQ(browser.Do("touch start 0@[data-key=ArrowUp] 1@[data-key=ArrowRight]"), "ok");
    ASSERT_EQ(browser.Do("touch end"), "ok");
    int x = 0, y = 0;
    Picture moved = Own(browser.WaitForCanvas(PLAYSECONDS, [&](BITMAP *shot) {
        return FindCraft(shot, player.get(), &x, &y) && x > STARTX && y < STARTY;
    }));
    EXPECT_TRUE(moved) << "Up and Right together did not take the craft up and right";
    EXPECT_EQ(browser.Do("shot web_phone.png"), "ok");

    // A pinch and a double tap on the picture.
    for (const char *touch :
         {"start 0@300,200 1@400,200", "move 0@250,200 1@450,200", "move 0@200,150 1@500,250",
          "end", "start 0@420,200", "end", "start 0@420,200", "end"})
        ASSERT_EQ(browser.Do(std::string("touch ") + touch), "ok") << touch;
    EXPECT_EQ(browser.Eval(STILLPAGE), "true") << "the page scrolled or zoomed";

    EndRun(browser);
    TapOn(browser, "#screen");
    EXPECT_EQ(browser.State(), RUNNING) << "a tap on the picture did not play again";
    EndRun(browser);
    TapOn(browser, "#again");
    EXPECT_EQ(browser.State(), RUNNING) << "a tap on Play again did not play again";
    EndRun(browser);
}

// Where the controls go on a phone held sideways or upright and on a 4:3 tablet, the picture
// whole or zoomed: a finger's size each, never over the video picture, and beside it in the
// black bars, under it, or over the desktop part of the picture where there is no room.
TEST_F(Hand, TheControlsKeepOffTheVideoPictureOnEveryScreen)
{
    enum Where { SIDES, BELOW, OVER };
    struct Screen {
        const char *name;
        int w, h;
        Where where;
    };
    const Screen screens[] = {
        {"a phone sideways", 844, 390, SIDES},
        {"a phone upright", 390, 844, BELOW},
        {"a tablet", 1024, 768, OVER},
    };
    Site site(WebZip());
    Browser browser;
    for (const Screen &s : screens) {
        Open(browser, site, s.w, s.h);
        for (const bool zoom : {false, true}) {
            const std::string name = std::string(s.name) + (zoom ? ", zoomed" : "");
            if (zoom) {
                if (BoxOf(browser, "#zoom").w == 0) continue; // the picture is large enough
                TapOn(browser, "#zoom");
            }
            ExpectControlsOffTheVideo(browser, name.c_str());
            const Box canvas = BoxOf(browser, "#screen");
            const Box pad = BoxOf(browser, "#touchpad"), go = BoxOf(browser, "#touchgo");
            if (s.where == SIDES) {
                EXPECT_LE(pad.right(), VideoBox(browser).x) << name << ": the pad " << pad;
                EXPECT_GE(go.x, VideoBox(browser).right()) << name << ": Go " << go;
                if (!zoom) {
                    EXPECT_LE(pad.right(), canvas.x) << name << ": the pad is not in the bar";
                    EXPECT_GE(go.x, canvas.right()) << name << ": Go is not in the bar";
                }
            } else if (s.where == BELOW && !zoom) {
                EXPECT_GE(pad.y, canvas.bottom()) << name << ": the pad " << pad;
                EXPECT_GE(go.y, canvas.bottom()) << name << ": Go " << go;
            } else if (s.where == OVER) {
                for (const Box &b : {pad, go})
                    EXPECT_TRUE(b.x >= canvas.x && b.right() <= canvas.right() && b.y >= canvas.y &&
                                b.bottom() <= canvas.bottom())
                        << name << ": " << b << " not over the picture " << canvas;
            }
        }
    }
}

// Each finger holds the key under it, one sliding takes the key with it, and a lifted or
// cancelled touch, or the page losing sight, lets go.
TEST_F(Hand, FingersHoldSlideAndLetGoOfTheirKeys)
{
    const std::string held = HeldJs({"ArrowUp", "ArrowDown", "ArrowLeft", "Space"});
    Site site(WebZip());
    Browser browser;
    Open(browser, site, 390, 844);
    TapOn(browser, "#screen");
    ASSERT_EQ(browser.State(), RUNNING);
    ASSERT_TRUE(browser.WaitFor(KEYSECONDS, held, "\"0000\""));

    struct Step {
        const char *touch, *held; // a touch event; the keys held after it (Up, Down, Left, Space)
    };
    const Step steps[] = {
        {"start 0@[data-key=ArrowDown]", "0100"},
        {"move 0@[data-key=ArrowLeft]", "0010"},                     // slides to Left
        {"start 0@[data-key=ArrowLeft] 1@[data-key=Space]", "0011"}, // and Go beside it
        {"move 0@[data-key=ArrowUp] 1@[data-key=Space]", "1001"},    // Left to Up
        {"cancel", "0000"},
        {"start 0@[data-key=ArrowUp] 1@[data-key=ArrowDown]", "1100"},
        {"end 1@[data-key=ArrowDown]", "1000"}, // one lifts
        {"end", "0000"},
    };
    for (const Step &s : steps) {
        ASSERT_EQ(browser.Do(std::string("touch ") + s.touch), "ok") << s.touch;
        EXPECT_TRUE(browser.WaitFor(KEYSECONDS, held, std::string("\"") + s.held + "\""))
            << s.touch << ": held " << browser.Eval(held) << ", not " << s.held;
    }

    // A finger still down when the window loses sight of the page.
    ASSERT_EQ(browser.Do("touch start 0@[data-key=ArrowDown]"), "ok");
    ASSERT_TRUE(browser.WaitFor(KEYSECONDS, held, "\"0100\""));
    ASSERT_EQ(browser.Eval("window.dispatchEvent(new Event('blur')); return true"), "true");
    EXPECT_TRUE(browser.WaitFor(KEYSECONDS, held, "\"0000\"")) << "blur left Down held";
    ASSERT_EQ(browser.Do("touch end"), "ok");
    EndRun(browser);
}

// A desktop page: no touch controls until a finger touches it, the legend of the keys under the
// picture, gone in full screen. Between runs Space and Enter play again, and the player's CC
// choice holds for each run.
TEST_F(Hand, ADesktopPagePlaysAgainByKeyWithTheCaptionsAsChosen)
{
    constexpr double CLIPSECONDS = 7; // the first clip's caption shows from the start to its end
    const std::string pressed = "return document.getElementById('cc').getAttribute('aria-pressed')";
    Site site(WebZip());
    Browser browser;
    Open(browser, site);
    for (const char *sel : TOUCHKEYS)
        EXPECT_EQ(BoxOf(browser, sel).w, 0) << sel << " shows on a desktop page";
    EXPECT_EQ(browser.Eval("return document.getElementById('prompt').textContent"),
              "\"Click or press a key to play\"");
    const Box legend = BoxOf(browser, "#legend");
    EXPECT_GT(legend.h, 0) << "no legend";
    EXPECT_GE(legend.y, BoxOf(browser, "#screen").bottom()) << "the legend is over the picture";
    const std::string text = browser.Eval("return document.getElementById('legend').textContent");
    for (const char *word : {"Arrows", "Space", "C ", "F ", "Esc"})
        EXPECT_NE(text.find(word), std::string::npos) << word << " missing from " << text;
    browser.Tap("KeyF");
    ASSERT_TRUE(browser.WaitFor(KEYSECONDS, "return !!document.fullscreenElement", "true"));
    EXPECT_TRUE(browser.WaitFor(KEYSECONDS,
                                "return getComputedStyle(document.getElementById('legend'))"
                                ".display",
                                "\"none\""))
        << "the legend stays in full screen";
    browser.Tap("KeyF");
    ASSERT_TRUE(browser.WaitFor(KEYSECONDS, "return !!document.fullscreenElement", "false"));

    browser.Tap("KeyA");
    ASSERT_EQ(browser.State(), RUNNING);
    ASSERT_EQ(browser.Do("click #cc"), "ok");
    Picture shot = Own(browser.WaitForCanvas(CLIPSECONDS, CaptionShown));
    EXPECT_TRUE(shot) << "CC did not show the caption";
    for (const char *again : {"Space", "Enter"}) {
        EndRun(browser);
        browser.Tap(again);
        EXPECT_EQ(browser.State(), RUNNING) << again << " did not play again";
        EXPECT_EQ(browser.Eval(pressed), "\"true\"") << "after " << again;
        shot = Own(browser.WaitForCanvas(CLIPSECONDS, CaptionShown));
        EXPECT_TRUE(shot) << "the run after " << again << " starts without captions";
    }
    EndRun(browser);
    browser.Tap("KeyA");
    EXPECT_EQ(browser.State(), OVER) << "a key other than Space or Enter played again";

    // A touch screen on a desktop: the first finger brings the controls.
    TapOn(browser, "#screen");
    EXPECT_EQ(browser.State(), RUNNING) << "a tap on the picture did not play again";
    for (const char *sel : TOUCHKEYS)
        EXPECT_GE(BoxOf(browser, sel).w, MINSIDE) << sel << " not shown after a touch";
    EndRun(browser);
}

// A pad plugged in during a run steers with the d-pad and the stick and presses Space; unplugged
// it lets go of its keys; Back ends the run and A plays again. No pad, no looking for one.
TEST_F(Hand, AScriptedGamepadSteersPressesSpaceAndLetsGoUnplugged)
{
    // A standard pad the test moves by hand, seen through navigator.getGamepads once plugged in.
    constexpr const char *FAKEPAD =
        "inject window.qzPadLooks = 0; window.qzFrames = 0;"
        "(function count() { qzFrames++; requestAnimationFrame(count); })();"
        "window.qzPad = { index: 0, id: 'scripted pad', mapping: 'standard', connected: false,"
        " timestamp: 0, axes: [0, 0, 0, 0],"
        " buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0})) };"
        "Object.defineProperty(navigator, 'getGamepads', {value: () => {"
        " qzPadLooks++; return [qzPad.connected ? qzPad : null, null, null, null]; }});"
        "window.qzPlug = (on) => { qzPad.connected = on;"
        " const e = new Event(on ? 'gamepadconnected' : 'gamepaddisconnected');"
        " e.gamepad = qzPad; window.dispatchEvent(e); return true; };"
        "window.qzButton = (i, on) => { qzPad.buttons[i].pressed = on;"
        " qzPad.buttons[i].value = on ? 1 : 0; return true; };";
    const std::string held = HeldJs({"ArrowUp", "ArrowRight", "Space", "Escape"});
    Site site(WebZip());
    Browser browser;
    ASSERT_TRUE(browser.ok());
    ASSERT_EQ(browser.Do(FAKEPAD), "ok");
    Open(browser, site);
    ASSERT_TRUE(browser.WaitFor(KEYSECONDS, "return qzFrames > 30", "true"));
    EXPECT_LE(std::atoi(browser.Eval("return qzPadLooks").c_str()), 1)
        << "the page looks for pads with none plugged in";

    browser.Tap("KeyA");
    WaitForTitlePrompt(browser);
    ASSERT_EQ(browser.Eval("return qzPlug(true)"), "true");
    struct Step {
        const char *move, *held; // what the pad does; the keys held after it
    };
    const Step steps[] = {
        {"qzButton(12, true)", "1000"},                        // d-pad up
        {"qzButton(12, false); qzPad.axes[0] = 0.8", "0100"},  // the stick right
        {"qzPad.axes[0] = 0.3; qzPad.axes[1] = -0.9", "1000"}, // up; right not past half way
        {"qzButton(0, true)", "1010"},                         // A
    };
    for (const Step &s : steps) {
        ASSERT_EQ(browser.Eval(std::string(s.move) + "; return true"), "true") << s.move;
        EXPECT_TRUE(browser.WaitFor(KEYSECONDS, held, std::string("\"") + s.held + "\""))
            << s.move << ": held " << browser.Eval(held) << ", not " << s.held;
    }
    Picture play = Own(browser.WaitForCanvas(PLAYSECONDS, Playing));
    EXPECT_TRUE(play) << "A did not start the race";
    ASSERT_EQ(browser.Eval("return qzPlug(false)"), "true");
    EXPECT_TRUE(browser.WaitFor(KEYSECONDS, held, "\"0000\"")) << "the unplugged pad held keys";

    ASSERT_EQ(browser.Eval("qzPad.axes[1] = 0; qzButton(0, false); return qzPlug(true)"), "true");
    ASSERT_EQ(browser.Eval("return qzButton(8, true)"), "true");
    EXPECT_TRUE(browser.WaitFor(KEYSECONDS, STATE, OVER)) << "Back did not end the run";
    ASSERT_EQ(browser.Eval("qzButton(8, false); return qzButton(0, true)"), "true");
    EXPECT_TRUE(browser.WaitFor(KEYSECONDS, STATE, RUNNING)) << "A did not play again";
    ASSERT_EQ(browser.Eval("return qzButton(0, false)"), "true");
    EndRun(browser);
}

// A key, or a finger, down and up again in one task of the page, between two of the game's
// looks at its keys: the game still sees it. C turns the captions; Go starts the race.
TEST_F(Hand, PressesShorterThanATickReachTheGame)
{
    const std::string pressed = "return document.getElementById('cc').getAttribute('aria-pressed')";
    Site site(WebZip());
    Browser browser;
    Open(browser, site, 844, 390);
    TapOn(browser, "#screen");
    ASSERT_EQ(browser.State(), RUNNING);
    ASSERT_TRUE(browser.WaitFor(KEYSECONDS, HeldJs({"KeyC"}), "\"0\""));

    ASSERT_EQ(browser.Eval("for (const type of ['keydown', 'keyup'])"
                           " document.dispatchEvent(new KeyboardEvent(type, {code: 'KeyC'}));"
                           " return true"),
              "true");
    EXPECT_TRUE(browser.WaitFor(KEYSECONDS, pressed, "\"true\"")) << "a short C was lost";

    WaitForTitlePrompt(browser);
    ASSERT_EQ(browser.Eval("const go = document.querySelector('[data-key=Space]');"
                           " const r = go.getBoundingClientRect();"
                           " const t = new Touch({identifier: 7, target: go,"
                           " clientX: r.left + r.width / 2, clientY: r.top + r.height / 2});"
                           " go.dispatchEvent(new TouchEvent('touchstart', {bubbles: true,"
                           " cancelable: true, touches: [t], changedTouches: [t]}));"
                           " go.dispatchEvent(new TouchEvent('touchend', {bubbles: true,"
                           " cancelable: true, touches: [], changedTouches: [t]}));"
                           " return true"),
              "true");
    Picture play = Own(browser.WaitForCanvas(PLAYSECONDS, Playing));
    EXPECT_TRUE(play) << "a short tap on Go was lost";
    EndRun(browser);
}
