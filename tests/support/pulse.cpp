// A private PulseAudio server whose one output is a null sink, and real-time recordings of it.
#include "tests/support/pulse.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

constexpr double STARTLIMIT = 30;   // seconds a server may take to answer on a loaded machine
constexpr long STARTEDBYTES = 4096; // a recording's header and its first samples
constexpr long POLLNS = 20000000;   // 20 ms between looks

void Nap()
{
    timespec t{0, POLLNS};
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

double Seconds()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// Starts `argv` with its output and errors going to `log`; its process id, or -1.
int Spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env,
          const std::string &log)
{
    std::vector<char *> args;
    for (const std::string &a : argv)
        args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    const int pid = fork();
    if (pid == 0) {
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        for (const std::string &e : env)
            putenv(const_cast<char *>(e.c_str()));
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// True once the socket at `path` takes a connection: the server loads the null sink before the
// protocol module that makes the socket, so then the sink is there too.
bool Answers(const std::string &path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    const bool ok = connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

// Ends a process politely with `sig` and reaps it.
void End(int pid, int sig)
{
    kill(pid, sig);
    waitpid(pid, nullptr, 0);
}

} // namespace

PulseServer::PulseServer()
{
    char tmpl[] = "/tmp/qzpulseXXXXXX";
    if (!mkdtemp(tmpl)) return;
    dir = tmpl;
    socket = dir + "/native";
    // No default script (-n): the sink and the socket only, with no cookie to share, no
    // suspending when idle and no exit when idle.
    std::ofstream(dir + "/server.pa")
        << "load-module module-null-sink sink_name=" << SINK
        << " rate=44100 channels=2\n"
           "load-module module-native-protocol-unix auth-anonymous=1 socket="
        << socket << "\nset-default-sink " << SINK << "\n";
    // HOME and the runtime folder are the scratch folder, so that nothing of the user's or
    // of another server's is read or written.
    pid = Spawn(
        {"pulseaudio", "-n", "-F", dir + "/server.pa", "--daemonize=no", "--exit-idle-time=-1",
         "--use-pid-file=no", "--disallow-exit", "--disallow-module-loading", "--realtime=no",
         "--high-priority=no", "--log-target=stderr"},
        {"HOME=" + dir, "XDG_RUNTIME_DIR=" + dir, "XDG_CONFIG_HOME=" + dir}, dir + "/server.log");
    if (pid <= 0) return;
    const double until = Seconds() + STARTLIMIT;
    while (!Answers(socket)) {
        if (waitpid(pid, nullptr, WNOHANG) == pid || Seconds() > until) {
            if (waitpid(pid, nullptr, WNOHANG) == 0) End(pid, SIGKILL);
            pid = -1;
            std::fprintf(stderr, "the private PulseAudio server did not start; its log:\n");
            std::system(("cat " + dir + "/server.log >&2").c_str());
            return;
        }
        Nap();
    }
}

PulseServer::~PulseServer()
{
    if (pid > 0) End(pid, SIGTERM);
    if (!dir.empty()) std::system(("rm -rf '" + dir + "'").c_str());
}

PulseRecording::PulseRecording(const PulseServer &server, const std::string &wav)
{
    if (!server.ok()) return;
    // Short fragments, so that the recording is written as it goes rather than seconds late.
    pid = Spawn({"parec", "-d", std::string(PulseServer::SINK) + ".monitor", "--file-format=wav",
                 "--format=s16le", "--rate=44100", "--channels=2", "--latency-msec=50", wav},
                {server.Env()}, "/dev/null");
    if (pid <= 0) return;
    // The sink plays silence when nothing else, so the file grows from the moment the stream
    // runs: past its header, the recording has begun.
    const double until = Seconds() + STARTLIMIT;
    for (;;) {
        std::ifstream f(wav, std::ios::binary | std::ios::ate);
        if (f && f.tellg() > STARTEDBYTES) return;
        if (waitpid(pid, nullptr, WNOHANG) == pid || Seconds() > until) break;
        Nap();
    }
    if (waitpid(pid, nullptr, WNOHANG) == 0) End(pid, SIGKILL);
    pid = -1;
}

PulseRecording::~PulseRecording()
{
    if (pid > 0) End(pid, SIGKILL);
}

bool PulseRecording::Stop()
{
    if (pid <= 0) return false;
    kill(pid, SIGINT);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
