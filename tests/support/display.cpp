// A private virtual X display: an Xvfb server of its own, on a display number it picks itself.
#include "tests/support/display.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// One try at starting Xvfb; it picks a free display number and tells it on a pipe once it
// accepts connections.
int StartXvfb(const std::string &size, std::string &display)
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
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", size.c_str(), "-nolisten",
               "tcp", (char *)nullptr);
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
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return -1;
}

} // namespace

VirtualDisplay::VirtualDisplay(const std::string &size)
{
    // Two servers starting at once may race for the same number; the loser just tries again.
    for (int attempt = 0; attempt < 5 && pid <= 0; attempt++) {
        pid = StartXvfb(size, display);
        if (pid <= 0) usleep(200000);
    }
}

VirtualDisplay::~VirtualDisplay()
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}
