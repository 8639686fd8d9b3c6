#pragma once
// What a shell supplies the test bed: a place to show the client image, a
// title, a clock, a file chooser, message boxes and a way to keep a picture.
// The events come with each turn (test_bed.h); how long the shell may sleep
// until the next one comes back from it.
//
// Each request that waits for a person takes a callback, which the shell
// calls once, when the answer is there: a desktop shell may call it before
// the request returns (its boxes are modal), a browser's later, from one of
// its own callbacks. The test bed starts no second request of a kind while
// one is open.
#include <cstdint>
#include <functional>
#include <string>

#include "app/testbed/client_image.h"

namespace vedrik {

enum class ChooseStatus { Chosen, Cancelled, NoChooser };
struct ChooseResult {
    ChooseStatus status = ChooseStatus::Cancelled;
    std::string path;    // Chosen: a file the model loader can read
    std::string reason;  // NoChooser: what to install, for a message box
};

struct SavedPicture {
    std::string path;   // where it went, empty on failure
    std::string error;  // a sentence for a message box, empty on success
    bool ok() const { return error.empty(); }
};

enum class MessageKind { Error, Information };

class Shell {
public:
    virtual ~Shell() = default;
    // Shows the rectangle `changed` of the client image.
    virtual void show(const ClientImage& image, Rect changed) = 0;
    virtual void setTitle(const std::string& title) = 0;
    // Monotonic seconds.
    virtual double seconds() = 0;
    // Asks a person for a model file.
    virtual void chooseFile(std::function<void(const ChooseResult&)> done) = 0;
    // A message with one button; `done` once it is closed.
    virtual void showMessage(MessageKind kind, const std::string& title, const std::string& text,
                             std::function<void()> done) = 0;
    // A message with two buttons: `done(0)` for the first (the default),
    // `done(1)` for the second or a box closed without either.
    virtual void askChoice(const std::string& text, const std::string& first, const std::string& second,
                           std::function<void(int)> done) = 0;
    // Keeps a 1200 x 675 frame as a PNG named after `baseName` (never over
    // another file).
    virtual SavedPicture savePicture(const std::string& baseName, const uint32_t* frame) = 0;
};

}  // namespace vedrik
