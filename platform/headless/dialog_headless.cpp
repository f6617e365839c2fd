// The welcome dialog without a display: answered as the runner or a test set it.
#include "platform/dialog.h"
#include "platform/headless/headless_dialog.h"

namespace plat::headless {
namespace {
DialogAnswer answer;
int showCount = 0;
DialogTicks lastShown;
}  // namespace

void SetDialogAnswer(const DialogAnswer& newAnswer) {
    answer = newAnswer;
}

void ResetDialog() {
    answer = DialogAnswer{};
    showCount = 0;
    lastShown = DialogTicks{};
}

int DialogShowCount() {
    return showCount;
}

DialogTicks LastDialogTicksShown() {
    return lastShown;
}

}  // namespace plat::headless

namespace plat {

DialogResult ShowWelcomeDialog(const char*, DialogTicks* ticks, DialogHelpFn onHelp,
                               void* helpContext) {
    using namespace plat::headless;
    ++showCount;
    lastShown = *ticks;
    if (answer.pressHelp && onHelp != nullptr) onHelp(helpContext);
    if (!answer.play) return DialogResult::Quit;
    if (answer.setTicks) *ticks = answer.ticks;
    return DialogResult::Play;
}

}  // namespace plat
