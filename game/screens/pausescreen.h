// The pause of a game: the frame it stopped on, dimmed under the pause sign, until the
// player goes on or ends the game.
#pragma once

// Keeps the frame in the back buffer and shows it dimmed under the pause sign (the one
// that names the pad's buttons when the pad is in use), the game standing still in the
// background too, until P or the pad's Start goes on (let go before play goes on),
// Escape or the pad's Back ends the game (each once pressed), or the window is to close;
// then puts the frame back as it was. The press that paused is let go first. A game come
// back (a kept game continued) goes on with a click of the left button too, and lets go
// first only of what is held as it comes. Reads the live input: the caller has let go of
// its input frame.
void HoldInPause(bool cameBack);
