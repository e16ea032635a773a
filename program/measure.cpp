// The measuring build's counters: start-up steps, ticks and frames, the clock against the wall
// clock, CPU time and memory, printed on standard error when the run ends.
#include "program/measure.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <dirent.h>
#include <sys/resource.h>

#include "audio/sndlayer.h"
#include "audio/sound.h"
#include "base/layout.h"
#include "scene/playerbar.h"

// The banks' slots (audio/sound.cpp): an empty one means the sound was never decoded.
extern SndSound *fmod_sound[SOUNDCOUNT];
extern SndSound *fmod_music[MUSICCOUNT];
extern SndSound *fmod_narration[NARRATIONCOUNT];

namespace
{

constexpr int MAXMARKS = 8;
constexpr int MAXTHREADS = 32;
constexpr int VIDEOSECONDS = 130;                   // the clip's length; the clock stops at 2:10
constexpr const char *LAUNCHVAR = "QZ_LAUNCH_TIME"; // wall-clock seconds at exec, set by the script

struct Mark {
    const char *step;
    double at; // monotonic seconds
};

Mark marks[MAXMARKS];
int markcount = 0;
long seenthreads[MAXTHREADS]; // thread ids already named
int seencount = 0;
double mainwall = 0; // wall-clock seconds at the entry of main, to compare with the launch time

long logicticks = 0;
long frames = 0;
int ticksthispass = 0;     // logic ticks since the last frame
int mostticksperframe = 0; // the worst catch-up seen
long crowdedframes = 0;    // frames that followed more than one logic tick
double passstart = 0;      // when the first tick of this pass began
double tickstart = 0;
double lasttickdone = 0;
double longesttick = 0, longestframe = 0, longestpass = 0;
double passtotal = 0;      // time spent in ticks and frames, for the mean
double firstframe = 0;     // when the first frame reached the screen
double firstframetook = 0; // how long it took: it copies the whole screen
int soundsloaded = 0;      // sounds in the banks at the first frame, before release empties them
int lastsecond = 0;        // the last video second seen
double secondat[VIDEOSECONDS + 1]; // when each video second's tick ended

double Mono()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

double Wall()
{
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

double MarkAt(const char *step)
{
    for (int i = 0; i < markcount; i++)
        if (std::strcmp(marks[i].step, step) == 0) return marks[i].at;
    return 0;
}

double CpuSeconds(const timeval &user, const timeval &sys)
{
    return user.tv_sec + sys.tv_sec + (user.tv_usec + sys.tv_usec) / 1e6;
}

// One line per value, "qzmeasure <name> <value>", for the script to pick up.
void Put(const char *name, double value)
{
    std::fprintf(stderr, "qzmeasure %s %.3f\n", name, value);
}

int CountLoaded(SndSound *const *bank, int n)
{
    return static_cast<int>(std::count_if(bank, bank + n, [](SndSound *s) { return s; }));
}

void ReportStartup()
{
    const char *launch = std::getenv(LAUNCHVAR);
    if (launch) Put("startup.exec_to_main_ms", (mainwall - std::strtod(launch, nullptr)) * 1e3);
    const double entry = MarkAt("main");
    for (int i = 1; i < markcount; i++) {
        std::string name = std::string("startup.main_to_") + marks[i].step + "_ms";
        std::replace(name.begin(), name.end(), ' ', '_');
        Put(name.c_str(), (marks[i].at - entry) * 1e3);
    }
    Put("startup.main_to_first_frame_ms", (firstframe - entry) * 1e3);
    Put("startup.first_frame_took_ms", firstframetook * 1e3);
    Put("startup.sounds_loaded", soundsloaded);
}

// The timer's first period starts when the clock is installed, so video second k is due k
// seconds later; each is late by however long the loop took to wake and run the tick.
void ReportClock()
{
    const double clock = MarkAt("clock started");
    double latest = 0;
    for (int k = 1; k <= lastsecond; k++)
        latest = std::max(latest, secondat[k] - clock - k);
    Put("clock.video_seconds", lastsecond);
    if (lastsecond < VIDEOSECONDS) return;
    const double took = secondat[VIDEOSECONDS] - clock;
    Put("clock.wall_s_for_130_video_s", took);
    Put("clock.error_percent", (took - VIDEOSECONDS) / VIDEOSECONDS * 100);
    Put("clock.latest_second_ms", latest * 1e3);
}

void ReportLoop()
{
    Put("loop.logic_ticks", logicticks);
    Put("loop.frames", frames);
    Put("loop.frames_after_several_ticks", crowdedframes);
    Put("loop.most_ticks_before_a_frame", mostticksperframe);
    Put("loop.longest_tick_ms", longesttick * 1e3);
    Put("loop.longest_frame_ms", longestframe * 1e3); // the first, whole-screen one left out
    Put("loop.longest_pass_ms", longestpass * 1e3);
    Put("loop.mean_pass_ms", frames ? passtotal / frames * 1e3 : 0);
}

// Peak and current resident memory as the kernel counts them, in kB.
void ReportMemory()
{
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f) return;
    char line[256];
    long kb;
    while (std::fgets(line, sizeof line, f)) {
        if (std::sscanf(line, "VmHWM: %ld", &kb) == 1) Put("memory.vmhwm_kb", kb);
        if (std::sscanf(line, "VmRSS: %ld", &kb) == 1) Put("memory.vmrss_kb", kb);
        if (std::sscanf(line, "VmPeak: %ld", &kb) == 1) Put("memory.vmpeak_kb", kb);
    }
    std::fclose(f);
}

void ReportCpu()
{
    rusage self{}, thread{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_THREAD, &thread);
    const double cpu = CpuSeconds(self.ru_utime, self.ru_stime);
    const double wall = Mono() - MarkAt("main");
    Put("cpu.process_s", cpu);
    Put("cpu.main_thread_s", CpuSeconds(thread.ru_utime, thread.ru_stime));
    Put("cpu.wall_s", wall);
    Put("cpu.percent_of_one_core", wall > 0 ? cpu / wall * 100 : 0);
}

// The libraries start their threads without names; each new one is named after the first
// step it appeared by ("by allegro started": Allegro's X11 input thread, "by sounds
// loaded": OpenAL Soft's, ...), so the script can tell them apart by their CPU counts.
void NameNewThreads(const char *step)
{
    DIR *dir = opendir("/proc/self/task");
    if (!dir) return;
    while (dirent *e = readdir(dir)) {
        const long tid = std::strtol(e->d_name, nullptr, 10);
        if (tid <= 0 || std::count(seenthreads, seenthreads + seencount, tid)) continue;
        if (seencount < MAXTHREADS) seenthreads[seencount++] = tid;
        const std::string path = std::string("/proc/self/task/") + e->d_name + "/comm";
        if (FILE *f = std::fopen(path.c_str(), "w")) {
            std::fprintf(f, "by %.12s", step); // the kernel keeps 15 characters
            std::fclose(f);
        }
    }
    closedir(dir);
}

} // namespace

