// The recording sound layer (stub until written).
#include "audio/sndlayer.h"
#include "audio/sndlayer_record.h"
std::vector<SndCall> sndcalls;
SndRecordKnobs sndknobs;
void SndRecordReset() { sndcalls.clear(); sndknobs = SndRecordKnobs(); }
