// The main menu: Play, Options, Quit, the level selector and the attract show.
#pragma once

#include <cstdint>

// False when the menu or a game fails to load its pictures; true when it ended
// normally (Quit clicked or the window closed).
bool RunMainMenu();
// The six menu pictures and their button areas; reads unlockedLevel and levelCount
// and sets selectedLevel. False as soon as a picture object cannot be created.
bool LoadMenuPictures();
// Deletes each menu picture that exists.
void FreeMenuPictures();

// false: the next idle show is the demonstration game; true: the high-score table.
extern bool attractToggle;
// How long the menu must stay untouched before the attract show starts, in ms.
constexpr uint32_t kAttractIdleMs = 8000;
