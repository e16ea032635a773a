// The Windows game from its zip, run under Wine on a virtual X display.
#include "tests/windows/wine_support.h"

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

// A new prefix takes Wine most of a minute; the first test to run makes it for all of them.
// CTest runs the tests one at a time (they share the lock "wine"), so no two make it at once.
void EnsurePrefix()
{
    const std::string prefix = QZ_WINEPREFIX;
    if (access((prefix + "/system.reg").c_str(), F_OK) == 0) return;
    const std::string cmd = "WINEPREFIX='" + prefix + "' WINEDEBUG=-all DISPLAY= " + wine +
                            " wineboot -i >/dev/null 2>&1";
    std::system(cmd.c_str());
    // wineboot returns before the server has written the registry out.
    std::system(("WINEPREFIX='" + prefix + "' /usr/lib/wine/wineserver -w").c_str());
}

} // namespace

WineFolder::WineFolder()
{
    EnsurePrefix();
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
    for (Game *g : started)
        delete g;
    std::system(("rm -rf '" + top + "'").c_str());
}

Game *WineFolder::Start(const std::string &display, const std::string &cwd)
{
    Game *g = new Game(
        cwd.empty() ? game : cwd,
        {"DISPLAY=" + display, "WINEPREFIX=" QZ_WINEPREFIX, "WINEDEBUG=-all", "HOME=" + homedir},
        {wine, game + "/quibberzap.exe"});
    started.push_back(g);
    return g;
}

bool DesktopShown(BITMAP *shot, BITMAP *bg)
{
    return SameArea(shot, 0, 0, bg, 0, 0, 70, 700) && SameArea(shot, 600, 0, bg, 600, 0, 424, 60);
}

std::string FindWindow(const std::string &display, const std::string &title, double seconds)
{
    const double until = Now() + seconds;
    do {
        const std::string id = Capture("DISPLAY=" + display + " xdotool search --name '" + title +
                                       "' 2>/dev/null | head -n 1");
        if (!id.empty()) return id;
        Sleep(0.2);
    } while (Now() < until);
    return "";
}
