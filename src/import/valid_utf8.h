#pragma once
// Text from the import library (its error strings, its last words on stderr)
// can carry bytes that are not UTF-8, as a reader that quotes a file's bytes
// leaves them; a message box and a terminal need valid UTF-8.
#include <string>

namespace vedrik::io {

// `text` with every byte that does not belong to a well-formed UTF-8
// sequence (a stray continuation byte, a sequence cut short, an overlong
// form, a surrogate, a code point past U+10FFFF) replaced by U+FFFD, one for
// each maximal ill-formed part; valid sequences stay as they are.
std::string validUtf8(const std::string& text);

}  // namespace vedrik::io
