// How the headless backend answers the welcome dialog, for the runner and tests.
#pragma once

#include "platform/dialog.h"

namespace plat::headless {

struct DialogAnswer {
    bool play = true;        // Play, or Quit
    bool setTicks = false;   // set the boxes to the values below, or keep them as shown
    DialogTicks ticks;       // used when setTicks
    bool pressHelp = false;  // press Help once before answering
};

// The answer every later dialog gets; the default is Play with the ticks as shown.
void SetDialogAnswer(const DialogAnswer& answer);
// Back to the default answer, and forgets the dialogs shown.
void ResetDialog();
// How many dialogs were shown, and the ticks the last one was shown with.
int DialogShowCount();
DialogTicks LastDialogTicksShown();

}  // namespace plat::headless
