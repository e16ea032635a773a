// Our sound layer on OpenAL Soft (stub until written).
#include "audio/sndlayer.h"
const char *FMOD_ErrorString(SndResult) { return "Unknown error."; }
