// The panel closing over the last frame of a game while the music fades out.
#pragma once

// 41 frames, offsets -400 to 0; the music volume is back to its step afterwards.
void CloseGamePanel();
