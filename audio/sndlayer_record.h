// The recording sound layer's log and knobs, for tests: every call the banks make, in order.
#pragma once

#include <map>
#include <string>
#include <vector>

// `value` per call: create and set mode: the mode; play: the sound's loop mode; get version:
// the version; driver caps: the caps; speaker mode: the mode; DSP buffer: the length;
// software format: the rate; init: the channel count; get length: the length; other calls: 0.
struct SndCall {
    std::string call;    // the layer function, e.g. "FMOD_System_PlaySound"
    std::string path;    // the file of the sound involved (create, set mode, play, stop, release)
    int voice = -1;      // the channel's voice (play, set volume, stop); -1 for an empty handle
    float volume = 1.0f; // set volume: the value
    long value = 0;      // a call's other argument: loop mode, speaker mode, channel count, ...
    int result = 0;      // what the call returned
    bool live = false;   // stop: the channel was still playing, so the stop silenced something
    std::vector<long> args; // every number the call was given or answered, in argument order
};

extern std::vector<SndCall> sndcalls; // every call since the last SndRecordReset

// What the recording layer answers; tests change these before init_sound.
struct SndRecordKnobs {
    unsigned version = 0x43300;
    unsigned caps = 0;
    int speakermode = 2;
    std::string drivername = "Recording Output";
    std::vector<int> initresults; // results of successive FMOD_System_Init calls; 0 once used up
    std::vector<std::string> badfiles;       // paths whose FMOD_System_CreateSound fails
    std::vector<std::string> spoiltfiles;    // paths whose FMOD_Sound_Ready fails
    unsigned length = 3000;                  // every sound's length in milliseconds ...
    std::map<std::string, unsigned> lengths; // ... but these paths'
    int failcall_result = 0;                 // with failcall set: the result that call returns
    std::string failcall; // a layer function name that fails with failcall_result
};
extern SndRecordKnobs sndknobs;

// Clears the log and restores the default knobs.
void SndRecordReset();

// Ends the sound of a voice as if it had played out, so stops on it become no-ops.
void SndRecordFinish(int voice);

// Convenience views of the log and of the voices
std::vector<std::string> SndPlayedPaths();  // file of every play that started a channel, in order
std::string SndLastPlayed();                // file of the latest play, "" when none
bool SndIsPlaying(const std::string &path); // a channel of this file plays now
float SndVolumeOf(const std::string &path); // volume of the newest channel of this file
