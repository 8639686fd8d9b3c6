#pragma once
// A shell for tests of the test bed: a clock the test sets, every request
// answered at once by what the test put in, and a record of what was asked.
#include <string>
#include <vector>

#include "app/testbed/shell.h"
#include "app/testbed/test_bed.h"

namespace vedrik::test {

class FakeShell : public Shell {
public:
    double now = 100.0;
    ChooseResult chooseAnswer{ChooseStatus::Cancelled, {}, {}};
    int choiceAnswer = 1;
    SavedPicture pictureAnswer{"pictures/saved.png", {}};

    // Boxes stay open, as a browser's do, until the test closes them.
    bool holdMessages = false;
    std::vector<std::function<void()>> openMessages;
    std::vector<uint32_t> lastPicture;

    int shows = 0, chooses = 0;
    std::string title;
    std::vector<std::string> messages, pictureNames;

    void show(const ClientImage&, Rect) override { ++shows; }
    void setTitle(const std::string& t) override { title = t; }
    double seconds() override { return now; }
    void chooseFile(std::function<void(const ChooseResult&)> done) override {
        ++chooses;
        done(chooseAnswer);
    }
    void showMessage(MessageKind, const std::string& t, const std::string& text, std::function<void()> done) override {
        messages.push_back(t + ": " + text);
        if (holdMessages)
            openMessages.push_back(std::move(done));
        else
            done();
    }
    void askChoice(const std::string& text, const std::string&, const std::string&,
                   std::function<void(int)> done) override {
        messages.push_back("choice: " + text);
        done(choiceAnswer);
    }
    SavedPicture savePicture(const std::string& baseName, const uint32_t* frame) override {
        pictureNames.push_back(baseName);
        lastPicture.assign(frame, frame + 1200 * 675);
        return pictureAnswer;
    }
};

inline Event keyDown(int virtualKey) { return Event{EventKind::KeyDown, virtualKey, {}}; }

}  // namespace vedrik::test
