// The generator's parts. Each writes its files under outDir (the program directory)
// and returns false, after printing why to stderr, when it cannot.
#pragma once

#include <string>

// Every picture of data/ (sprites, islands, bricks, go, general, menu), the
// executable's resources (resources/gameicon.bmp, resources/dialogintro.bmp,
// resources/icons/hicolor/NxN/apps/tazzlewick.png) and contactsheet.png.
bool GeneratePictures(const std::string& outDir);
// The 34 effect files of data/audio/.
bool GenerateSoundEffects(const std::string& outDir);
// The music tracks of data/audio/: menu, high score, game over, end, level tunes.
bool GenerateMusic(const std::string& outDir);
// tazzle.ini and data/levels/maps/ from the level sources in sourceDir.
bool GenerateLevels(const std::string& outDir, const std::string& sourceDir);
// data/help/english/ (index.html and its pictures); runs after GeneratePictures.
bool GenerateHelp(const std::string& outDir);
