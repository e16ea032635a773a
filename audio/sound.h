// The three sound banks (effects, music, narration) and their play and stop rules.
#pragma once

constexpr int SOUNDCOUNT = 4;      // effects
constexpr int MUSICCOUNT = 3;      // music tracks
constexpr int NARRATIONCOUNT = 32; // narration clips

// What the narrator says when, for the captions, which read these and nothing else of the banks.
extern unsigned narration_length[NARRATIONCOUNT]; // each clip's milliseconds; 0: not loaded
extern int narration_clip;   // the clip started last; -1 before the first and once stopped
extern int narration_starts; // narration plays so far, so that a clip started again is seen

// Creates the sound system and loads all 39 sounds; a file that fails to load leaves a
// silent slot. May end the process with exit code -1 on a sound system error.
// Called once by start-up, before the graphics mode is set.
void init_sound();

// Restarts effect n (0-3) at volume 0.3; other effects play on.
// Called by the mini-game (crash, start of play) and the chat script.
void play_effect(int n);

// Stops all music and starts track n (0-2) looping at volume 0.1.
// Called by start-up (intro) and the mini-game (play, crash).
void play_music(int n);

// Stops all narration and starts clip n (0-31) at full volume; it counts as started even
// when it cannot be heard (no output device), so that its caption still shows.
// Called by start-up (clip 0), the narration script and the mini-game.
void play_narration(int n);

// Stop every channel of one bank. Called by the mini-game (music) and the end sequence (all).
void stop_effects();
void stop_music();
void stop_narration();

// Releases every sound and the sound system. Called by shutdown.
void release_sound();
