#pragma once
// The desktop's open-file dialog, run as a child process: zenity where it is
// installed, else kdialog. The chosen path comes back on the child's output.
// The child dies with the program.
#include <functional>
#include <string>
#include <vector>

#include "app/testbed/shell.h"

namespace vedrik::platform {

enum class Chooser { Zenity, Kdialog };

// The argument vector the chooser is started with, program name first; its
// window titled `title`.
std::vector<std::string> chooserArguments(Chooser chooser, const std::string& title);

using vedrik::ChooseResult;
using vedrik::ChooseStatus;

// Runs the first chooser found on PATH and waits for it, calling `whileWaiting`
// every few milliseconds so the caller can keep its window responsive. With
// neither chooser the reason is NoChooserMessage.
ChooseResult chooseFile(const std::string& title, const std::function<void()>& whileWaiting);

// What to install when neither chooser is there.
inline constexpr const char* NoChooserMessage =
    "No file chooser found: install zenity (GTK) or kdialog (KDE), for example "
    "with \"apt-get install zenity\", or give the model file on the command line.";

}  // namespace vedrik::platform
