/*
 * Formats the values into a fixed buffer, which snprintf cuts short rather than overruns, and
 * copies it to a string before the buffer is used again for the difference count.
 */
#include "app/testbed/numbers_line.h"

#include <cstdio>

namespace vedrik {

std::string numbersLine(const Numbers& n) {
    char rate[32] = "paused";
    if (!n.paused) std::snprintf(rate, sizeof rate, "%.0f fps", n.framesPerSecond);
    char line[200];
    std::snprintf(line, sizeof line, "%.2f ms  %s  %s  %d thread%s  %d face%s", n.drawMs, rate, n.flavour, n.threads,
                  n.threads == 1 ? "" : "s", n.faces, n.faces == 1 ? "" : "s");
    std::string text = line;
    // Zero is a real count and gives "0 pixels differ"; one gives "1 pixel differs".
    if (n.differingPixels >= 0) {
        std::snprintf(line, sizeof line, "  %d pixel%s differ%s from %s in %s", n.differingPixels,
                      n.differingPixels == 1 ? "" : "s", n.differingPixels == 1 ? "s" : "", n.reference, n.compared);
        text += line;
    }
    return text;
}

}  // namespace vedrik
