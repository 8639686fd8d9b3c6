// A window that files are dropped on, for testing the drop tool:
//
//   vedrik-e2e-drop-target [--seconds N] [--no-drop | --fake ANSWER [--announce VERSION]]
//   vedrik-e2e-drop-target --ask TYPE
//
// By default an SDL window that takes drops as the program's does. Each
// line goes to stdout and is flushed at once:
//   window ID       once the window is shown (decimal X id)
//   data TYPE TEXT  the bytes a drop delivered, as read from the window's
//                   property (\r, \n, \\ and bytes outside printable ASCII
//                   written as \r, \n, \\ and \xNN)
//   begin           SDL_DROPBEGIN
//   file PATH       SDL_DROPFILE
//   text TEXT       SDL_DROPTEXT
//   complete        SDL_DROPCOMPLETE
// --no-drop  the SDL window with drop events turned off (no XdndAware).
// --fake ANSWER [--announce VERSION]
//            a plain X window announcing XDND VERSION (5 by default) inside
//            a frame window and holding a child window, neither of which
//            announces it; prints "frame ID", "child ID", "window ID", then
//            "enter version V types T...", "position X,Y", "leave" and
//            "drop" for the messages it receives. ANSWER: refuse (XdndStatus
//            refusing each position), silent (no answer at all), fail
//            (accepts, then answers the drop with an XdndFinished reporting
//            failure without asking for the data).
// --ask TYPE asks the owner of XdndSelection for TYPE, prints the "data"
//            line of its answer ("targets T..." for TARGETS) and ends.
// Ends with 0 after N seconds (30 by default), or on a quit (SIGTERM, a
// close request).
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void line(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
}

std::string escaped(const unsigned char* bytes, unsigned long count) {
    std::string text;
    for (unsigned long i = 0; i < count; ++i) {
        unsigned char c = bytes[i];
        if (c == '\r') {
            text += "\\r";
        } else if (c == '\n') {
            text += "\\n";
        } else if (c == '\\') {
            text += "\\\\";
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            text += hex;
        } else {
            text += char(c);
        }
    }
    return text;
}

// The data a SelectionNotify left on the window, before SDL reads it.
void printSelection(const XSelectionEvent& event) {
    if (event.property == None) {
        line("data none");
        return;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* bytes = nullptr;
    if (XGetWindowProperty(event.display, event.requestor, event.property, 0, 1 << 20, False, AnyPropertyType,
                           &type, &format, &count, &after, &bytes) == Success &&
        bytes && format == 8) {
        char* name = XGetAtomName(event.display, type);
        line(std::string("data ") + (name ? name : "?") + " " + escaped(bytes, count));
        if (name) XFree(name);
    } else {
        line("data unreadable");
    }
    if (bytes) XFree(bytes);
}

int sdlTarget(double seconds, bool dropsOn) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "drop-target: %s\n", SDL_GetError());
        return 1;
    }
    if (!dropsOn) {
        SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
        SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
    }
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_Window* window = SDL_CreateWindow("drop target", 0, 0, 320, 240, SDL_WINDOW_SHOWN);
    if (!window) {
        std::fprintf(stderr, "drop-target: %s\n", SDL_GetError());
        return 1;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        std::fprintf(stderr, "drop-target: not an X11 window\n");
        return 1;
    }
    line("window " + std::to_string(info.info.x11.window));
    Uint64 end = SDL_GetTicks64() + Uint64(seconds * 1000);
    for (bool running = true; running && SDL_GetTicks64() < end;) {
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, 100)) continue;
        switch (event.type) {
        case SDL_QUIT: running = false; break;
        case SDL_SYSWMEVENT:
            if (event.syswm.msg->msg.x11.event.type == SelectionNotify)
                printSelection(event.syswm.msg->msg.x11.event.xselection);
            break;
        case SDL_DROPBEGIN: line("begin"); break;
        case SDL_DROPFILE:
            line(std::string("file ") + event.drop.file);
            SDL_free(event.drop.file);
            break;
        case SDL_DROPTEXT:
            line(std::string("text ") + event.drop.file);
            SDL_free(event.drop.file);
            break;
        case SDL_DROPCOMPLETE: line("complete"); break;
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

// What a plain X window answers to the drop tool.
enum class Answer { Refuse, Silent, Fail };

// Prints "enter version V types T..." for an XdndEnter, with the types read
// from the source's XdndTypeList when the message says there are more than
// three.
void printEnter(Display* display, const XClientMessageEvent& enter) {
    std::string text = "enter version " + std::to_string((enter.data.l[1] >> 24) & 0xff) + " types";
    auto add = [&](Atom atom) {
        char* name = XGetAtomName(display, atom);
        text += std::string(" ") + (name ? name : "?");
        if (name) XFree(name);
    };
    if (enter.data.l[1] & 1) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, Window(enter.data.l[0]), XInternAtom(display, "XdndTypeList", False), 0, 64,
                           False, XA_ATOM, &type, &format, &count, &after, &data);
        for (unsigned long i = 0; data && format == 32 && i < count; ++i) add(reinterpret_cast<Atom*>(data)[i]);
        if (data) XFree(data);
        text += " (list)";
    } else {
        for (int i = 2; i < 5; ++i)
            if (enter.data.l[i]) add(Atom(enter.data.l[i]));
    }
    line(text);
}

