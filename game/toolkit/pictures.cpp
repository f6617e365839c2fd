/*
 * Creates pictures on the heap from files and deletes them again.
 */
#include "game/toolkit/pictures.h"

#include <cstdio>
#include <new>

#include "engine/kgraphic.h"
#include "engine/ksystem.h"

KGraphic* LoadGamePicture(const char* path) {
    KGraphic* picture = new (std::nothrow) KGraphic();
    if (picture == nullptr) return nullptr;
    picture->LoadPicture(ResolveAppPath(path), 0x001F, 0x001F);
    return picture;
}

KGraphic* LoadLocalizedPicture(const char* name) {
    char path[260];
    std::snprintf(path, sizeof path, "data/general/ENGLISH/%s", name);
    return LoadGamePicture(path);
}

// The pointer comes by reference so that it can be cleared; a second call then deletes null, which
// does nothing.
void DeletePicture(KGraphic*& picture) {
    delete picture;
    picture = nullptr;
}
