/*
 * Turns a key press or a drop event into a change of the test bed's state. Commands act at once
 * through the engine, the flavour switch or the platform, or leave a flag in the shared
 * loopState(), such as pauseAsked or stepAsked. A flavour or thread change that is refused shows a
 * notice and returns before the follow-up work. One that goes through ends in
 * matchReferenceWorkers and sets numbersDirty.
 */
#include "app/tool_keys.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/flavour_switch.h"
#include "app/key_help.h"
#include "app/loop_state.h"
#include "app/picture_file.h"
#include "app/platform/file_chooser.h"
#include "app/shell.h"
#include "app/shown_model.h"
#include "core/worker_pool.h"

namespace vedrik {

namespace {

void setTitleToEngine() {
    const std::string title = std::string("Tessivar ") + engine().name;
    platform::setTitle(title.c_str());
}

// The difference view's engine draws on as many workers as the shown one.
void matchReferenceWorkers() {
    const EngineApi* reference = differenceReference();
    if (!reference || !loopState().differenceShown || reference->workers() == engine().workers()) return;
    std::string error;
    // When the reference refuses the count it is asked for one worker instead. The error text goes
    // no further, so the shown engine's change stands.
    if (!reference->setWorkers(engine().workers(), error)) reference->setWorkers(1, error);
}

void nextFlavour() {
    std::string error;
    if (!switchToNextFlavour(error)) {
        showNotice(error);
        return;
    }
    // Must follow the switch, because engine() now answers with the new flavour.
    setTitleToEngine();
    matchReferenceWorkers();
    loopState().numbersDirty = true;
}

void changeThreads(bool more) {
    const EngineApi& e = engine();
    const int most = std::min(processorsAvailable(), MaxWorkers);
    const int now = e.workers();
    // Doubles or halves within 1 and most. With most at 6, going up gives 1, 2, 4, 6 and coming
    // down from there gives 3, 1.
    const int wanted = more ? std::min(now * 2, most) : std::max(now / 2, 1);
    if (wanted == now) {
        showNotice(std::to_string(now) + (now == 1 ? " thread, the fewest" : " threads, one per processor"));
        return;
    }
    std::string error;
    if (!e.setWorkers(wanted, error)) {
        showNotice("cannot draw on " + std::to_string(wanted) + " threads: " + error);
        return;
    }
    matchReferenceWorkers();
    loopState().numbersDirty = true;
}

void toggleDifference() {
    LoopState& loop = loopState();
    // Only turning the view on needs a second flavour; turning it off skips this check.
    if (!loop.differenceShown && !differenceAvailable()) {
        showNotice(std::string("D: this program holds the ") + engine().name +
                   " flavour alone; vedrik compares it with SSE3");
        return;
    }
    // Flipped before the workers are matched, since matchReferenceWorkers returns early while
    // differenceShown is false.
    loop.differenceShown = !loop.differenceShown;
    matchReferenceWorkers();
    loop.numbersDirty = true;
}

void chooseAnotherModel() {
    platform::ChooseResult chosen = platform::chooseFile(platform::pumpEvents);
    if (chosen.status == platform::ChooseStatus::NoChooser) {
        platform::messageBox(platform::NoChooserMessage);
        return;
    }
    if (chosen.status == platform::ChooseStatus::Chosen && openAnotherModel(chosen.path))
        loopState().numbersDirty = true;
}

// A second press before the pause has taken hold withdraws the request. This function never sets
// paused to true itself, it only asks.
void togglePause() {
    LoopState& loop = loopState();
    if (loop.paused || loop.pauseAsked) {
        loop.paused = loop.pauseAsked = false;
        return;
    }
    loop.pauseAsked = true;
}

}  // namespace

void savePictureOfFrame() {
    const LoopState& loop = loopState();
    const std::string folder = picturesFolder();
    const std::string name = pictureBaseName(shownModelLabel(), viewState().renderMode, int(loop.shownCounter));
    SavedPicture saved = savePicture(folder, name, engine().frameBuffer);
    if (!saved.ok()) {
        std::fprintf(stderr, "%s\n", saved.error.c_str());
        platform::messageBox(saved.error.c_str());
        return;
    }
    showNotice("saved " + saved.path);
}

// True means the key belongs to a command, even if that command was refused or cancelled.
bool handleToolKey(int virtualKey) {
    LoopState& loop = loopState();
    switch (virtualKey) {
        case VirtualKey::F5:
            loop.numbersShown = !loop.numbersShown;
            loop.numbersDirty = true;
            return true;
        case VirtualKey::F6: nextFlavour(); return true;
        case VirtualKey::F12: savePictureOfFrame(); return true;
        case VirtualKey::O: chooseAnotherModel(); return true;
        case VirtualKey::D: toggleDifference(); return true;
        case VirtualKey::P: togglePause(); return true;
        // The first press while running only asks for a pause; stepping needs paused to be set
        // already. Unlike P, pressing it again before then leaves the request standing.
        case VirtualKey::Period:
            if (loop.paused)
                loop.stepAsked = true;
            else
                loop.pauseAsked = true;
            return true;
        case VirtualKey::LeftBracket: changeThreads(false); return true;
        case VirtualKey::RightBracket: changeThreads(true); return true;
        case VirtualKey::H: platform::infoBox("Keys", keyHelpText()); return true;
        default: return false;
    }
}

void handleDrop(const platform::Event& event) {
    LoopState& loop = loopState();
    switch (event.kind) {
        case platform::EventKind::DropBegin:
            loop.dropping = true;
            loop.dropped.clear();
            return;
        case platform::EventKind::DropFile: loop.dropped.push_back(event.path); return;
        // Only a completed drop gets past this switch; the other events just collect paths.
        case platform::EventKind::DropComplete: break;
        default: return;
    }
    loop.dropping = false;
    if (loop.dropped.empty()) return;
    // The paths move to a local so that loop.dropped is free before the model is opened. The clear
    // is needed because a moved-from vector has no promised contents.
    const std::vector<std::string> paths = std::move(loop.dropped);
    loop.dropped.clear();
    if (paths.size() > 1)
        showNotice(std::to_string(paths.size()) + " files dropped; opening the first, " + paths.front());
    if (openAnotherModel(paths.front())) loop.numbersDirty = true;
}

}  // namespace vedrik
