// The sprite sheet "bigplanche.bmp": the HUD and selector digits, the fruit, shots,
// shells, strips, items and plates. The main menu loads it and owns it; the menu, the
// playfield and the game loop draw from it. Null while no menu runs.
#pragma once

class KGraphic;

extern KGraphic* spriteSheet;
