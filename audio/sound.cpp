// The three sound banks (effects, music, narration) and their play and stop rules.
#include "audio/sound.h"
void init_sound() {}
void play_effect(int) {}
void play_music(int) {}
void play_narration(int) {}
void stop_effects() {}
void stop_music() {}
void stop_narration() {}
void release_sound() {}
