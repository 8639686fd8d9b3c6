// The window, its presentation and its events, on SDL2's window surface: a
// software surface that keeps its contents between updates, like a window's
// drawing context.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/desktop/platform.h"
#include "app/desktop/virtual_keys.h"

namespace vedrik::platform {

namespace {

// The background colour, as a desktop draws scroll bars: light grey.
constexpr uint8_t BackgroundGrey = 0xC8;

SDL_Window* window = nullptr;
bool videoStarted = false;
// A window shown larger: everything is drawn into `client`, a 1200 x 705
// surface in the window's pixel format, and each update enlarges its
// rectangle into the window surface.
int windowScale = 1;
SDL_Surface* client = nullptr;

SDL_Surface* windowSurface() { return window ? SDL_GetWindowSurface(window) : nullptr; }
SDL_Surface* surface() { return windowScale > 1 ? client : windowSurface(); }

// Each pixel of the client rectangle becomes a square of windowScale pixels.
void enlarge(const SDL_Rect& r, SDL_Surface* to) {
    const int n = windowScale;
    const int bytes = client->format->BytesPerPixel;
    if (SDL_MUSTLOCK(to)) SDL_LockSurface(to);
    for (int row = r.y; row < r.y + r.h; ++row) {
        const uint8_t* from = static_cast<const uint8_t*>(client->pixels) + size_t(row) * size_t(client->pitch);
        uint8_t* first = static_cast<uint8_t*>(to->pixels) + size_t(row * n) * size_t(to->pitch);
        for (int col = r.x; col < r.x + r.w; ++col)
            for (int k = 0; k < n; ++k) std::memcpy(first + size_t(col * n + k) * bytes, from + size_t(col) * bytes, bytes);
        for (int k = 1; k < n; ++k)
            std::memcpy(first + size_t(k) * size_t(to->pitch) + size_t(r.x * n) * bytes, first + size_t(r.x * n) * bytes,
                        size_t(r.w * n) * bytes);
    }
    if (SDL_MUSTLOCK(to)) SDL_UnlockSurface(to);
}

void update(int x, int y, int w, int h) {
    SDL_Rect r{x, y, w, h};
    if (windowScale > 1) {
        SDL_Surface* to = windowSurface();
        SDL_Rect whole{0, 0, ClientWidth, ClientHeight};
        if (!to || !SDL_IntersectRect(&r, &whole, &r)) return;
        enlarge(r, to);
        r = SDL_Rect{r.x * windowScale, r.y * windowScale, r.w * windowScale, r.h * windowScale};
    }
    SDL_UpdateWindowSurfaceRects(window, &r, 1);
}

void fill(int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    SDL_Surface* s = surface();
    if (!s) return;
    SDL_Rect rect{x, y, w, h};
    SDL_FillRect(s, &rect, SDL_MapRGB(s->format, r, g, b));
    update(x, y, w, h);
}

}  // namespace

bool createWindow(const char* title, int scale, std::string& error, int& largestScale) {
    largestScale = 0;
    // The class name must be set before the video subsystem starts.
    SDL_SetHint(SDL_HINT_APP_NAME, "vedrik");
    // SIGINT and SIGTERM are the program's own (ending_signals.h), not quit
    // events that wait while a box or the chooser is open.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window surface is plain memory shown by the window system, not a
    // texture of a (perhaps software) OpenGL renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    setenv("SDL_VIDEO_X11_WMCLASS", "vedrik", 1);
    // Without a display SDL would fall back to drawing off screen, which
    // nobody sees; that fallback is only taken when asked for by name.
    bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (!driverChosen && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = "no display (DISPLAY is not set)";
        return false;
    }
    bool x11Only = !driverChosen && !std::getenv("WAYLAND_DISPLAY");
    if (x11Only) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = x11Only ? std::string("cannot open display ") + std::getenv("DISPLAY") : SDL_GetError();
        return false;
    }
    videoStarted = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driverChosen && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        error = "no display could be opened";
        destroyWindow();
        return false;
    }
    windowScale = std::clamp(scale, 1, MaxWindowScale);
    // The window must fit the screen (the part not taken by panels); the
    // plain size is always allowed.
    SDL_Rect screen;
    if (windowScale > 1 && SDL_GetDisplayUsableBounds(0, &screen) == 0 &&
        (ClientWidth * windowScale > screen.w || ClientHeight * windowScale > screen.h)) {
        largestScale = 1;
        while (largestScale < MaxWindowScale && ClientWidth * (largestScale + 1) <= screen.w &&
               ClientHeight * (largestScale + 1) <= screen.h)
            ++largestScale;
        error = "a window of " + std::to_string(ClientWidth * windowScale) + " x " +
                std::to_string(ClientHeight * windowScale) + " pixels does not fit the screen's " +
                std::to_string(screen.w) + " x " + std::to_string(screen.h);
        destroyWindow();
        return false;
    }
    window = SDL_CreateWindow(title, 0, 0, ClientWidth * windowScale, ClientHeight * windowScale, SDL_WINDOW_SHOWN);
    SDL_Surface* shown = window ? SDL_GetWindowSurface(window) : nullptr;
    if (shown && windowScale > 1)
        client = SDL_CreateRGBSurfaceWithFormat(0, ClientWidth, ClientHeight, 32, shown->format->format);
    if (!shown || (windowScale > 1 && !client)) {
        error = SDL_GetError();
        destroyWindow();
        return false;
    }
    // Keys arrive as key-down events only; no text input is wanted.
    SDL_StopTextInput();
    paintBackground();
    return true;
}

