// Finding the game's pictures and sounds when it is started from another working directory.
#pragma once

// Makes the working directory the one that holds the game's bmp/ and sound/ folders: the
// working directory itself when it has both, otherwise the folder of the program `exepath`
// (UTF-8) when that has both; otherwise nothing changes and the loaders name what is missing.
// True when the working directory then has both. Called by EnterDataFolder and tests.
bool EnterDataFolderOf(const char *exepath);

// The same for the running program, as the graphics library names it. Needs the library
// started; called by main before the sounds load.
bool EnterDataFolder();