void reply(Display* display, Window from, Window to, Atom message, long accepted) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = to;
    event.xclient.message_type = message;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(from);
    event.xclient.data.l[1] = accepted;
    XSendEvent(display, to, False, NoEventMask, &event);
    XFlush(display);
}

// A frame (no XdndAware) holding the window that announces VERSION, which
// holds a child (no XdndAware); prints "frame ID", "child ID" and
// "window ID", and a line per XDND message the window receives.
int fakeTarget(double seconds, Answer answer, long version) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "drop-target: cannot open the display\n");
        return 1;
    }
    Window frame = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 340, 260, 0, 0, 0);
    Window window = XCreateSimpleWindow(display, frame, 10, 10, 320, 240, 0, 0, 0);
    Window child = XCreateSimpleWindow(display, window, 0, 0, 40, 40, 0, 0, 0);
    XChangeProperty(display, window, XInternAtom(display, "XdndAware", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&version), 1);
    XMapSubwindows(display, window);
    XMapSubwindows(display, frame);
    XMapWindow(display, frame);
    XSync(display, False);
    Atom enter = XInternAtom(display, "XdndEnter", False), position = XInternAtom(display, "XdndPosition", False),
         leave = XInternAtom(display, "XdndLeave", False), drop = XInternAtom(display, "XdndDrop", False),
         status = XInternAtom(display, "XdndStatus", False), finished = XInternAtom(display, "XdndFinished", False);
    line("frame " + std::to_string(frame));
    line("child " + std::to_string(child));
    line("window " + std::to_string(window));
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (!XPending(display)) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != ClientMessage) continue;
        const XClientMessageEvent& message = event.xclient;
        Window source = Window(message.data.l[0]);
        if (message.message_type == enter) {
            printEnter(display, message);
        } else if (message.message_type == position) {
            int x = int(message.data.l[2] >> 16), y = int(message.data.l[2] & 0xffff);
            line("position " + std::to_string(x) + "," + std::to_string(y));
            if (answer != Answer::Silent) reply(display, window, source, status, answer == Answer::Fail ? 1 : 0);
        } else if (message.message_type == leave) {
            line("leave");
        } else if (message.message_type == drop) {
            line("drop");
            if (answer == Answer::Fail) reply(display, window, source, finished, 0);
        }
    }
    XCloseDisplay(display);
    return 0;
}

// Asks the owner of XdndSelection for TYPE and prints its answer as a
// "data" line; TARGETS comes as "targets T...".
int askSelection(const char* typeName) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "drop-target: cannot open the display\n");
        return 1;
    }
    Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    Atom type = XInternAtom(display, typeName, False), property = XInternAtom(display, "VEDRIK_ASKED", False);
    XConvertSelection(display, XInternAtom(display, "XdndSelection", False), type, property, window, CurrentTime);
    XFlush(display);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        if (!XPending(display)) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 100);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != SelectionNotify) continue;
        if (type == XInternAtom(display, "TARGETS", False) && event.xselection.property != None) {
            Atom got = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            XGetWindowProperty(display, window, property, 0, 64, False, XA_ATOM, &got, &format, &count, &after,
                               &data);
            std::string text = "targets";
            for (unsigned long i = 0; data && format == 32 && i < count; ++i) {
                char* name = XGetAtomName(display, reinterpret_cast<Atom*>(data)[i]);
                text += std::string(" ") + (name ? name : "?");
                if (name) XFree(name);
            }
            if (data) XFree(data);
            line(text);
        } else {
            printSelection(event.xselection);
        }
        XCloseDisplay(display);
        return 0;
    }
    std::fprintf(stderr, "drop-target: no answer to the request for %s\n", typeName);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 30;
    bool dropsOn = true, fake = false;
    Answer answer = Answer::Refuse;
    long version = 5;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i], value = i + 1 < argc ? argv[i + 1] : "";
        if (option == "--seconds" && !value.empty()) {
            seconds = std::atof(value.c_str());
            ++i;
        } else if (option == "--no-drop") {
            dropsOn = false;
        } else if (option == "--fake" && (value == "refuse" || value == "silent" || value == "fail")) {
            fake = true;
            answer = value == "refuse" ? Answer::Refuse : value == "silent" ? Answer::Silent : Answer::Fail;
            ++i;
        } else if (option == "--ask" && !value.empty()) {
            return askSelection(value.c_str());
        } else if (option == "--announce" && !value.empty()) {
            version = std::atol(value.c_str());
            ++i;
        } else {
            std::fprintf(stderr, "usage: vedrik-e2e-drop-target [--seconds N] [--no-drop | --fake "
                                 "refuse|silent|fail [--announce VERSION]] | --ask TYPE\n");
            return 2;
        }
    }
    return fake ? fakeTarget(seconds, answer, version) : sdlTarget(seconds, dropsOn);
}
