// The gamepad, driven by a scripted Allegro joystick driver that numbers an Xbox-style pad as
// Allegro's Linux and Windows drivers do, and a keyboard driver that only takes the presses.
#include <gtest/gtest.h>

#include <allegro.h>
#include <allegro/internal/aintern.h>

#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>

#include "base/loop.h"
#include "base/pad.h"
#include "base/platform.h"

namespace
{

constexpr int JOY_TYPE_SCRIPT = AL_ID('S', 'C', 'R', 'J');
constexpr int KEYBOARD_SCRIPT = AL_ID('S', 'C', 'R', 'K');
constexpr int FULL = 127; // a stick or trigger pushed all the way

// How Allegro numbers the pad's controls on each system (see base/pad.cpp).
enum Layout {
    LINUXHAT,     // Linux: 8 axes paired into 4 sticks, the d-pad the fourth
    LINUXBUTTONS, // Linux, xpad told to: 6 axes, the d-pad as buttons 11-14
    WINDOWS,      // DirectInput: X/Y/Z, two sliders, the hat last and digital only
};

// What the player's hands do with the pad.
struct Hands {
    int lx = 0, ly = 0; // the left stick, -127..127
    int dx = 0, dy = 0; // the d-pad, -1..1
    bool a = false, start = false, back = false;
    bool triggers = false; // both triggers pulled all the way
};

Layout layout = LINUXHAT; // how the scripted driver numbers the pad
Hands hands;              // what the next poll reads
int padsplugged = 1;      // pads the driver finds when Allegro starts it
bool driverfails = false; // its start fails even with a pad plugged in
int looks = 0;            // times Allegro started the driver

void SetStick(JOYSTICK_STICK_INFO &s, int flags, int axes, int x, int y = 0, int z = 0)
{
    s.flags = flags;
    s.num_axis = axes;
    const int pos[] = {x, y, z};
    for (int a = 0; a < axes; a++) {
        s.axis[a].pos = pos[a];
        s.axis[a].d1 = pos[a] < -FULL / 2;
        s.axis[a].d2 = pos[a] > FULL / 2;
    }
}

void ScriptLinux(JOYSTICK_INFO &j, bool dpadaxes)
{
    constexpr int stick = JOYFLAG_ANALOGUE | JOYFLAG_SIGNED;
    const int trigger = hands.triggers ? FULL : -FULL; // at rest the kernel says -32767
    SetStick(j.stick[0], stick, 2, hands.lx, hands.ly);
    SetStick(j.stick[1], stick, 2, trigger, 0); // left trigger, right stick X
    SetStick(j.stick[2], stick, 2, 0, trigger); // right stick Y, right trigger
    SetStick(j.stick[3], stick, 2, hands.dx * FULL, hands.dy * FULL);
    j.num_sticks = dpadaxes ? 4 : 3;
    j.num_buttons = dpadaxes ? 11 : 15;
    j.button[11].b = !dpadaxes && hands.dx < 0;
    j.button[12].b = !dpadaxes && hands.dx > 0;
    j.button[13].b = !dpadaxes && hands.dy < 0;
    j.button[14].b = !dpadaxes && hands.dy > 0;
}

void ScriptWindows(JOYSTICK_INFO &j)
{
    constexpr int any = JOYFLAG_DIGITAL | JOYFLAG_ANALOGUE;
    // Z is both triggers on one axis; the right stick's axes come as sliders, 0..255.
    SetStick(j.stick[0], any | JOYFLAG_SIGNED, 3, hands.lx, hands.ly, hands.triggers ? -128 : 0);
    SetStick(j.stick[1], any | JOYFLAG_UNSIGNED, 1, hands.triggers ? 255 : 128);
    SetStick(j.stick[2], any | JOYFLAG_UNSIGNED, 1, 128);
    SetStick(j.stick[3], JOYFLAG_DIGITAL | JOYFLAG_SIGNED, 2, hands.dx * 128, hands.dy * 128);
    j.num_sticks = 4;
    j.num_buttons = 10;
}

int ScriptPoll()
{
    JOYSTICK_INFO &j = joy[0];
    if (layout == WINDOWS)
        ScriptWindows(j);
    else
        ScriptLinux(j, layout == LINUXHAT);
    j.button[0].b = hands.a;
    j.button[6].b = hands.back;
    j.button[7].b = hands.start;
    return 0;
}

int ScriptInit()
{
    looks++;
    if (driverfails || padsplugged == 0) return -1;
    num_joysticks = padsplugged;
    return 0;
}

void ScriptExit() {}

int NoKeyboard()
{
    return 0;
}

void NoKeyboardExit() {}

// clang-format off
JOYSTICK_DRIVER joystick_script = {
    JOY_TYPE_SCRIPT, empty_string, empty_string, "Scripted pad",
    ScriptInit, ScriptExit, ScriptPoll, nullptr, nullptr, nullptr, nullptr,
};
KEYBOARD_DRIVER keyboard_script = {
    KEYBOARD_SCRIPT, empty_string, empty_string, "Test keys", FALSE,
    NoKeyboard, NoKeyboardExit,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};
_DRIVER_INFO keyboards[] = {{KEYBOARD_SCRIPT, &keyboard_script, TRUE}, {0, nullptr, 0}};
// As the desktop systems list theirs: the real driver, then "no joystick", which always starts.
_DRIVER_INFO withnone[] = {
    {JOY_TYPE_SCRIPT, &joystick_script, TRUE}, {JOY_TYPE_NONE, &joystick_none, TRUE}, {0, nullptr, 0}};
_DRIVER_INFO scriptonly[] = {{JOY_TYPE_SCRIPT, &joystick_script, TRUE}, {0, nullptr, 0}};
// clang-format on
_DRIVER_INFO *joysticks = withnone; // what the system driver offers install_joystick

// Headless Allegro whose system driver offers the scripted keyboard and joystick drivers, with
// the keyboard installed as start-up installs it.
void StartWithScriptedDrivers()
{
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    system_none.keyboard_drivers = [] { return keyboards; };
    system_none.joystick_drivers = [] { return joysticks; };
    ASSERT_EQ(install_keyboard(), 0);
    keyboard_lowlevel_callback = WatchEsc;
}

void Poll(int times)
{
    for (int i = 0; i < times; i++)
        PollPad();
}

// Polls through the first look for a pad.
void PollPastFirstLook()
{
    Poll(padfirstlook + 1);
}

// The keys the pad may press, as letters: L R U D, S for Space, E for Esc.
std::string KeysDown()
{
    const std::pair<int, char> named[] = {{KEY_LEFT, 'L'}, {KEY_RIGHT, 'R'}, {KEY_UP, 'U'},
                                          {KEY_DOWN, 'D'}, {KEY_SPACE, 'S'}, {KEY_ESC, 'E'}};
    std::string down;
    for (auto [scancode, letter] : named)
        if (key[scancode]) down += letter;
    return down;
}

class PadMapping : public testing::TestWithParam<Layout>
{
  protected:
    void SetUp() override
    {
        layout = GetParam();
        StartWithScriptedDrivers();
    }
};

} // namespace

