// Helper of the end-to-end tests.
//   e2e-probe close WINDOW   asks the window to close as a window manager would
//                            (a WM_DELETE_WINDOW client message); needs no manager
//   e2e-probe novel FILE.ppm REF.ppm...
//                            per mille of FILE's lit image-area pixels whose
//                            colour (in 8 x 8 x 8 bins) none of the REF
//                            screenshots shows in its image area
//   e2e-probe expose WINDOW  paints the mark square of the window black and
//                            asks for a repaint (an Expose event): once the
//                            square shows the window's background again, the
//                            program has read every event sent to it before
//   e2e-probe stats FILE.ppm prints what the tests look at in a screenshot of
//                            the program's window at (0, 0), as key=value lines
//   e2e-probe shrink FILE.ppm N OUT.ppm
//                            the 1200 x 705 client area of a window shown N times
//                            larger: fails (1) unless every N x N block of it is
//                            one colour, else writes one pixel per block
#include <X11/Xlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

int closeWindow(const char* id) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "e2e-probe: no display\n");
        return 2;
    }
    Window window = Window(std::strtoul(id, nullptr, 0));
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

// The square the expose command paints, in the window's image area.
constexpr int MarkX = 560, MarkY = 320, MarkSize = 80;

int exposeWindow(const char* id) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "e2e-probe: no display\n");
        return 2;
    }
    Window window = Window(std::strtoul(id, nullptr, 0));
    GC gc = XCreateGC(display, window, 0, nullptr);
    XSetForeground(display, gc, BlackPixel(display, DefaultScreen(display)));
    XFillRectangle(display, window, gc, MarkX, MarkY, MarkSize, MarkSize);
    XFreeGC(display, gc);
    XSync(display, False);
    // Exposures of the whole window; what is drawn is left as it is when the
    // window has no background of its own.
    XClearArea(display, window, 0, 0, 0, 0, True);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* at(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

bool readPpm(const char* path, Image& image) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> image.width >> image.height >> maxValue;
    if (!in || magic != "P6" || maxValue != 255) return false;
    in.get();
    image.rgb.resize(size_t(image.width) * image.height * 3);
    in.read(reinterpret_cast<char*>(image.rgb.data()), std::streamsize(image.rgb.size()));
    return bool(in);
}

int stats(const char* path) {
    Image image;
    if (!readPpm(path, image) || image.width < 1200 || image.height < 705) {
        std::fprintf(stderr, "e2e-probe: %s is not a screenshot of at least 1200 x 705\n", path);
        return 2;
    }
    // The strip: its background right of the caption, and the caption box.
    // The caption's hash is of its white pixels alone: the rows of the box
    // below the line of text show the strip, grey or black, and the hash of
    // one caption must not change with the strip.
    const uint8_t* bg = image.at(1100, 4);
    std::printf("strip=%02x%02x%02x\n", bg[0], bg[1], bg[2]);
    uint32_t hash = 2166136261u;
    long white = 0, dark = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 10 + 36 * 8; ++x) {
            const uint8_t* p = image.at(x, y);
            const bool isWhite = p[0] > 240 && p[1] > 240 && p[2] > 240;
            hash = (hash ^ uint32_t(isWhite)) * 16777619u;
            if (isWhite) ++white;
            if (p[0] < 100 && p[1] < 100 && p[2] < 100) ++dark;
        }
    std::printf("caption=%08x\ncaptionWhite=%ld\ncaptionDark=%ld\n", hash, white, dark);
    const uint8_t* mark = image.at(MarkX + MarkSize / 2, MarkY + MarkSize / 2);
    std::printf("mark=%02x%02x%02x\n", mark[0], mark[1], mark[2]);
    // The image area: lit pixels, their bounding box and mean colour.
    long lit = 0, sum[3] = {0, 0, 0};
    int top = -1, bottom = -1, left = 1200, right = -1;
    for (int y = 30; y < 705; ++y)
        for (int x = 0; x < 1200; ++x) {
            const uint8_t* p = image.at(x, y);
            if (p[0] + p[1] + p[2] < 24) continue;
            ++lit;
            for (int c = 0; c < 3; ++c) sum[c] += p[c];
            if (top < 0) top = y;
            bottom = y;
            if (x < left) left = x;
            if (x > right) right = x;
        }
    std::printf("lit=%ld\ntop=%d\nbottom=%d\nleft=%d\nright=%d\n", lit, top, bottom, left, right);
    // The whole image area, to tell one frame from the next.
    uint32_t imageHash = 2166136261u;
    for (int y = 30; y < 705; ++y)
        for (int x = 0; x < 1200; ++x)
            for (int c = 0; c < 3; ++c) imageHash = (imageHash ^ image.at(x, y)[c]) * 16777619u;
    std::printf("image=%08x\n", imageHash);
    // The difference view's magenta pixels in the image area, and the white
    // text cells of the numbers line, right of the caption's 36 cells.
    long magenta = 0, numbersWhite = 0;
    for (int y = 30; y < 705; ++y)
        for (int x = 0; x < 1200; ++x) {
            const uint8_t* p = image.at(x, y);
            magenta += p[0] == 255 && p[1] == 0 && p[2] == 255;
        }
    for (int y = 10; y < 30; ++y)
        for (int x = 10 + 36 * 9; x < 1200; ++x) {
            const uint8_t* p = image.at(x, y);
            numbersWhite += p[0] > 240 && p[1] > 240 && p[2] > 240;
        }
    std::printf("magenta=%ld\nnumbersWhite=%ld\n", magenta, numbersWhite);
    for (int c = 0; c < 3; ++c) std::printf("mean%c=%ld\n", "rgb"[c], lit ? sum[c] / lit : 0);
    return 0;
}

