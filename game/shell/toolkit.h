// The shell's building blocks in one include: pictures, buttons, cursor, numbers
// and the settings file.
#pragma once

#include "game/shell/buttons.h"
#include "game/shell/cursor.h"
#include "game/shell/numbers.h"
#include "game/shell/pictures.h"
#include "game/shell/settings.h"
