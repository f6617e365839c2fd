// The end picture after the last level, shown until a click.
#pragma once

void RunEndScreen();
