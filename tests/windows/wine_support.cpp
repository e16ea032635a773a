// The Windows game from its zip, run under Wine on a virtual X display.
#include "tests/windows/wine_support.h"

#include "base/layout.h"
#include "tests/support/headless.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{

const std::string wine = "/usr/lib/wine/wine64"; // Debian's loader, not on the PATH

// What a command prints, without the last line end.
std::string Capture(const std::string &cmd)
{
    std::string out;
    if (FILE *p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (std::fgets(buf, sizeof buf, p))
            out += buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

const std::string wineserver = "/usr/lib/wine/wineserver";

// Ends every Wine process of the shared prefix and waits for its server to go: a server left
// from the test before, with its desktop process tied to that test's display, would take the
// next test's game in with it, so each test starts and ends with none.
void StopWine()
{
    const std::string env = "WINEPREFIX='" QZ_WINEPREFIX "' ";
    std::system((env + wineserver + " -k 2>/dev/null; " + env + wineserver + " -w").c_str());
}

} // namespace

WineFolder::WineFolder()
{
    // The prefix is made once, before any test, by make_prefix.sh, which marks it when whole.
    if (access(QZ_WINEPREFIX "/.qz-ready-gdi", F_OK) != 0) {
        ADD_FAILURE() << "no Wine prefix at " QZ_WINEPREFIX;
        return;
    }
    StopWine();
    char tmpl[] = "/tmp/qzwinXXXXXX";
    top = mkdtemp(tmpl);
    const std::string games = top + "/My Games";
    homedir = top + "/home";
    const std::string cmd =
        "mkdir -p '" + games + "' '" + homedir + "' && unzip -q '" QZ_WINZIP "' -d '" + games + "'";
    if (std::system(cmd.c_str()) == 0) game = games + "/quibberzap";
}

WineFolder::~WineFolder()
{
    // A failed test leaves the screen as it was beside the game, for a look.
    if (::testing::Test::HasFailure() && !lastdisplay.empty())
        if (BITMAP *shot = Screenshot(lastdisplay)) {
            const std::string name =
                std::string("wine_") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
            SaveForReview(shot, (name + ".bmp").c_str());
            destroy_bitmap(shot);
        }
    for (Game *g : started)
        delete g;
    StopWine();
    std::system(("rm -rf '" + top + "'").c_str());
}

Game *WineFolder::Start(const std::string &display, const std::string &cwd)
{
    // Sound goes to the private server through Wine's PulseAudio driver alone: with its ALSA
    // driver off, Wine cannot fall back on whatever ALSA finds on the machine. The server holds
    // what the game's output asks of it, as on a player's machine.
    Game *g = new Game(cwd.empty() ? game : cwd,
                       {"DISPLAY=" + display, "WINEPREFIX=" QZ_WINEPREFIX, "WINEDEBUG=-all",
                        "HOME=" + homedir, "WINEDLLOVERRIDES=winealsa.drv=d", pulse.Env()},
                       {wine, game + "/quibberzap.exe"});
    started.push_back(g);
    lastdisplay = display;
    return g;
}

// The game's window as big as its picture: Wine has finished making it, full screen or not.
static bool FullSized(const std::string &display, const std::string &window)
{
    int w = 0, h = 0;
    const std::string geometry =
        Capture("DISPLAY=" + display + " xdotool getwindowgeometry " + window + " 2>/dev/null");
    const size_t at = geometry.find("Geometry: ");
    return at != std::string::npos &&
           std::sscanf(geometry.c_str() + at, "Geometry: %dx%d", &w, &h) == 2 && w >= screenwidth &&
           h >= screenheight;
}

bool WineFolder::Focus(const std::string &display, double seconds, const std::string &instead)
{
    const double until = Now() + seconds;
    do {
        const std::string window = FindWindow(display, "^quibberzap$", 0);
        if (!window.empty() && FullSized(display, window)) {
            Xdo(display, "windowfocus --sync " + window);
            return Capture("DISPLAY=" + display + " xdotool getwindowfocus 2>/dev/null") == window;
        }
        if (!instead.empty() && !FindWindow(display, instead, 0).empty()) return false;
        Sleep(0.2);
    } while (Now() < until);
    return false;
}

bool DesktopShown(BITMAP *shot, BITMAP *bg)
{
    return SameArea(shot, 0, 0, bg, 0, 0, 70, 700) && SameArea(shot, 600, 0, bg, 600, 0, 424, 60);
}

std::string FindWindow(const std::string &display, const std::string &title, double seconds)
{
    const double until = Now() + seconds;
    do {
        // Only a window that is mapped: one that Wine has made but not yet shown takes no keys.
        const std::string id =
            Capture("DISPLAY=" + display + " xdotool search --onlyvisible --name '" + title +
                    "' 2>/dev/null | head -n 1");
        if (!id.empty()) return id;
        Sleep(0.2);
    } while (Now() < until);
    return "";
}