// The image area's colours in 8 x 8 x 8 bins, black left out.
std::vector<long> colourBins(const Image& image) {
    std::vector<long> bins(512, 0);
    for (int y = 30; y < 705; ++y)
        for (int x = 0; x < 1200; ++x) {
            const uint8_t* p = image.at(x, y);
            if (p[0] + p[1] + p[2] < 24) continue;
            ++bins[(p[0] >> 5) * 64 + (p[1] >> 5) * 8 + (p[2] >> 5)];
        }
    return bins;
}

int novel(int count, char** paths) {
    std::vector<long> known(512, 0), seen;
    for (int i = 0; i < count; ++i) {
        Image image;
        if (!readPpm(paths[i], image) || image.width < 1200 || image.height < 705) {
            std::fprintf(stderr, "e2e-probe: cannot read %s\n", paths[i]);
            return 2;
        }
        std::vector<long> bins = colourBins(image);
        if (i == 0) {
            seen = bins;
            continue;
        }
        for (int b = 0; b < 512; ++b) known[b] += bins[b];
    }
    long lit = 0, fresh = 0;
    for (int b = 0; b < 512; ++b) {
        lit += seen[b];
        if (known[b] == 0) fresh += seen[b];
    }
    std::printf("%ld\n", lit ? fresh * 1000 / lit : 0);
    return 0;
}

int shrink(const char* path, int n, const char* out) {
    Image image;
    if (n < 1 || !readPpm(path, image) || image.width < 1200 * n || image.height < 705 * n) {
        std::fprintf(stderr, "e2e-probe: %s is not a screenshot of at least %d x %d\n", path, 1200 * n, 705 * n);
        return 2;
    }
    std::ofstream to(out, std::ios::binary);
    to << "P6\n1200 705\n255\n";
    for (int y = 0; y < 705; ++y)
        for (int x = 0; x < 1200; ++x) {
            const uint8_t* corner = image.at(x * n, y * n);
            for (int dy = 0; dy < n; ++dy)
                for (int dx = 0; dx < n; ++dx)
                    if (std::memcmp(image.at(x * n + dx, y * n + dy), corner, 3) != 0) {
                        std::fprintf(stderr, "e2e-probe: block (%d, %d) is not one colour\n", x, y);
                        return 1;
                    }
            to.write(reinterpret_cast<const char*>(corner), 3);
        }
    return to ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "close") == 0) return closeWindow(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "expose") == 0) return exposeWindow(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "stats") == 0) return stats(argv[2]);
    if (argc == 5 && std::strcmp(argv[1], "shrink") == 0) return shrink(argv[2], std::atoi(argv[3]), argv[4]);
    if (argc >= 4 && std::strcmp(argv[1], "novel") == 0) return novel(argc - 2, argv + 2);
    std::fprintf(stderr, "usage: e2e-probe close WINDOW | expose WINDOW | stats FILE.ppm | novel FILE.ppm REF.ppm...\n");
    return 2;
}
