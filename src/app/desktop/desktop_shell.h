#pragma once
// The desktop's shell: the test bed's client image in an SDL2 window, the
// desktop's file chooser, SDL's message boxes, pictures in the pictures
// folder. Its boxes and chooser are modal: each callback runs before the
// request returns.
#include "app/testbed/shell.h"

namespace vedrik {

class DesktopShell : public Shell {
public:
    void show(const ClientImage& image, Rect changed) override;
    void setTitle(const std::string& title) override;
    double seconds() override;
    void chooseFile(std::function<void(const ChooseResult&)> done) override;
    void showMessage(MessageKind kind, const std::string& title, const std::string& text,
                     std::function<void()> done) override;
    void askChoice(const std::string& text, const std::string& first, const std::string& second,
                   std::function<void(int)> done) override;
    SavedPicture savePicture(const std::string& baseName, const uint32_t* frame) override;
};

}  // namespace vedrik
