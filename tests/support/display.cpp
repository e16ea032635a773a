// A private virtual X display: an Xvfb server of its own, on a display number it picks itself.
#include "tests/support/display.h"

#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

void Stop(int pid)
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

constexpr int FIRSTDISPLAY = 100; // display numbers the tests spread over
constexpr int DISPLAYS = 800;

// One try at starting Xvfb on display `number`; it tells the number on a pipe once it accepts
// connections, and gives up at once when another server holds that number.
int StartXvfb(int number, const std::string &size, std::string &display)
{
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const int pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        const std::string fd = std::to_string(fds[1]);
        const std::string name = ":" + std::to_string(number);
        execlp("Xvfb", "Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-screen", "0", size.c_str(),
               "-nolisten", "tcp", "-noreset", (char *)nullptr);
        _exit(127);
    }
    close(fds[1]);
    char buf[32] = {};
    ssize_t got = 0, n;
    while (got < (ssize_t)sizeof buf - 1 &&
           (n = read(fds[0], buf + got, sizeof buf - 1 - got)) > 0) {
        got += n;
        if (std::strchr(buf, '\n')) break;
    }
    close(fds[0]);
    if (got > 0 && buf[0] >= '0' && buf[0] <= '9') {
        display = ":" + std::to_string(std::atoi(buf));
        return pid;
    }
    Stop(pid);
    return -1;
}

// True once a client can open the display. The server runs with -noreset: by default it resets
// when its last client leaves, and refuses connections meanwhile, so a test's first short-lived
// client (this check, xdotool, import) would leave the game a display that turns it away.
bool Answers(const std::string &display)
{
    for (int i = 0; i < 40; i++) {
        if (Display *d = XOpenDisplay(display.c_str())) {
            XCloseDisplay(d);
            return true;
        }
        usleep(50000);
    }
    return false;
}

} // namespace

VirtualDisplay::VirtualDisplay(const std::string &size)
{
    // Each test takes a number of its own rather than the lowest free one: a server that is
    // shutting down removes its socket late, and would take a newcomer's socket on the same
    // number with it. A number that is taken just moves the next try on.
    const int start = (int)(getpid() * 7919u % DISPLAYS);
    for (int attempt = 0; attempt < 20 && pid <= 0; attempt++) {
        pid = StartXvfb(FIRSTDISPLAY + (start + attempt * 37) % DISPLAYS, size, display);
        if (pid > 0 && !Answers(display)) {
            Stop(pid);
            pid = -1;
        }
        if (pid <= 0) usleep(50000);
    }
}

VirtualDisplay::~VirtualDisplay()
{
    if (pid > 0) Stop(pid);
}
