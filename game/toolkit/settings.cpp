/*
 * Answers lookups from one settings object, which OpenSettings has to fill first.
 */
#include "game/toolkit/settings.h"

#include "engine/ksettingsfile.h"
#include "engine/ksystem.h"

namespace {
KSettingsFile settingsFile;
}

void OpenSettings() {
    settingsFile.Load(ResolveAppPath("tazzle.ini"));
}

bool GetSettingString(const char* section, const char* key, char* buffer, int32_t bufferSize) {
    if (buffer == nullptr || bufferSize <= 0) return false;
    // Emptied before the lookup and again after a failed one, so no partial text reaches the
    // caller.
    buffer[0] = '\0';
    if (!settingsFile.GetString(section, key, buffer, bufferSize)) {
        buffer[0] = '\0';
        return false;
    }
    return true;
}

int32_t GetDataInt(const char* key) {
    return settingsFile.GetInt("DATA", key);
}