void destroyWindow() {
    if (client) SDL_FreeSurface(client);
    client = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    if (videoStarted) SDL_Quit();
    videoStarted = false;
}

void showClient(const uint32_t* pixels, int x, int y, int w, int h) {
    SDL_Surface* s = surface();
    if (!s) return;
    const int rowEnd = std::min(y + h, s->h), colBegin = std::max(x, 0), colEnd = std::min(x + w, s->w);
    if (rowEnd <= y || colEnd <= colBegin) return;
    const bool sameFormat =
        s->format->format == SDL_PIXELFORMAT_RGB888 || s->format->format == SDL_PIXELFORMAT_ARGB8888;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    for (int row = std::max(y, 0); row < rowEnd; ++row) {
        const uint32_t* from = pixels + size_t(row) * size_t(ClientWidth);
        uint8_t* to = static_cast<uint8_t*>(s->pixels) + size_t(row) * size_t(s->pitch);
        if (sameFormat) {
            std::memcpy(to + size_t(colBegin) * 4, from + colBegin, size_t(colEnd - colBegin) * 4);
            continue;
        }
        for (int col = colBegin; col < colEnd; ++col) {
            const uint32_t p = from[col];
            const uint32_t mapped = SDL_MapRGB(s->format, uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p));
            std::memcpy(to + size_t(col) * s->format->BytesPerPixel, &mapped, s->format->BytesPerPixel);
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    update(colBegin, std::max(y, 0), colEnd - colBegin, rowEnd - std::max(y, 0));
}

void setTitle(const char* title) {
    if (window) SDL_SetWindowTitle(window, title);
}

std::string windowTitle() { return window ? SDL_GetWindowTitle(window) : "vedrik"; }

void paintBackground() { fillBackground(0, 0, ClientWidth, ClientHeight); }

void fillBackground(int x, int y, int w, int h) { fill(x, y, w, h, BackgroundGrey, BackgroundGrey, BackgroundGrey); }

namespace {

void translate(SDL_Event& e, Event& event) {
    event = Event{};
    switch (e.type) {
        case SDL_KEYDOWN:
            event.kind = EventKind::KeyDown;
            event.virtualKey = virtualKeyFromSdl(e.key.keysym.sym);
            break;
        case SDL_QUIT: event.kind = EventKind::Quit; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                event.kind = EventKind::CloseRequest;
            else if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
                event.kind = EventKind::Repaint;
            else
                event.kind = EventKind::Other;
            break;
        case SDL_DROPBEGIN: event.kind = EventKind::DropBegin; break;
        case SDL_DROPFILE:
            event.kind = EventKind::DropFile;
            if (e.drop.file) event.path = e.drop.file;
            SDL_free(e.drop.file);
            break;
        case SDL_DROPCOMPLETE: event.kind = EventKind::DropComplete; break;
        case SDL_DROPTEXT:
            SDL_free(e.drop.file);
            event.kind = EventKind::Other;
            break;
        default: event.kind = EventKind::Other; break;
    }
}

}  // namespace

bool pollEvent(Event& event) {
    SDL_Event e;
    if (!SDL_PollEvent(&e)) return false;
    translate(e, event);
    return true;
}

bool waitEvent(Event& event, int timeoutMs) {
    SDL_Event e;
    if (!SDL_WaitEventTimeout(&e, timeoutMs)) return false;
    translate(e, event);
    return true;
}

void pumpEvents() {
    if (!videoStarted) return;
    SDL_PumpEvents();
    // Repaint requests are served at once, as a modal dialog's loop would;
    // everything else waits in the queue for the frame loop.
    SDL_Event waiting[32];
    int n = SDL_PeepEvents(waiting, 32, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
    bool exposed = false;
    for (int i = 0; i < n; ++i) exposed |= waiting[i].window.event == SDL_WINDOWEVENT_EXPOSED;
    if (!exposed) return;
    SDL_FilterEvents(
        [](void*, SDL_Event* e) { return int(e->type != SDL_WINDOWEVENT || e->window.event != SDL_WINDOWEVENT_EXPOSED); },
        nullptr);
    paintBackground();
}

void dropKeyEvents() {
    if (!videoStarted) return;
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
}

namespace {

// Shows a box through `show`, then drops the keys pressed while it was up:
// they were the box's. Returns false, showing nothing, when a quit is waiting.
// (SIGINT and SIGTERM end the program while it is shown: ending_signals.h.)
template <class Show>
bool showBox(Show show) {
    // A quit that came before is waiting as an event: the user has asked to
    // end already, so the box is left out.
    bool quitWaiting = false;
    if (videoStarted) {
        SDL_PumpEvents();
        quitWaiting = SDL_HasEvent(SDL_QUIT);
    }
    if (!quitWaiting) show();
    dropKeyEvents();
    return !quitWaiting;
}

}  // namespace

void messageBox(const char* text) {
    showBox([text] { SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text, window); });
}

int choiceBox(const char* text, const char* first, const char* second) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, first},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, second},
    };
    const SDL_MessageBoxData box{SDL_MESSAGEBOX_ERROR | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT, window, "Error", text, 2,
                                 buttons, nullptr};
    int pressed = -1;
    showBox([&] {
        if (SDL_ShowMessageBox(&box, &pressed) != 0) pressed = -1;
    });
    return pressed == 0 ? 0 : 1;
}

void infoBox(const char* title, const char* text) {
    showBox([title, text] { SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title, text, window); });
}

}  // namespace vedrik::platform
