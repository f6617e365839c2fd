// tazzlewick: the game in an SDL window, run from its program directory (the folder
// of the executable, with the data tree beside it).
#include "game/shell/startup.h"

int main() {
    return TazzleMain();
}
