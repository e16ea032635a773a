// A stand-in for the game's nap: sleeps 3 ms at a time until told to stop, and reports how
// late the machine woke it. Run beside the game, it shows the stalls of the machine itself,
// which the catch-up loop has to answer with ticks run back to back and frames left out.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace
{

constexpr auto NAP = std::chrono::milliseconds(3);
constexpr double TICKMS = 1000.0 / 30; // one logic tick
std::atomic<bool> stop{false};

void Stop(int)
{
    stop = true;
}

} // namespace

int main()
{
    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    using Clock = std::chrono::steady_clock;
    double worst = 0;
    long naps = 0, overtick = 0;
    while (!stop) {
        const Clock::time_point before = Clock::now();
        std::this_thread::sleep_for(NAP);
        const double late =
            std::chrono::duration<double, std::milli>(Clock::now() - before - NAP).count();
        worst = late > worst ? late : worst;
        overtick += late > TICKMS;
        naps++;
    }
    std::printf("qzmeasure probe.naps %ld\nqzmeasure probe.worst_late_ms %.1f\n"
                "qzmeasure probe.late_by_over_a_tick %ld\n",
                naps, worst, overtick);
    return 0;
}
