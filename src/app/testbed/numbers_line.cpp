#include "app/testbed/numbers_line.h"

#include <cstdio>

namespace vedrik {

std::string numbersLine(const Numbers& n) {
    char line[200];
    std::snprintf(line, sizeof line, "%.2f ms  %.0f fps  %s  %d thread%s  %d face%s", n.drawMs, n.framesPerSecond,
                  n.flavour, n.threads, n.threads == 1 ? "" : "s", n.faces, n.faces == 1 ? "" : "s");
    std::string text = line;
    if (n.differingPixels >= 0) {
        std::snprintf(line, sizeof line, "  %d pixel%s differ%s from %s", n.differingPixels,
                      n.differingPixels == 1 ? "" : "s", n.differingPixels == 1 ? "s" : "", n.reference);
        text += line;
    }
    return text;
}

}  // namespace vedrik
