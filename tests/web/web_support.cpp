// The web game in headless Chromium: the served zip, the driven browser, the recorded sound.
#include "tests/web/web_support.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/e2e/e2e_support.h"
#include "tests/e2e/heard.h"

namespace fs = std::filesystem;

namespace
{

constexpr const char *PYTHON = "/usr/bin/python3"; // Debian's, which has selenium
constexpr double STARTSECONDS = 60;                // for a server or a browser to come up
constexpr double POLL = 0.01;                      // between two looks at a file's size

// mkdtemp fills in the trailing XXXXXX of the buffer in place, so "qz web " gives a path such as
// "/tmp/qz web " plus six characters, spaces included; an empty string means the folder could not
// be made.
std::string TempDir(const char *name)
{
    std::string tmpl = std::string("/tmp/") + name + "XXXXXX";
    if (!mkdtemp(tmpl.data())) return "";
    return tmpl;
}

// Starts argv with its standard input and output on pipes (either may be nullptr for none) and
// its errors at `errpath`; extra environment as "NAME=value".
int Spawn(const std::vector<std::string> &argv, int *in, int *out, const std::string &errpath,
          const std::vector<std::string> &env = {}, const std::string &cwd = "")
{
    int inpipe[2] = {-1, -1}, outpipe[2] = {-1, -1};
    // Pipes are made only for the streams asked for; if either fails, no process is started and -1
    // is returned.
    if ((in && pipe(inpipe) != 0) || (out && pipe(outpipe) != 0)) return -1;
    const int pid = fork();
    if (pid == 0) {
        if (in) dup2(inpipe[0], 0);
        if (out) dup2(outpipe[1], 1);
        // Errors are appended to `errpath`, and with no output pipe standard output goes there
        // too, so the child's chatter lands in its log rather than in the test's output.
        const int err = open(errpath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(err, 2);
        if (!out) dup2(err, 1);
        // putenv keeps the pointer it is given, so each setting is copied first; this touches only
        // the child's environment.
        for (const std::string &e : env)
            putenv(strdup(e.c_str()));
        // 126 and 127 follow the shell's codes for a command that could not run or was not found.
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        // Making the child the leader of its own process group lets Stop signal everything it
        // starts, such as the server or the browser under python.
        setpgid(0, 0);
        execvp(args[0], args.data());
        _exit(127);
    }
    // The parent closes the child's ends of the pipes so that end of file is seen once either side
    // closes.
    if (in) {
        close(inpipe[0]);
        *in = inpipe[1];
    }
    if (out) {
        close(outpipe[1]);
        *out = outpipe[0];
    }
    return pid;
}

// Signals the group and then the process, reaps it, and sets `pid` to -1 so a second call, like
// the destructor's after Site::Stop, does nothing.
void Stop(int &pid, int sig = SIGTERM)
{
    if (pid <= 0) return;
    kill(-pid, sig);
    kill(pid, sig);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// A line from `fd` within `seconds`, without the newline; empty on timeout or end.
std::string ReadLineFrom(int fd, std::string &pending, double seconds)
{
    // `pending` carries bytes read past the last newline from one call to the next, so each
    // descriptor needs the same string every time.
    const double until = Now() + seconds;
    for (;;) {
        const size_t nl = pending.find('\n');
        if (nl != std::string::npos) {
            std::string line = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            return line;
        }
        // The time left in milliseconds for poll; 1.5 s left gives 1500, and nothing left ends the
        // wait.
        const int wait = static_cast<int>((until - Now()) * 1000);
        if (wait <= 0) return "";
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, wait) <= 0) return "";
        char buf[4096];
        const ssize_t n = read(fd, buf, sizeof buf);
        // Zero is the end of the stream; a partial line read before it stays in `pending`.
        if (n <= 0) return "";
        pending.append(buf, n);
    }
}

} // namespace

std::string WebZip()
{
    return QZ_WEBZIP;
}

