// The settings file "tazzle.ini".
#pragma once

#include <cstdint>

// Loads "tazzle.ini" of the program directory (once, at start-up).
void OpenSettings();
// The key's text of the section; false and an empty text when it is missing.
bool GetSettingString(const char* section, const char* key, char* buffer, int32_t bufferSize);
// The integer key of section DATA; 0 when it is missing.
int32_t GetDataInt(const char* key);
