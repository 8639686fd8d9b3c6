/*
 * Turns the text of a thread-count option into a worker count, leaving `count` untouched on
 * failure.
 */
#include "flavours/thread_count.h"

namespace vedrik {

bool parseThreadCount(const char* text, int& count, std::string& error) {
    long value = 0;
    bool digits = text && *text;
    // The limit is tested after each digit, so a long number cannot overflow `value`: at a limit
    // of 256, "2570" fails at 257.
    for (const char* c = text; digits && *c; ++c) {
        if (*c < '0' || *c > '9') digits = false;
        else if ((value = value * 10 + (*c - '0')) > MaxWorkers) digits = false;
    }
    if (!digits) {
        error = std::string("'") + (text ? text : "") + "' is not a thread count (0 to " +
                std::to_string(MaxWorkers) + ", 0 for one per processor)";
        return false;
    }
    count = value == 0 ? processorsAvailable() : int(value);
    if (count > MaxWorkers) count = MaxWorkers;
    return true;
}

}  // namespace vedrik
