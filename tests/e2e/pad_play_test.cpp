// Playing the real program with a pad on Allegro's own Linux joystick driver, whose device is a
// FIFO standing in for the kernel's (fake_joystick.cpp): Start at the title, the d-pad held up,
// a crash at the top, Back to quit.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/e2e_support.h"
#include "tests/support/headless.h"

namespace
{

// The Xbox pad as xpad numbers it: the d-pad's Y axis, and two buttons.
constexpr int DPADY = 7;
constexpr int START = 7;
constexpr int BACK = 6;
constexpr int FULL = 32767;

// The video area's top left corner on the screen.
constexpr int videox = 110, videoy = 251;

// The kernel's joystick device as the test writes to it: a FIFO in a folder of its own.
class FakePad
{
  public:
    FakePad()
    {
        char name[] = "/tmp/qz-pad-XXXXXX";
        if (mkdtemp(name)) dir = name;
        fifo = dir + "/js0";
        // Read and write, so that neither end waits for the game to open the other.
        if (mkfifo(fifo.c_str(), 0600) == 0) fd = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    }
    ~FakePad()
    {
        if (fd >= 0) close(fd);
        unlink(fifo.c_str());
        rmdir(dir.c_str());
    }
    bool ok() const { return fd >= 0; }
    const std::string &path() const { return fifo; }
    void Button(int number, bool down) { Send(JS_EVENT_BUTTON, number, down); }
    void Axis(int number, int value) { Send(JS_EVENT_AXIS, number, value); }

  private:
    void Send(int type, int number, int value)
    {
        const js_event e{0, static_cast<__s16>(value), static_cast<__u8>(type),
                         static_cast<__u8>(number)};
        ASSERT_EQ(write(fd, &e, sizeof e), static_cast<ssize_t>(sizeof e));
    }
    std::string dir, fifo;
    int fd = -1;
};

// Pixels of a rectangle of the play picture that are not its background.
int NotBackground(BITMAP *shot, int x0, int y0, int x1, int y1)
{
    return (x1 - x0 + 1) * (y1 - y0 + 1) - CountColour(shot, x0, y0, x1, y1, {100, 100, 100});
}

// The game's environment: the stand-in preloaded. A sanitizer build's runtime would insist on
// coming first among the preloaded libraries.
std::vector<std::string> PadEnv(const std::string &display, const FakePad &pad)
{
    const char *asan = std::getenv("ASAN_OPTIONS");
    return {"DISPLAY=" + display, "LD_PRELOAD=" QZ_FAKE_JOYSTICK, "QZ_FAKE_JS=" + pad.path(),
            std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":verify_asan_link_order=0"};
}

class PadPlay : public ::testing::Test
{
  protected:
    void SetUp() override { StartAllegroOnly(); }
};

} // namespace

TEST_F(PadPlay, StartStartsTheDpadSteersAndBackQuits)
{
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    FakePad pad;
    ASSERT_TRUE(pad.ok());
    Game game(RunDir(), PadEnv(x.name(), pad));

    BITMAP *title = WaitForPicture(x.name(), 40, TitleCard);
    ASSERT_NE(title, nullptr) << "no title card\n" << game.Output();
    destroy_bitmap(title);

    // The d-pad held up from before the start takes the craft into the top obstacle of the
    // first column, as Up does on the keyboard.
    pad.Axis(DPADY, -FULL);
    pad.Button(START, true);
    BITMAP *play = WaitForPicture(x.name(), 15, Playing);
    pad.Button(START, false);
    ASSERT_NE(play, nullptr) << "Start did not start the game\n" << game.Output();
    destroy_bitmap(play);

    BITMAP *bg = load_bitmap((RunDir() + "/bmp/bgimg2.bmp").c_str(), nullptr);
    ASSERT_NE(bg, nullptr);
    // An open ad's button fills the taskbar slot; with it empty nothing covers the video.
    auto clearview = [bg](BITMAP *shot) {
        return GameOver(shot) && SameArea(shot, 679, 742, bg, 679, 742, 160, 22);
    };
    BITMAP *over = WaitForPicture(x.name(), 25, clearview);
    pad.Axis(DPADY, 0);
    destroy_bitmap(bg);
    ASSERT_NE(over, nullptr) << "no GAME OVER: the d-pad did not steer into the obstacle";
    EXPECT_EQ(NotBackground(over, videox, 422, videox + 29, 440), 0) << "the craft left its row";
    EXPECT_GT(NotBackground(over, videox, videoy, videox + 35, videoy + 20), 50)
        << "not at the top";
    destroy_bitmap(over);

    pad.Button(BACK, true);
    EXPECT_EQ(game.WaitExit(5), 0) << "Back did not end the run\n" << game.Output();
}