void MeasureMark(const char *step)
{
    if (markcount == 0) mainwall = Wall();
    if (markcount < MAXMARKS) marks[markcount++] = {step, Mono()};
    NameNewThreads(step);
}

void MeasureTickStart()
{
    tickstart = Mono();
    if (ticksthispass == 0) passstart = tickstart;
}

void MeasureTickDone()
{
    lasttickdone = Mono();
    longesttick = std::max(longesttick, lasttickdone - tickstart);
    logicticks++;
    ticksthispass++;
    const int second = gamet / updates_per_second;
    if (second != lastsecond && second <= VIDEOSECONDS) {
        secondat[second] = lasttickdone;
        lastsecond = second;
    }
}

void MeasureFrameDone()
{
    const double now = Mono();
    if (frames == 0) {
        firstframe = now;
        firstframetook = now - lasttickdone;
        soundsloaded = CountLoaded(fmod_sound, SOUNDCOUNT) + CountLoaded(fmod_music, MUSICCOUNT) +
                       CountLoaded(fmod_narration, NARRATIONCOUNT);
    } else
        longestframe = std::max(longestframe, now - lasttickdone);
    frames++;
    longestpass = std::max(longestpass, now - passstart);
    passtotal += now - passstart;
    mostticksperframe = std::max(mostticksperframe, ticksthispass);
    if (ticksthispass > 1) crowdedframes++;
    ticksthispass = 0;
}

void MeasureReport()
{
    ReportStartup();
    ReportClock();
    ReportLoop();
    ReportCpu();
    ReportMemory();
}
