// The welcome dialog shown before the game window: full screen or windowed, gamepad
// or not, help.
#pragma once

// Records the program directory, reads the start-up choices, shows the dialog and
// writes the choices back whichever button ended it. True for Play, false for Quit
// (closing the dialog's window is Quit). Once the player cleared "Show this window at
// start" the dialog is not shown and the stored choices stand: true.
bool ShowWelcomeDialog();
// Opens "data/help/english/index.html" of the program directory in the browser; when no
// browser can be started, a message box names the page.
void OpenHelp();
