// The sprites of a game, loaded when it starts and deleted when it ends: the corner
// monkey, the balls, the explosion, the bats and the gun, and the transition panel.
#pragma once

// Monkey, ball, evil ball, explosion and panel. False at the first load that
// yields no picture object.
bool LoadGameSprites();
// Win, lose, plain bat, the four bat sheets and the gun-shot sheet, with their
// cell sizes. False at the first load that yields no picture object.
bool LoadBatSprites();
// Deletes every game sprite except the panel.
void FreeGameSprites();