// Every control on every system's numbering: pressed, then let go, which releases its keys.
TEST_P(PadMapping, ControlsPressTheGamesKeysAndLettingGoReleasesThem)
{
    struct Case {
        const char *what;
        Hands hands;
        const char *keys;
    };
    const Case cases[] = {
        {"nothing", {}, ""},
        {"stick left past half", {-70, 0}, "L"},
        {"stick right and down past half", {70, 70}, "RD"},
        {"stick up all the way", {0, -FULL}, "U"},
        {"stick under half", {-60, 60}, ""},
        {"d-pad left", {0, 0, -1, 0}, "L"},
        {"d-pad up and right", {0, 0, 1, -1}, "RU"},
        {"d-pad down with stick left", {-FULL, 0, 0, 1}, "LD"},
        {"A", {0, 0, 0, 0, true}, "S"},
        {"Start", {0, 0, 0, 0, false, true}, "S"},
        {"Back", {0, 0, 0, 0, false, false, true}, "E"},
        {"triggers pulled", {0, 0, 0, 0, false, false, false, true}, ""},
    };
    PollPastFirstLook();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        hands = c.hands;
        PollPad();
        EXPECT_EQ(KeysDown(), c.keys);
        hands = {};
        PollPad();
        EXPECT_EQ(KeysDown(), "") << "after letting go";
    }
}

