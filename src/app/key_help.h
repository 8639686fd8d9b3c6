#pragma once
// The keys of the window and what each does: shown by H and by --help.

namespace vedrik {

// One key per line, "  Key    what it does", ending with a newline.
const char* keyHelpText();

}  // namespace vedrik
