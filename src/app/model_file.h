#pragma once
// The model file: chosen once at start-up, read by the one loader
// (import/model_loader.h), kept for the whole run.
#include <string>

#include "import/model_loader.h"

namespace vedrik {

// The model file of the start-up: the path from the command line, or else the
// file chooser.
// A cancelled chooser ends the process silently with exit code 0; a missing
// chooser or an unusable file ends it with exit code 1 after a message box.
// The bytes must be kept for the whole run: the engine reads them in place.
ModelFile loadModelFile(const char* commandLinePath);

// The text shown for a model that cannot be shown: the first line as it
// stands, the reason on a second line.
std::string unusableModelText(const std::string& firstLine, const std::string& reason);
// Writes that text to stderr, shows it in a message box and ends the run with
// exit code 1 once the box is closed.
[[noreturn]] void refuseModel(const std::string& firstLine, const std::string& reason);
// The same for a text already put together.
[[noreturn]] void endWithMessage(const std::string& text);

}  // namespace vedrik
