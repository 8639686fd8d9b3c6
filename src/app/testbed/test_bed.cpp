#include "app/testbed/test_bed.h"

#include <algorithm>
#include <cstdio>

#include "app/testbed/key_table.h"
#include "app/testbed/numbers_line.h"
#include "app/testbed/picture_name.h"
#include "core/render_modes.h"
#include "core/surface_layout.h"
#include "core/worker_pool.h"

namespace vedrik {

namespace {

// While paused the shell may wait this long for an event before the next turn.
constexpr int PausedWaitMs = 500;

}  // namespace

TestBed::TestBed(Shell& shell, std::span<const EngineApi* const> held, const EngineApi& first, TestBedOptions options)
    : shell_(shell), options_(std::move(options)), flavours_(held, first), model_(std::make_shared<ShownModel>()) {}

bool TestBed::setThreads(int count, std::string& error) { return engine().setWorkers(count, error); }

std::string TestBed::title() const { return std::string("Tessivar ") + engine().name; }

std::string TestBed::modelLabel() const { return engine().view->builtInModel ? "built-in" : model_->file.path; }

void TestBed::finish(int code) {
    finished_ = true;
    exitCode_ = code;
}

void TestBed::notice(const std::string& text) { strip_.notice(text, shell_.seconds()); }

void TestBed::message(MessageKind kind, const std::string& title, const std::string& text, std::function<void()> then) {
    ++waiting_;
    shell_.showMessage(kind, title, text, [this, then] {
        --waiting_;
        then();
    });
}

void TestBed::choose(std::function<void(const ChooseResult&)> then) {
    ++waiting_;
    shell_.chooseFile([this, then](const ChooseResult& chosen) {
        --waiting_;
        then(chosen);
    });
}

// A refusal goes to stderr too, which stays readable when no one sees the box.
void TestBed::errorBox(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    message(MessageKind::Error, "Error", text, [] {});
}

// The run could not show its model: exit code 1 once the box is closed.
void TestBed::failStart(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    message(MessageKind::Error, "Error", text, [this] { finish(1); });
}

void TestBed::start() {
    // The start-up scale (startEngine sets it again), then the model file,
    // kept for the whole run or until another model is opened.
    engine().writable.view->projectionScale = StartProjectionScale;
    if (!options_.modelPath.empty()) {
        startOn(options_.modelPath);
    } else {
        choose([this](const ChooseResult& chosen) {
            if (chosen.status == ChooseStatus::NoChooser)
                failStart(chosen.reason);
            else if (chosen.status == ChooseStatus::Cancelled)
                finish(0);
            else
                startOn(chosen.path);
        });
    }
    const Rect changed = image_.takeChanged();
    if (!changed.empty()) shell_.show(image_, changed);
}

void TestBed::startOn(const std::string& path) {
    model_->file = readModelFile(path);
    if (!model_->file.ok()) {
        failStart(unusableModelText(model_->file.refusal, model_->file.reason));
        return;
    }
    // The whole client area is repainted, background first.
    image_.fill(0, 0, ClientImage::Width, ClientImage::Height, ClientImage::Background);
    // The engine extracts the mesh from the file's bytes, completes it and
    // builds its maps. A model the engine cannot use ends the run like an
    // unusable file, with the engine's own words on the first line; one too
    // large for the store may be simplified instead.
    const OfferRules rules{options_.simplify, "Quit", options_.showFps};
    ++waiting_;
    offerModel(shell_, model_, engine().startEngine, rules, [this](const ShowOutcome& outcome) {
        --waiting_;
        if (outcome.declined) {
            finish(1);
        } else if (!outcome.refusal.empty()) {
            failStart(outcome.refusal);
        } else {
            running_ = true;
            rate_.start(options_.showFps, shell_.seconds());
        }
    });
}

TurnResult TestBed::turn(std::span<const Event> events) {
    TurnResult result;
    if (finished_) {
        result.finished = true;
        return result;
    }
    for (const Event& event : events) handle(event);
    if (running_) {
        if (pause_.wantsFrame()) {
            drawFrame();
            rate_.frameDone(shell_.seconds());
        } else if (showAgainAsked_) {
            showFrame();
        }
        showAgainAsked_ = false;
        strip_.update(image_, shell_.seconds(), pause_.paused(), [this] { return numbersText(); });
    }
    const Rect changed = image_.takeChanged();
    if (!changed.empty()) shell_.show(image_, changed);
    // The quit asked for ends the run after the frame of its turn.
    if (quitAsked_) finish(quitCode_);
    result.finished = finished_;
    result.waitMs = running_ && !pause_.wantsFrame() && !showAgainAsked_
                        ? strip_.waitMs(shell_.seconds(), PausedWaitMs)
                        : 0;
    return result;
}

void TestBed::handle(const Event& event) {
    switch (event.kind) {
        // What is pressed while a box or the chooser is open is the box's:
        // dropped here, not run once it closes.
        case EventKind::KeyDown:
            if (running_ && waiting_ == 0) handleKey(event.virtualKey);
            break;
        case EventKind::CloseRequest:
        case EventKind::Quit:
            quitAsked_ = true;
            quitCode_ = 0;
            break;
        case EventKind::Repaint:
            image_.fill(0, 0, ClientImage::Width, ClientImage::Height, ClientImage::Background);
            showAgainAsked_ = true;
            strip_.repainted();
            break;
        case EventKind::DropBegin:
        case EventKind::DropFile:
        case EventKind::DropComplete:
            if (running_ && waiting_ == 0) {
                handleDrop(event);
                pause_.stateChanged();
            }
            break;
        default: break;
    }
}

void TestBed::handleKey(int virtualKey) {
    const EngineApi& e = engine();
    // A paused frame is drawn again for whatever the key changed.
    pause_.stateChanged();
    const KeyEntry* key = keyByCode(virtualKey, options_.browserKeys);
    if (!key) return;
    // Its result replaces a notice at once.
    strip_.clearNotice();
    if (isEngineCommand(key->command)) {
        // Extracting again from the bytes that loaded at start-up cannot fail.
        runEngineCommand(e, key->command, options_.tabSeed);
        // Space wipes the old name at once; the new one is drawn after the next frame.
        if (key->command == Command::NextMode) strip_.wipe(image_);
        return;
    }
    switch (key->command) {
        case Command::Quit:
            quitAsked_ = true;
            quitCode_ = 0;
            break;
        case Command::Numbers: strip_.toggleNumbers(); break;
        case Command::NextFlavour: nextFlavour(); break;
        case Command::Picture: savePicture(); break;
        case Command::OpenModel:
            choose([this](const ChooseResult& chosen) {
                if (chosen.status == ChooseStatus::NoChooser)
                    errorBox(chosen.reason);
                else if (chosen.status == ChooseStatus::Chosen)
                    openAnotherModel(chosen.path);
            });
            break;
        case Command::Difference: toggleDifference(); break;
        case Command::Pause: pause_.toggle(); break;
        case Command::Step: pause_.step(); break;
        case Command::FewerThreads: changeThreads(false); break;
        case Command::MoreThreads: changeThreads(true); break;
        case Command::Help: message(MessageKind::Information, "Keys", keyHelpText(options_.browserKeys), [] {}); break;
        default: break;
    }
}

void TestBed::handleDrop(const Event& event) {
    switch (event.kind) {
        case EventKind::DropBegin: dropped_.clear(); return;
        case EventKind::DropFile: dropped_.push_back(event.path); return;
        default: break;
    }
    if (dropped_.empty()) return;
    const std::vector<std::string> paths = std::move(dropped_);
    dropped_.clear();
    if (paths.size() > 1) notice(std::to_string(paths.size()) + " files dropped; opening the first, " + paths.front());
    openAnotherModel(paths.front());
}

// Opens another model while running: the file is read, handed to the engine
// (replaceModel), and kept in place of the current one. A file or model that
// cannot be shown leaves the current model as it is and shows the reason.
void TestBed::openAnotherModel(const std::string& path) {
    auto candidate = std::make_shared<ShownModel>();
    candidate->file = readModelFile(path);
    if (!candidate->file.ok()) {
        errorBox(unusableModelText(candidate->file.refusal, candidate->file.reason));
        return;
    }
    // The engine keeps its current model when it refuses this one, so the
    // current bytes stay until the new model is shown.
    const OfferRules rules{options_.simplify, "Cancel", options_.showFps};
    ++waiting_;
    offerModel(shell_, candidate, engine().replaceModel, rules, [this, candidate](const ShowOutcome& outcome) {
        --waiting_;
        if (outcome.declined) return;
        if (!outcome.refusal.empty()) {
            errorBox(outcome.refusal);
            return;
        }
        // No engine reads the old bytes any more: the shown one has the new
        // model, and the others take the shown one's state before they draw.
        model_ = candidate;
        strip_.numbersChanged();
        pause_.stateChanged();
    });
}

void TestBed::savePicture() {
    const std::string name = pictureBaseName(modelLabel(), engine().view->renderMode, pause_.shownFrameNumber(),
                                             flavourOption(engine().flavour));
    const SavedPicture saved = shell_.savePicture(name, engine().frameBuffer);
    if (!saved.ok()) {
        errorBox(saved.error);
        return;
    }
    notice("saved " + saved.path);
}

void TestBed::nextFlavour() {
    std::string error;
    if (!flavours_.next(error)) {
        notice(error);
        return;
    }
    shell_.setTitle(title());
    flavours_.matchReferenceWorkers(difference_.shown());
    strip_.numbersChanged();
}

void TestBed::changeThreads(bool more) {
    std::string text;
    const int most = options_.mostThreads > 0 ? options_.mostThreads : processorsAvailable();
    if (!flavours_.changeThreads(more, std::min(most, MaxWorkers), text)) {
        if (more && !options_.threadsNote.empty()) text = options_.threadsNote;
        notice(text);
        return;
    }
    flavours_.matchReferenceWorkers(difference_.shown());
    strip_.numbersChanged();
}

void TestBed::toggleDifference() {
    if (!difference_.shown() && !flavours_.differenceAvailable()) {
        notice(std::string("D: this program holds the ") + engine().name + " flavour alone; vedrik compares it with " +
               flavourListName(DifferenceReference));
        return;
    }
    difference_.next();
    flavours_.matchReferenceWorkers(difference_.shown());
    strip_.numbersChanged();
}

std::string TestBed::numbersText() const {
    const EngineApi& e = engine();
    Numbers n;
    n.drawMs = times_.meanDrawMs();
    n.framesPerSecond = times_.framesPerSecond();
    n.flavour = e.name;
    n.threads = e.workers();
    n.faces = e.mesh->faceCount;
    n.paused = pause_.paused();
    if (difference_.shown()) {
        n.differingPixels = difference_.differingPixels();
        n.reference = flavourListName(DifferenceReference);
        n.compared = difference_.compared();
    }
    return options_.threadsNote.empty() ? numbersLine(n) : numbersLine(n) + "  " + options_.threadsNote;
}

// The frame buffer, or the difference view's picture, in the image area
// (stretched to the client area's height, the rows below it left out); the
// mode name after it.
void TestBed::showFrame() {
    const uint32_t* pixels = difference_.shown() ? difference_.image() : engine().frameBuffer;
    image_.put(pixels, FrameWidth, FrameHeight, 0, ClientImage::StripHeight, ClientImage::Width, ClientImage::Height);
    strip_.drawCaption(image_, engine().view->renderMode);
}

// Draws the next frame, or the paused one again, and shows it.
void TestBed::drawFrame() {
    const EngineApi& e = engine();
    // The frame asked to stay: paused as P before it pauses.
    if (++framesDrawn_ == options_.pauseAtFrame && !pause_.paused() && !pause_.pauseAsked()) pause_.toggle();
    pause_.beforeFrame(e);

    // The difference view's engine takes the state this frame starts from.
    const EngineApi* reference = difference_.shown() ? flavours_.differenceReference() : nullptr;
    if (reference) reference->adoptState(e);

    const double start = shell_.seconds();
    e.renderAndAdvance();  // render, then frameCounter = (frameCounter + 1) & 255
    const double drawn = shell_.seconds();
    times_.add(drawn - start, pause_.paused() || lastShown_ < 0 ? -1.0 : drawn - lastShown_);

    if (difference_.shown()) {
        if (reference) reference->renderFrame();
        difference_.compare(e, reference ? *reference : e);
    }

    if (pause_.afterFrame()) strip_.numbersChanged();
    showFrame();
    lastShown_ = pause_.paused() ? -1.0 : shell_.seconds();
}

}  // namespace vedrik
