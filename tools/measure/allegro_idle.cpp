// An empty Allegro program: the X11 system, keyboard, the game's screen mode and a 30 Hz timer, and
// a loop that naps 3 ms at a time until a tick is pending, as the game's loop does, but then
// does no work. What it costs is what the design costs before a game on it does anything;
// measure_run.sh sets it beside the game's figures.
#include <allegro.h>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace
{

constexpr int DEFAULTSECONDS = 20;
constexpr int WINDOWW = 1024; // the game's screen
constexpr int WINDOWH = 768;
constexpr int TIMERPERIOD = 39772; // 30 per second, as the game's timer
constexpr int TICKSPERSECOND = 30;
constexpr int NAPMS = 3; // the game's nap while no tick is pending
std::atomic<int> pending{0};

void Count()
{
    pending.fetch_add(1);
}

} // namespace

int main(int argc, char **argv)
{
    const int seconds = argc > 1 ? std::atoi(argv[1]) : DEFAULTSECONDS;
    if (install_allegro(SYSTEM_AUTODETECT, &errno, atexit) != 0) return EXIT_FAILURE;
    install_keyboard();
    set_color_depth(32);
    // The game's own choice: full screen, else a window.
    if (set_gfx_mode(GFX_AUTODETECT_FULLSCREEN, WINDOWW, WINDOWH, 0, 0) != 0 &&
        set_gfx_mode(GFX_AUTODETECT_WINDOWED, WINDOWW, WINDOWH, 0, 0) != 0)
        return EXIT_FAILURE;
    install_timer();
    install_int_ex(Count, TIMERPERIOD);
    // Counted in ticks, as the game counts its time.
    for (int done = 0; done < seconds * TICKSPERSECOND; done++) {
        while (pending.load() == 0)
            rest(NAPMS);
        pending.fetch_sub(1);
    }
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    const double cpu =
        r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    std::printf("qzmeasure idle.cpu_s %.3f\nqzmeasure idle.percent_of_one_core %.3f\n", cpu,
                cpu / seconds * 100);
    return 0;
}
END_OF_MAIN()
