// The output and voices of a sound layer on OpenAL: one source a voice, handles that go stale,
// whole sounds played at once and modules fed buffer by buffer. The desktop layer and the web
// layer share them; each keeps its own context current around these calls, and the desktop's
// its lock.
#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <libopenmpt/libopenmpt.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/sndlayer.h"

// A voice playing a module: the module renders into the voice's own buffers as they play out.
struct AlStream {
    bool live = false;             // a module plays here: the voice is busy until it ends
    openmpt_module *mod = nullptr; // rendered up to what is queued; null until it is made
    bool ended = false;            // a song that does not loop has been rendered to its end
    // For a layer that makes the module after the play (the desktop's feeder thread): the
    // module's file and whether it loops; the ticket is bumped by every start and end, so a
    // module made for an older play is dropped.
    std::shared_ptr<const std::vector<char>> file;
    bool loop = false;
    unsigned ticket = 0;
    std::vector<ALuint> buffers; // made by the voice's first module
    std::vector<ALuint> idle;    // of those, the ones not queued
};

// A layer's pool of voices.
struct AlVoices {
    int streambuffers = 0;   // buffers a playing module keeps queued
    size_t streamframes = 0; // frames rendered into each
    std::vector<ALuint> sources;
    std::vector<unsigned> gens;          // per voice, bumped by every play
    std::vector<const SndSound *> given; // per voice, the sound it was last given
    std::vector<AlStream> streams;       // per voice, the module it plays live
};

// Opens the default output and makes current a context with room for `sources` sources, mixing
// at `samplerate` (0: the output's own). False when there is no output to open.
// Called by the layers' Init.
bool AlOpenOutput(int sources, int samplerate, ALCdevice **device, ALCcontext **context);

// Closes what AlOpenOutput opened and clears both. Called by the layers' Close.
void AlCloseOutput(ALCdevice **device, ALCcontext **context);

// The default output's name, cut to `namelen` bytes. Called by the layers' GetDriverInfo.
void AlOutputName(char *name, int namelen);

// An OpenAL buffer holding 16-bit samples; SND_ERR_MEMORY when OpenAL refuses one.
// Called by the layers' loaders.
SndResult AlMakeBuffer(const int16_t *samples, size_t count, int channels, int rate,
                       ALuint *buffer);

// Makes `count` sources, each on the listener with no distance fading, so a sound is heard as
// it was recorded; modules will queue `streambuffers` buffers of `streamframes` frames.
// Called by the layers' Init, which add what their OpenAL offers beyond that.
SndResult AlOpenVoices(AlVoices *voices, int count, int streambuffers, size_t streamframes);

// Stops every voice and frees the sources and their buffers. Called by the layers' Close.
void AlCloseVoices(AlVoices *voices);

// The voice a handle names, or -1 when the handle is empty or stale. Called by the channel
// calls of both layers, after they have checked the handle's system is open.
int AlVoiceOf(const AlVoices *voices, SndChannel channel);

// Plays a whole sound (`whole`), or a module's opening (`head`) for the layer to follow with
// the module itself, on the voice `channelid` names or on the first free one for
// SND_CHANNEL_FREE; *voice is the voice taken. Called by the layers' PlaySound.
SndResult AlPlay(AlVoices *voices, int channelid, const SndSound *sound, ALuint whole, ALuint head,
                 bool loop, int *voice);

// Stops a voice; its handles stay valid, so stopping it again does nothing.
// Called by the layers' Channel_Stop.
void AlStop(AlVoices *voices, int voice);

// Takes every voice off a sound, so that its buffers may be deleted. Called by Sound_Release.
void AlForget(AlVoices *voices, const SndSound *sound);

// Tops up a module's voice with its next buffers, rendered through `scratch` (room for
// streamframes stereo frames), and restarts a voice that ran dry; a song played to its end
// frees the voice. Returns how many buffers it rendered. Called by the desktop's feeder thread
// and by the web layer's pump.
int AlFeed(AlVoices *voices, int voice, int16_t *scratch);
