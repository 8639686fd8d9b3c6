/*
 * Carries out the test bed's requests through the platform functions, the file chooser and the
 * picture writer, keeping no state; requests with a callback block until the user has answered,
 * then call it as their last step.
 */
#include "app/desktop/desktop_shell.h"

#include <time.h>

#include "app/desktop/file_chooser.h"
#include "app/desktop/picture_folder.h"
#include "app/desktop/platform.h"

namespace vedrik {

void DesktopShell::show(const ClientImage& image, Rect changed) {
    platform::showClient(image.pixels(), changed.x, changed.y, changed.w, changed.h);
}

void DesktopShell::setTitle(const std::string& title) { platform::setTitle(title.c_str()); }

double DesktopShell::seconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    // The clock's starting point is arbitrary, so only differences between two readings mean
    // anything.
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void DesktopShell::chooseFile(std::function<void(const ChooseResult&)> done) {
    const ChooseResult chosen = platform::chooseFile(platform::windowTitle() + ": open a model", platform::pumpEvents);
    // Keys pressed while the chooser was up were the chooser's.
    platform::dropKeyEvents();
    done(chosen);
}

void DesktopShell::showMessage(MessageKind kind, const std::string& title, const std::string& text,
                               std::function<void()> done) {
    // Only the information box shows title; other kinds pass on the text alone.
    if (kind == MessageKind::Information)
        platform::infoBox(title.c_str(), text.c_str());
    else
        platform::messageBox(text.c_str());
    done();
}

void DesktopShell::askChoice(const std::string& text, const std::string& first, const std::string& second,
                             std::function<void(int)> done) {
    done(platform::choiceBox(text.c_str(), first.c_str(), second.c_str()));
}

SavedPicture DesktopShell::savePicture(const std::string& baseName, const uint32_t* frame) {
    // The qualifier is needed because the member's name hides the free function. The folder is
    // looked up anew for each picture.
    return vedrik::savePicture(picturesFolder(), baseName, frame);
}

}  // namespace vedrik
