// The program that runs the most capable engine this processor supports,
// holding every other one it runs for F6 and the difference view.
#include <vector>

#include "app/desktop/command_line.h"
#include "flavours/flavours.h"

int main(int argc, char** argv) {
    vedrik::ShellOptions options;
    int code = vedrik::parseCommandLine(argc, argv, "vedrik", options);
    if (code >= 0) return code;
    std::vector<const vedrik::EngineApi*> supported;
    for (const vedrik::EngineApi* e : vedrik::allEngines())
        if (vedrik::flavourSupported(e->flavour)) supported.push_back(e);
    vedrik::runProgram("vedrik", vedrik::bestEngine(), supported, options);
}