Site::Site(const std::string &zip, Hosting hosting)
{
    // The folder's name holds spaces and an apostrophe, which is why the unzip command below wraps
    // it in double quotes.
    root = TempDir("qz web ");
    dir = root + "/the game's site";
    fs::create_directories(dir);
    const std::string unzip = "unzip -q '" + zip + "' -d \"" + dir + "\"";
    // If unzip fails no server is started, `port` stays 0 and ok() is false.
    if (std::system(unzip.c_str()) != 0) return;
    int out = -1;
    std::vector<std::string> argv = {PYTHON, "-u", QZ_SOURCEDIR "/tests/web/serve.py",
                                     root + "/sent.log"};
    if (hosting == Hosting::GZIPENCODED) argv.push_back("--gzip-encoded");
    // In a folder: the host serves the folder above, where its logs are too.
    if (hosting == Hosting::SUBFOLDER) path = "/the%20game's%20site/";
    // A subfolder host serves `root`, so the page is reached through the encoded folder name in
    // `path`; otherwise the game's folder is the site's root.
    pid = Spawn(argv, nullptr, &out, root + "/server.log", {},
                hosting == Hosting::SUBFOLDER ? root : dir);
    // It names its port on its first line: "Serving HTTP on 127.0.0.1 port 41234 (...) ...".
    std::string pending;
    const std::string line = ReadLineFrom(out, pending, STARTSECONDS);
    const size_t at = line.find(" port ");
    // Six characters skip " port ", so "... port 41234 (...)" gives 41234; with no such line, or
    // none within the time, `port` stays 0.
    if (at != std::string::npos) port = std::atoi(line.c_str() + at + 6);
    close(out);
}

Site::~Site()
{
    ::Stop(pid);
    std::error_code err;
    fs::remove_all(root, err);
}

void Site::Stop()
{
    ::Stop(pid);
}

// Each record is read as "bytes status path" separated by whitespace; reading stops at the first
// that does not parse that way.
std::vector<Site::Sent> Site::Log() const
{
    std::ifstream log(root + "/sent.log");
    std::vector<Sent> sent;
    Sent s;
    while (log >> s.bytes >> s.status >> s.path)
        sent.push_back(s);
    return sent;
}

Pulse::Pulse()
{
    dir = TempDir("qzpulse");
    std::ofstream(dir + "/pulse.pa") << "load-module module-null-sink sink_name=qz\n"
                                        "set-default-sink qz\n"
                                        "load-module module-native-protocol-unix socket="
                                     << dir << "/native auth-anonymous=1\n";
    // Its own home and runtime folder, so that nothing of another server is found or touched.
    const std::vector<std::string> env = {"HOME=" + dir, "XDG_RUNTIME_DIR=" + dir,
                                          "XDG_CONFIG_HOME=" + dir};
    // -n loads no configuration but the file above, and --daemonize=no keeps the server a child of
    // this process so Stop can end it.
    daemon = Spawn({"pulseaudio", "-n", "-F", dir + "/pulse.pa", "--daemonize=no",
                    "--exit-idle-time=-1", "--disable-shm"},
                   nullptr, nullptr, dir + "/pulse.log", env);
    // Asks the server for its info every 50 ms until it answers or a minute passes; `ready` stays
    // false if it never does.
    const double until = Now() + STARTSECONDS;
    while (Now() < until && !ready) {
        const std::string ask = "PULSE_SERVER=" + server() + " pactl info >/dev/null 2>&1";
        ready = std::system(ask.c_str()) == 0;
        if (!ready) Sleep(0.05);
    }
}

void Pulse::Record()
{
    parec = Spawn({"parec", "-d", "qz.monitor", "--raw", "--format=float32le",
                   "--rate=" + std::to_string(HEARDRATE), "--channels=1", "--latency-msec=20",
                   dir + "/out.raw"},
                  nullptr, nullptr, dir + "/parec.log", {"PULSE_SERVER=" + server()});
}

double Pulse::RecordedSeconds() const
{
    std::error_code err;
    const auto bytes = fs::file_size(dir + "/out.raw", err);
    // Raw mono float samples: 192000 bytes at a rate of 48000 are 192000 / 4 / 48000 = 1 s; a
    // missing file counts as 0.
    return err ? 0 : double(bytes) / sizeof(float) / HEARDRATE;
}

