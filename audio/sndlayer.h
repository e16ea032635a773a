// Our small sound layer: just the flat calls the sound banks make, behind our own types.
// Implementations: sndlayer_openal.cpp plays for real through OpenAL Soft on Linux and Windows,
// sndlayer_web.cpp through the browser's Web Audio, sndlayer_record.cpp records every call for
// the tests.
//
// A system whose Init finds no output device is mute: it still makes sounds, from their files'
// headers only, so that their lengths are known; it plays none of them.
#pragma once

using SndResult = int;

// Result codes
constexpr SndResult SND_OK = 0;
constexpr SndResult SND_ERR_OUTPUT_CREATEBUFFER = 57; // the output cannot take the speaker mode
constexpr SndResult SND_ERR_INVALID_PARAM = 201;      // a null handle or an argument out of range
constexpr SndResult SND_ERR_NOT_READY = 202;          // the system was never initialised
constexpr SndResult SND_ERR_OUTPUT_INIT = 203;        // no audio output device could be opened
constexpr SndResult SND_ERR_FILE = 204;       // a sound file is missing or cannot be decoded
constexpr SndResult SND_ERR_MEMORY = 205;     // out of memory
constexpr SndResult SND_ERR_NO_CHANNEL = 206; // every channel of the pool is busy

// Values of the settings that the banks pass
constexpr unsigned SND_CAPS_HARDWARE_EMULATED = 0x2; // driver caps: output is emulated in software
constexpr int SND_SPEAKERMODE_STEREO = 2;
constexpr int SND_SOUND_FORMAT_PCMFLOAT = 5;
constexpr int SND_DSP_RESAMPLER_LINEAR = 1;
constexpr unsigned SND_DEFAULT = 0;     // sound creation mode: load whole, default settings
constexpr unsigned SND_LOOP_OFF = 1;    // play once
constexpr unsigned SND_LOOP_NORMAL = 2; // loop endlessly
constexpr int SND_CHANNEL_FREE = -1;    // play on any free channel
constexpr unsigned SND_TIMEUNIT_MS = 1; // lengths in milliseconds

struct SndSystem;
struct SndSound;

// A channel handle is a value: the voice it was given and that voice's generation at the
// time, so a handle kept after its sound ended never reaches a later sound on that voice.
struct SndChannel {
    SndSystem *sys = nullptr;
    int voice = -1; // -1: empty handle
    unsigned gen = 0;
};

SndResult FMOD_System_Create(SndSystem **system);
SndResult FMOD_System_GetVersion(SndSystem *system, unsigned *version);
SndResult FMOD_System_GetDriverCaps(SndSystem *system, int driver, unsigned *caps, int *minfreq,
                                    int *maxfreq, int *speakermode);
SndResult FMOD_System_SetSpeakerMode(SndSystem *system, int speakermode);
SndResult FMOD_System_SetDSPBufferSize(SndSystem *system, unsigned bufferlength, int numbuffers);
SndResult FMOD_System_GetDriverInfo(SndSystem *system, int driver, char *name, int namelen,
                                    void *guid);
SndResult FMOD_System_SetSoftwareFormat(SndSystem *system, int samplerate, int format,
                                        int numoutputchannels, int maxinputchannels,
                                        int resamplemethod);
SndResult FMOD_System_Init(SndSystem *system, int maxchannels, unsigned flags,
                           void *extradriverdata);
SndResult FMOD_System_CreateSound(SndSystem *system, const char *path, unsigned mode, void *exinfo,
                                  SndSound **sound);
SndResult FMOD_Sound_SetMode(SndSound *sound, unsigned mode);
// A created sound may still be decoding on the layer's own threads, all sounds at once; this
// waits until it is done: SND_OK when it can play, else why it cannot (it then plays nothing
// and is best released). A play of a sound that is still decoding waits the same way.
SndResult FMOD_Sound_Ready(SndSound *sound);
// The length of one play of the sound, in `lengthtype` units (only SND_TIMEUNIT_MS); waits for
// a sound still decoding as a play does.
SndResult FMOD_Sound_GetLength(SndSound *sound, unsigned *length, unsigned lengthtype);
SndResult FMOD_System_PlaySound(SndSystem *system, int channelid, SndSound *sound, bool paused,
                                SndChannel *channel);
SndResult FMOD_Channel_SetVolume(SndChannel channel, float volume);
SndResult FMOD_Channel_Stop(SndChannel channel);
SndResult FMOD_Sound_Release(SndSound *sound);
SndResult FMOD_System_Close(SndSystem *system);
SndResult FMOD_System_Release(SndSystem *system);

// The text for a result code: "No errors." for 0, "Unknown error." for a code we do not know.
const char *FMOD_ErrorString(SndResult result);
