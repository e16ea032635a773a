// The web sound layer and the banks built with Emscripten, run under node with a stand-in for
// Web Audio: the game's own sounds load, spoilt ones leave empty slots, the music is fed by
// the pump across the game's rests, and what the page pays is printed: times by the clock and by
// the process's CPU use, since a busy machine stretches the first.
// Run by web_layer_check.sh; argument: the game's folder. Exits 1 on a failed check.
#include <emscripten.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "audio/sndlayer.h"
#include "audio/sndlayer_web.h"
#include "audio/sound.h"

extern SndSound *fmod_sound[SOUNDCOUNT];
extern SndSound *fmod_music[MUSICCOUNT];
extern SndSound *fmod_narration[NARRATIONCOUNT];
extern SndChannel narration_channel[NARRATIONCOUNT];

namespace fs = std::filesystem;

constexpr unsigned RESTMS = 4;  // a rest of the game in a browser
constexpr double PLAYMS = 3000; // the music played while the pump is timed

static int failures = 0;

// The process's CPU time so far, every thread of node's included.
static double CpuMs()
{
    return EM_ASM_DOUBLE({
        const u = process.cpuUsage();
        return (u.user + u.system) / 1000;
    });
}

static void Check(bool ok, const char *what)
{
    if (!ok) {
        printf("FAILED: %s\n", what);
        failures++;
    }
}

static int Loaded(SndSound *const *bank, int count)
{
    return (int)std::count_if(bank, bank + count, [](SndSound *s) { return s != nullptr; });
}

// The game's rests for `ms`, each pump timed: the longest, and their sum.
static void Rest(double ms, double *longest, double *busy)
{
    const double end = emscripten_get_now() + ms;
    while (emscripten_get_now() < end) {
        const double t = emscripten_get_now();
        SndWebPump();
        const double took = emscripten_get_now() - t;
        *longest = std::max(*longest, took);
        *busy += took;
        // As the web timer driver rests: the page's own timers, Emscripten's OpenAL's among
        // them, run meanwhile.
        emscripten_sleep(RESTMS);
    }
}

static void Spoil(const fs::path &file)
{
    const auto size = fs::file_size(file);
    fs::resize_file(file, size / 3);
}

int main(int argc, char **argv)
{
    if (argc != 2 || chdir(argv[1]) != 0) return 2;

    double t = emscripten_get_now(), cpu = CpuMs();
    init_sound();
    play_music(0);
    play_narration(0);
    const double initms = emscripten_get_now() - t, initcpu = CpuMs() - cpu;
    Check(Loaded(fmod_sound, SOUNDCOUNT) == SOUNDCOUNT, "every effect loads");
    Check(Loaded(fmod_music, MUSICCOUNT) == MUSICCOUNT, "every track loads");
    Check(Loaded(fmod_narration, NARRATIONCOUNT) == NARRATIONCOUNT, "every clip loads");
    unsigned introms = 0;
    Check(FMOD_Sound_GetLength(fmod_music[0], &introms, SND_TIMEUNIT_MS) == SND_OK &&
              introms > 1000,
          "the intro's length is known");

    // The start of the game, then play: the pump feeds whichever track plays.
    double longest = 0, busy = 0;
    t = emscripten_get_now();
    cpu = CpuMs();
    Rest(PLAYMS / 2, &longest, &busy);
    play_effect(1);
    play_music(1);
    Rest(PLAYMS / 2, &longest, &busy);
    const double playedms = emscripten_get_now() - t, playedcpu = CpuMs() - cpu;
    stop_music();
    stop_effects();
    stop_narration();
    release_sound();

    // The same folder with a track and a clip cut short: start-up goes on without them.
    const fs::path spoilt = fs::temp_directory_path() / "qzwebcheck";
    fs::remove_all(spoilt);
    fs::create_directories(spoilt);
    fs::copy("sound", spoilt / "sound");
    Spoil(spoilt / "sound/intro.xm");
    Spoil(spoilt / "sound/speech1.ogg");
    Check(chdir(spoilt.c_str()) == 0, "the spoilt copy is there");
    init_sound();
    Check(!fmod_music[0], "a spoilt track leaves an empty slot");
    Check(Loaded(fmod_music, MUSICCOUNT) == MUSICCOUNT - 1, "the other tracks load");
    play_music(0);
    play_narration(0);
    Check(narration_channel[0].voice < 0, "a spoilt clip never plays");
    play_narration(1);
    Check(narration_channel[1].voice >= 0, "the next clip plays");
    release_sound();
    fs::remove_all(spoilt);

    printf("start-up's loading and first plays: %.0f ms (CPU %.0f ms)\n", initms, initcpu);
    printf("%.0f ms of rests: longest pump %.1f ms, pumps %.1f%% of the time, CPU %.1f%%\n",
           playedms, longest, 100 * busy / playedms, 100 * playedcpu / playedms);
    return failures ? 1 : 0;
}