bool Pulse::WaitForSeconds(double seconds) const
{
    // `seconds` counts from Record, not from now, so the minute more covers a slow start.
    const double until = Now() + seconds + STARTSECONDS;
    while (RecordedSeconds() < seconds)
        if (Now() > until)
            return false;
        else
            Sleep(POLL);
    return true;
}

std::vector<float> Pulse::Recording() const
{
    std::ifstream f(dir + "/out.raw", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Only whole samples are kept, since parec may be mid-write: 10 bytes give 2 floats.
    std::vector<float> s(bytes.size() / sizeof(float));
    std::memcpy(s.data(), bytes.data(), s.size() * sizeof(float));
    return s;
}

Pulse::~Pulse()
{
    Stop(parec);
    Stop(daemon);
    std::error_code err;
    fs::remove_all(dir, err);
}

Browser::Browser(const std::string &pulseserver)
{
    userdata = TempDir("qzchromium");
    std::vector<std::string> env;
    if (!pulseserver.empty()) env.push_back("PULSE_SERVER=" + pulseserver);
    pid = Spawn({PYTHON, QZ_SOURCEDIR "/tests/web/browser.py", userdata}, &in, &out,
                userdata + "/browser.log", env);
    // Ready only if browser.py's first line is exactly "ok".
    started = ReadLineFrom(out, pending, STARTSECONDS) == "ok";
}

Browser::~Browser()
{
    // Asks browser.py to quit, closes its input, and reads until its output ends or a minute
    // passes before reaping it; then Stop has nothing left to stop.
    if (in >= 0) {
        (void)!write(in, "quit\n", 5);
        close(in);
        // It closes the browser on its way out.
        std::string rest;
        while (!ReadLineFrom(out, rest, STARTSECONDS).empty()) {
        }
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    Stop(pid);
    if (out >= 0) close(out);
    std::error_code err;
    fs::remove_all(userdata, err);
}

std::string Browser::ReadLine()
{
    return ReadLineFrom(out, pending, STARTSECONDS);
}

std::string Browser::Do(const std::string &command)
{
    const std::string line = command + "\n";
    // A short write means the pipe is gone; a reply that does not come in time reads as empty.
    if (write(in, line.data(), line.size()) != ssize_t(line.size())) return "error: no browser";
    return ReadLine();
}

BITMAP *Browser::Canvas()
{
    const std::string base = userdata + "/canvas";
    if (Do("canvas " + base + ".png") != "ok") return nullptr;
    // BMP3: the plain 24-bit layout that the library reads.
    const std::string cmd = "convert " + base + ".png BMP3:" + base + ".bmp";
    if (std::system(cmd.c_str()) != 0) return nullptr;
    BITMAP *shot = load_bitmap((base + ".bmp").c_str(), nullptr);
    if (!shot) return nullptr;
    // The shot is copied into a 32-bit bitmap, so comparisons always get the same depth whatever
    // the loaded file's depth.
    BITMAP *b = create_bitmap_ex(32, shot->w, shot->h);
    blit(shot, b, 0, 0, 0, 0, shot->w, shot->h);
    destroy_bitmap(shot);
    return b;
}

BITMAP *Browser::WaitForCanvas(double seconds, const std::function<bool(BITMAP *)> &wanted)
{
    const double until = Now() + seconds;
    // There is no pause between tries; each is a full screenshot round trip, and a failed shot
    // just tries again.
    while (Now() < until) {
        BITMAP *b = Canvas();
        if (b && wanted(b)) return b;
        if (b) destroy_bitmap(b);
    }
    return nullptr;
}

bool Browser::WaitFor(double seconds, const std::string &js, const std::string &answer)
{
    const double until = Now() + seconds;
    // The answer is compared as JSON text, so a string must come with its quotes, such as
    // "\"ready\"".
    while (Now() < until)
        if (Eval(js) == answer) return true;
    return false;
}
