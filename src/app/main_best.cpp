// The program that runs the most capable engine this processor supports.
#include "app/command_line.h"
#include "flavours/flavours.h"

int main(int argc, char** argv) {
    vedrik::ShellOptions options;
    int code = vedrik::parseCommandLine(argc, argv, "vedrik", options);
    if (code >= 0) return code;
    vedrik::runProgram(vedrik::bestEngine(), options);
}
