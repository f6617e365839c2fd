// Loading pictures by their path in the program directory.
#pragma once

class KGraphic;

// A picture keyed on pure blue, path relative to the program directory. Null only
// when no picture object can be made; a missing file still gives an (empty) object.
KGraphic* LoadGamePicture(const char* path);
// The same for a name under "data/general/ENGLISH/".
KGraphic* LoadLocalizedPicture(const char* name);
// Deletes the picture when there is one and forgets it.
void DeletePicture(KGraphic*& picture);
