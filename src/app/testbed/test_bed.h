#pragma once
// The test bed: everything the window does beyond being a window, on any
// platform. A shell drives it like this:
//
//   TestBed bed(shell, heldEngines, firstEngine, options);
//   bed.setThreads(n, error);           // before start, as the command line asks
//   (open a window titled bed.title(), 1200 x 705 client pixels)
//   bed.start();                        // reads the model, or asks shell.chooseFile
//   while (!bed.finished()) {           // one turn per loop pass or animation frame
//       TurnResult r = bed.turn(eventsSinceLastTurn);
//       if (r.finished) break;          // exit with bed.exitCode()
//       wait for an event up to r.waitMs (0: go on at once)
//   }
//
// Each turn handles the events given (keys, close, repaint, drops), draws the
// next frame (or none while paused), draws the caption strip into the client
// image and hands the changed part to Shell::show. Nothing in it blocks: what
// waits for a person (the chooser, a box) goes through the shell's callbacks.
// The shell hands over at most the events it wants run between two frames
// (the desktop: one).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "app/testbed/caption_strip.h"
#include "app/testbed/client_image.h"
#include "app/testbed/difference_view.h"
#include "app/testbed/events.h"
#include "app/testbed/flavour_switch.h"
#include "app/testbed/frame_times.h"
#include "app/testbed/pause_step.h"
#include "app/testbed/shell.h"
#include "app/testbed/shown_model.h"

namespace vedrik {

struct TestBedOptions {
    std::string modelPath;  // empty: the shell's chooser asks for one
    bool showFps = false;   // print the frame rate every five seconds, and what was simplified
    bool simplify = false;  // simplify a model too large to show without asking
    // Tab draws its lights from this seed rather than the clock, as
    // vedrik-render's --seed does (a page's tests compare with it).
    std::optional<uint16_t> tabSeed;
    // When not 0: the spin pauses with this frame (counting the first as 1),
    // as P pressed before it would.
    uint32_t pauseAtFrame = 0;
    // The most drawing threads ] goes to; 0: one per processor.
    int mostThreads = 0;
    // Added to the numbers line, and to ]'s notice at the most: why the
    // threads are held (a page without cross-origin isolation has one).
    std::string threadsNote;
    // The keys and list of keys of a browser's page (key_table.h).
    bool browserKeys = false;
};

struct TurnResult {
    bool finished = false;  // the program ends, with exitCode()
    int waitMs = 0;         // how long the shell may wait for an event before the next turn
};

class TestBed {
public:
    TestBed(Shell& shell, std::span<const EngineApi* const> held, const EngineApi& first, TestBedOptions options);

    // The drawing threads of the engine that starts; false with the reason.
    bool setThreads(int count, std::string& error);
    // "Tessivar " and the current flavour's name.
    std::string title() const;

    // Reads the model (from the options, else through the chooser) and starts
    // the engine on it. A cancelled chooser finishes with code 0, a model
    // that cannot be shown with code 1 after a message.
    void start();
    TurnResult turn(std::span<const Event> events);

    bool finished() const { return finished_; }
    int exitCode() const { return exitCode_; }
    // Keys are taken once the model is shown.
    bool running() const { return running_; }
    // A box or the chooser is open: keys and drops are dropped meanwhile.
    bool waitingForPerson() const { return waiting_ > 0; }

    // For shells and tests.
    const EngineApi& engine() const { return flavours_.current(); }
    const ClientImage& image() const { return image_; }
    const PauseStep& pause() const { return pause_; }
    const CaptionStrip& strip() const { return strip_; }
    const DifferenceView& difference() const { return difference_; }
    // The draw times of the last frames, as the numbers line gives them.
    const FrameTimes& times() const { return times_; }
    // The name pictures are saved under: "built-in" while the built-in
    // object is shown, else the model file's path.
    std::string modelLabel() const;

    // The event part of a turn alone, without the frame after it (tests).
    void handle(const Event& event);

private:
    void handleKey(int virtualKey);
    void handleDrop(const Event& event);
    void finish(int code);
    void notice(const std::string& text);
    void errorBox(const std::string& text);
    // The shell's requests that wait for a person, counted while open.
    void message(MessageKind kind, const std::string& title, const std::string& text, std::function<void()> then);
    void choose(std::function<void(const ChooseResult&)> then);
    void failStart(const std::string& text);
    void startOn(const std::string& path);
    void openAnotherModel(const std::string& path);
    void savePicture();
    void nextFlavour();
    void changeThreads(bool more);
    void toggleDifference();
    void drawFrame();
    void showFrame();
    std::string numbersText() const;

    Shell& shell_;
    TestBedOptions options_;
    FlavourSwitch flavours_;
    std::shared_ptr<ShownModel> model_;
    ClientImage image_;
    CaptionStrip strip_;
    PauseStep pause_;
    DifferenceView difference_;
    FrameTimes times_;
    FrameRate rate_;
    // A drop of files in progress: the paths so far.
    std::vector<std::string> dropped_;
    bool running_ = false, finished_ = false, quitAsked_ = false;
    int exitCode_ = 0, quitCode_ = 0;
    bool showAgainAsked_ = false;
    int waiting_ = 0;
    double lastShown_ = -1;
    uint32_t framesDrawn_ = 0;
};

}  // namespace vedrik
