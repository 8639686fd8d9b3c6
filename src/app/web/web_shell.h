#pragma once
// The browser's shell: the test bed's client image in the page's canvas, the
// page's file input, its message and choice boxes, pictures as downloads. The
// page's script (site/vedrik-page.js) does the browser's part behind the
// calls of page_library.js; what waits for a person answers later, through
// answerChoose, closeMessage and answerChoice, from the page's own events.
#include <deque>
#include <functional>
#include <vector>

#include "app/testbed/shell.h"

namespace vedrik {

class WebShell : public Shell {
public:
    WebShell();
    void show(const ClientImage& image, Rect changed) override;
    void setTitle(const std::string& title) override;
    double seconds() override;
    void chooseFile(std::function<void(const ChooseResult&)> done) override;
    void showMessage(MessageKind kind, const std::string& title, const std::string& text,
                     std::function<void()> done) override;
    void askChoice(const std::string& text, const std::string& first, const std::string& second,
                   std::function<void(int)> done) override;
    SavedPicture savePicture(const std::string& baseName, const uint32_t* frame) override;

    // The page's answers.
    void answerChoose(const ChooseResult& result);
    void closeMessage();  // the oldest box shown
    void answerChoice(int button);

    // Whether a box waits for a person.
    bool boxOpen() const { return !messages_.empty() || bool(choice_); }

private:
    // Canvas pixels (bytes R, G, B, 255) of the client image.
    std::vector<uint32_t> rgba_;
    std::function<void(const ChooseResult&)> choose_;
    std::deque<std::function<void()>> messages_;
    std::function<void(int)> choice_;
};

}  // namespace vedrik
