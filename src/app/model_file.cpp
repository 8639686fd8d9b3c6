#include "app/model_file.h"

#include <cstdio>

#include "app/platform/file_chooser.h"
#include "app/platform/platform.h"
#include "app/shell.h"

namespace vedrik {

// The run could not show its model: exit code 1, after the message on stderr
// (which stays readable when no one sees the box) and in the box.
void endWithMessage(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    platform::messageBox(text.c_str());
    quitPath(1);
}

std::string unusableModelText(const std::string& firstLine, const std::string& reason) {
    return firstLine + "\n" + reason;
}

void refuseModel(const std::string& firstLine, const std::string& reason) {
    endWithMessage(unusableModelText(firstLine, reason));
}

ModelFile loadModelFile(const char* commandLinePath) {
    std::string path;
    if (commandLinePath) {
        path = commandLinePath;
    } else {
        platform::ChooseResult chosen = platform::chooseFile(platform::pumpEvents);
        if (chosen.status == platform::ChooseStatus::NoChooser) endWithMessage(platform::NoChooserMessage);
        if (chosen.status == platform::ChooseStatus::Cancelled) quitPath(0);
        path = chosen.path;
    }
    ModelFile file = readModelFile(path);
    if (!file.ok()) refuseModel(file.refusal, file.reason);
    // The whole client area is repainted, background first.
    platform::paintBackground();
    return file;
}

}  // namespace vedrik
