// The settings calls every real sound layer shares: version, caps and the format asked for.
#include "audio/sndsettings.h"

#include "audio/decode.h"

// The version a layer answers with: newer than the oldest the banks accept.
constexpr unsigned LAYERVERSION = 0x43300;

SndResult FMOD_System_GetVersion(SndSystem *system, unsigned *version)
{
    if (!system || !version) return SND_ERR_INVALID_PARAM;
    *version = LAYERVERSION;
    return SND_OK;
}

// Both real layers mix in software on every device and cannot be asked before they open one,
// so the default device reports plain stereo output that is not emulated.
SndResult FMOD_System_GetDriverCaps(SndSystem *system, int driver, unsigned *caps, int *minfreq,
                                    int *maxfreq, int *speakermode)
{
    if (!system || driver != 0) return SND_ERR_INVALID_PARAM;
    if (caps) *caps = 0;
    if (minfreq) *minfreq = MINRATE;
    if (maxfreq) *maxfreq = MAXRATE;
    if (speakermode) *speakermode = SND_SPEAKERMODE_STEREO;
    return SND_OK;
}

SndResult FMOD_System_SetSpeakerMode(SndSystem *system, int speakermode)
{
    SndSettings *s = SettingsOf(system);
    if (!s || speakermode < 0) return SND_ERR_INVALID_PARAM;
    s->speakermode = speakermode;
    return SND_OK;
}

SndResult FMOD_System_SetDSPBufferSize(SndSystem *system, unsigned bufferlength, int numbuffers)
{
    SndSettings *s = SettingsOf(system);
    if (!s || bufferlength == 0 || numbuffers <= 0) return SND_ERR_INVALID_PARAM;
    s->dspbufferlength = bufferlength;
    s->dspnumbuffers = numbuffers;
    return SND_OK;
}

SndResult FMOD_System_SetSoftwareFormat(SndSystem *system, int samplerate, int format,
                                        int numoutputchannels, int maxinputchannels,
                                        int resamplemethod)
{
    SndSettings *s = SettingsOf(system);
    if (!s || samplerate < MINRATE || samplerate > MAXRATE || numoutputchannels < 0 ||
        maxinputchannels < 0)
        return SND_ERR_INVALID_PARAM;
    s->samplerate = samplerate;
    s->format = format;
    s->outputchannels = numoutputchannels;
    s->inputchannels = maxinputchannels;
    s->resampler = resamplemethod;
    return SND_OK;
}