std::string LayoutName(const testing::TestParamInfo<Layout> &info)
{
    const char *names[] = {"LinuxHat", "LinuxDpadButtons", "Windows"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Systems, PadMapping, testing::Values(LINUXHAT, LINUXBUTTONS, WINDOWS),
                         LayoutName);
TEST(Pad, BackEndsTheRunAsEscDoesEvenWhenTappedBetweenTwoTicks)
{
    StartWithScriptedDrivers();
    PollPastFirstLook();
    ASSERT_FALSE(QuitRequested());
    hands.back = true;
    PollPad();
    hands.back = false;
    PollPad();
    EXPECT_FALSE(key[KEY_ESC]);
    EXPECT_TRUE(QuitRequested());
}

TEST(Pad, KeysTheKeyboardHoldsSurviveThePadLettingGo)
{
    StartWithScriptedDrivers();
    PollPastFirstLook();
    _handle_key_press(0, KEY_LEFT);
    _handle_key_press(' ', KEY_SPACE);
    hands = {-FULL, 0, 0, -1, true};
    PollPad();
    ASSERT_EQ(KeysDown(), "LUS");
    hands = {};
    PollPad();
    EXPECT_EQ(KeysDown(), "LS") << "only the pad's own Up is let go";

    // The keyboard letting go of a key the pad still holds: the pad presses it again.
    hands.dx = 1;
    PollPad();
    _handle_key_release(KEY_RIGHT);
    PollPad();
    EXPECT_EQ(KeysDown(), "LRS");
}

// No pad, or a joystick driver that does not start: no key, no word, and a look now and then.
struct NoPad {
    const char *name;
    _DRIVER_INFO *drivers;
    int pads;
    bool fails;
};
void PrintTo(const NoPad &p, std::ostream *os)
{
    *os << p.name;
}
class WithoutAPad : public testing::TestWithParam<NoPad>
{
};

TEST_P(WithoutAPad, NothingHappensNothingIsSaidAndItLooksAgainNowAndThen)
{
    joysticks = GetParam().drivers;
    padsplugged = GetParam().pads;
    driverfails = GetParam().fails;
    hands = {-FULL, FULL, 0, 0, true, true, true};
    StartWithScriptedDrivers();
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    Poll(padfirstlook + 2 * PadRetryTicks() + 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(KeysDown(), "");
    EXPECT_FALSE(QuitRequested());
    EXPECT_EQ(looks, 3);
}

INSTANTIATE_TEST_SUITE_P(Pad, WithoutAPad,
                         testing::Values(NoPad{"NonePluggedIn", withnone, 0, false},
                                         NoPad{"JoystickInstallFails", scriptonly, 1, true}),
                         [](const testing::TestParamInfo<NoPad> &info) {
                             return std::string(info.param.name);
                         });

TEST(Pad, APadPluggedInLaterIsFoundAtTheNextLookAndThenNoMoreLooksAreMade)
{
    padsplugged = 0;
    StartWithScriptedDrivers();
    PollPastFirstLook();
    ASSERT_EQ(looks, 1);
    padsplugged = 1;
    hands.lx = -FULL;
    Poll(PadRetryTicks() - 1);
    EXPECT_EQ(KeysDown(), "") << "not found before the next look";
    PollPad();
    EXPECT_EQ(looks, 2);
    EXPECT_EQ(KeysDown(), "L");
    Poll(3 * PadRetryTicks());
    EXPECT_EQ(looks, 2);
}
