// Running the real game under a virtual X display: launch, keys, screenshots, exit codes.
#include "tests/e2e/e2e_support.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/files.h"

double Now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

void Sleep(double seconds)
{
    timespec t{static_cast<time_t>(seconds), static_cast<long>((seconds - (time_t)seconds) * 1e9)};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

std::string RunDir()
{
    return QZ_RUNDIR;
}

Game::Game(const std::string &rundir, const std::vector<std::string> &env,
           const std::string &program)
{
    char tmpl[] = "/tmp/qzoutXXXXXX";
    const int fd = mkstemp(tmpl);
    outpath = tmpl;
    started = Now();
    pid = fork();
    if (pid == 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        for (const std::string &e : env) {
            const size_t eq = e.find('=');
            const std::string name = e.substr(0, eq), value = e.substr(eq + 1);
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        if (chdir(rundir.c_str()) != 0) _exit(126);
        execl(program.c_str(), "quibberzap", (char *)nullptr);
        _exit(127);
    }
    close(fd);
}

Game::~Game()
{
    if (pid > 0 && Running()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    std::remove(outpath.c_str());
}

bool Game::Running()
{
    if (pid <= 0) return false;
    int status;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) {
        exitstatus = status;
        pid = -pid; // remember it ended
        return false;
    }
    return true;
}

int Game::WaitExit(double seconds)
{
    const double until = Now() + seconds;
    while (Running()) {
        if (Now() > until) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = -pid;
            return -1000;
        }
        Sleep(0.01);
    }
    if (WIFEXITED(exitstatus)) return static_cast<signed char>(WEXITSTATUS(exitstatus));
    return -2000 - WTERMSIG(exitstatus);
}

std::string Game::Output() const
{
    std::ifstream f(outpath);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

double Game::SecondsSinceStart() const
{
    return Now() - started;
}

BITMAP *Screenshot(const std::string &display, const std::string &savepng)
{
    char tmpl[] = "/tmp/qzshotXXXXXX";
    const int fd = mkstemp(tmpl);
    close(fd);
    const std::string bmp = std::string(tmpl) + ".bmp";
    // BMP3: the plain 24-bit layout that the library reads.
    std::string cmd = "DISPLAY=" + display + " import -window root -depth 8 BMP3:" + bmp;
    if (!savepng.empty()) cmd += " && convert " + bmp + " " + savepng;
    BITMAP *b = nullptr;
    if (std::system((cmd + " 2>/dev/null").c_str()) == 0) b = load_bitmap(bmp.c_str(), nullptr);
    std::remove(tmpl);
    std::remove(bmp.c_str());
    return b;
}

void Xdo(const std::string &display, const std::string &args)
{
    std::system(("DISPLAY=" + display + " xdotool " + args + " 2>/dev/null").c_str());
}

void CopyRunDir(const std::string &rundir)
{
    const std::string src = RunDir();
    std::system(("mkdir -p " + rundir + " && cp -r " + src + "/bmp " + src + "/sound " + src +
                 "/quibberzap " + rundir)
                    .c_str());
}

ScratchRunDir::ScratchRunDir()
{
    char tmpl[] = "/tmp/qzrunXXXXXX";
    dir = mkdtemp(tmpl);
    CopyRunDir(dir);
}

ScratchRunDir::~ScratchRunDir()
{
    std::system(("rm -rf " + dir).c_str());
}

WaveOutput::WaveOutput(const std::string &keepas) : keep(keepas)
{
    char tmpl[] = "/tmp/qzwavXXXXXX";
    dir = mkdtemp(tmpl);
    SoundConfig(dir, "wave", wav());
}

WaveOutput::~WaveOutput()
{
    if (!keep.empty() && ::testing::Test::HasFailure())
        std::system(("cp " + wav() + " " + RunDir() + "/" + keep).c_str());
    std::system(("rm -rf " + dir).c_str());
}

bool WaveOutput::Finished() const
{
    const std::string bytes = ReadBytes(wav());
    const unsigned char *b = reinterpret_cast<const unsigned char *>(bytes.data());
    if (bytes.size() < 12) return false;
    const uint32_t riff = b[4] | b[5] << 8 | b[6] << 16 | uint32_t(b[7]) << 24;
    return riff == bytes.size() - 8;
}
