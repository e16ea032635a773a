// The Windows game from its zip, run under Wine on a virtual X display.
#include "tests/windows/wine_support.h"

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
    // Wine draws DirectDraw through OpenGL by default, on this machine's software renderer,
    // which lets a full-screen frame take several times its 33 ms; its GDI renderer is fast.
    // Frame-counted waits (the 30 frames of start menu) would otherwise run long.
    std::system(("WINEPREFIX='" + prefix + "' WINEDEBUG=-all " + wine +
                 " reg add 'HKCU\\Software\\Wine\\Direct3D' /v renderer /d gdi /f >/dev/null 2>&1")
                    .c_str());
    // wineboot and reg return before the server has written the registry out.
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
