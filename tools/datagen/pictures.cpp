// Every picture of the game, drawn with Cairo in one consistent island style.
#include <future>
#include <vector>

#include "tools/datagen/modules.h"
#include "tools/datagen/pic_canvas.h"
#include "tools/datagen/pic_style.h"

bool GeneratePictures(const std::string& outDir) {
    pic::Output out(outDir);
    // The families touch disjoint files and share only the output record.
    using Family = void (*)(pic::Output&);
    const Family families[] = {
        pic::GenerateIslandPictures, pic::GenerateBrickSheets,      pic::GenerateSpriteSheet,
        pic::GenerateBatPictures,    pic::GenerateMonkeyPictures,   pic::GenerateMenuPictures,
        pic::GenerateScreenPictures, pic::GenerateResourcePictures, pic::GenerateEditorPictures,
        pic::GenerateReplayPictures, pic::GenerateControlPictures,
    };
    std::vector<std::future<void>> running;
    for (Family f : families) {
        running.push_back(std::async(std::launch::async, [f, &out] { f(out); }));
    }
    for (auto& r : running) r.get();
    pic::GenerateContactSheet(out);
    return out.ok();
}
