#include "import/valid_utf8.h"

#include <cstdint>

namespace vedrik::io {

std::string validUtf8(const std::string& text) {
    static const char Replacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(text.size());
    const size_t n = text.size();
    auto byte = [&](size_t i) { return uint8_t(text[i]); };
    for (size_t i = 0; i < n;) {
        const uint8_t b = byte(i);
        if (b < 0x80) {
            out += char(b);
            ++i;
            continue;
        }
        // The length of the sequence a lead byte opens, and the range its
        // second byte must fall in (which rules out overlong forms,
        // surrogates and code points past U+10FFFF).
        size_t length = 0;
        uint8_t low = 0x80, high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) length = 2;
        else if (b == 0xE0) length = 3, low = 0xA0;
        else if (b >= 0xE1 && b <= 0xEC) length = 3;
        else if (b == 0xED) length = 3, high = 0x9F;
        else if (b >= 0xEE && b <= 0xEF) length = 3;
        else if (b == 0xF0) length = 4, low = 0x90;
        else if (b >= 0xF1 && b <= 0xF3) length = 4;
        else if (b == 0xF4) length = 4, high = 0x8F;
        size_t good = length == 0 ? 0 : 1;  // bytes of the sequence seen to be right
        while (good > 0 && good < length && i + good < n) {
            const uint8_t c = byte(i + good);
            const bool fits = good == 1 ? (c >= low && c <= high) : (c >= 0x80 && c <= 0xBF);
            if (!fits) break;
            ++good;
        }
        if (length > 0 && good == length) {
            out.append(text, i, length);
            i += length;
        } else {
            // The lead byte and what followed it rightly form one ill-formed
            // part; a byte that opens nothing is one on its own.
            out += Replacement;
            i += good == 0 ? 1 : good;
        }
    }
    return out;
}

}  // namespace vedrik::io
