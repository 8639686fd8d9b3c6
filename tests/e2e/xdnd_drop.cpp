// Drops files on a window by XDND, as a file manager would, so that the
// end-to-end tests can drive a drop without one:
//
//   vedrik-e2e-drop [--timeout SECONDS] [--offer TYPE]... [--verbose] WINDOW PATH...
//
// WINDOW is an X window id (decimal or 0x hex). The drop goes to the first
// window that carries XdndAware among WINDOW, its ancestors and then its
// descendants, at that window's centre, in the XDND version it announces (3
// to 5; above 5 the tool speaks 5). The paths (made absolute against the
// current folder, "." and ".." folded away, never required to exist) travel
// as text/uri-list: one file:// URI per path, every byte outside A-Z a-z 0-9
// - . _ ~ / percent-encoded, each line ended by CR LF.
//
// --offer TYPE   offers TYPE ahead of text/uri-list (repeatable); with more
//                than three types in all the target reads them from the
//                source's XdndTypeList. Only text/uri-list (and TARGETS) is
//                ever delivered: a request for another type is refused.
// --timeout S    how long each answer (XdndStatus, XdndFinished) is waited
//                for, in seconds; 5 by default.
// --verbose      traces each message sent and received on stderr.
//
// Exit code 0 once the target has sent XdndFinished (reporting success, in
// version 5); 1 with one line on stderr when no window takes drops, the
// target refuses the drop or reports it failed, an answer does not come in
// time, or the X server reports an error; 2 on bad usage.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* Usage =
    "usage: vedrik-e2e-drop [--timeout SECONDS] [--offer TYPE]... [--verbose] WINDOW PATH...";

bool verbose = false;

[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "vedrik-e2e-drop: %s\n", message.c_str());
    std::exit(1);
}

[[noreturn]] void usage(const std::string& message) {
    std::fprintf(stderr, "vedrik-e2e-drop: %s\n%s\n", message.c_str(), Usage);
    std::exit(2);
}

void trace(const std::string& line) {
    if (verbose) std::fprintf(stderr, "vedrik-e2e-drop: %s\n", line.c_str());
}

std::string hexId(unsigned long id) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", id);
    return text;
}

// X errors are fatal, except while a probe of a window that may be gone
// (or never existed) is under way: then they are only counted.
bool trapping = false;
int trappedErrors = 0;

int onXError(Display* display, XErrorEvent* error) {
    if (trapping) {
        ++trappedErrors;
        return 0;
    }
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    fail("X error on resource " + hexId(error->resourceid) + ": " + text +
         " (did the target window go away?)");
}

// The absolute, lexically folded form of a path, without a trailing slash.
std::string absolutePath(const std::string& path) {
    std::string folded = std::filesystem::absolute(path).lexically_normal().string();
    while (folded.size() > 1 && folded.back() == '/') folded.pop_back();
    return folded;
}

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~' || c == '/';
}

std::string uriList(const std::vector<std::string>& absolutePaths) {
    static const char hex[] = "0123456789ABCDEF";
    std::string list;
    for (const std::string& path : absolutePaths) {
        list += "file://";
        for (unsigned char c : path) {
            if (unreserved(c)) {
                list += char(c);
            } else {
                list += '%';
                list += hex[c >> 4];
                list += hex[c & 15];
            }
        }
        list += "\r\n";
    }
    return list;
}

struct Atoms {
    Atom aware, enter, position, status, leave, drop, finished, selection, typeList, actionCopy,
        uriList, targets;
};

Atoms internAtoms(Display* display) {
    auto atom = [display](const char* name) { return XInternAtom(display, name, False); };
    return {atom("XdndAware"),    atom("XdndEnter"),     atom("XdndPosition"), atom("XdndStatus"),
            atom("XdndLeave"),    atom("XdndDrop"),      atom("XdndFinished"), atom("XdndSelection"),
            atom("XdndTypeList"), atom("XdndActionCopy"), atom("text/uri-list"), atom("TARGETS")};
}

// The XDND version a window announces, 0 when it carries no XdndAware (or
// is gone).
long awareVersion(Display* display, Window window, const Atoms& atoms) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    trapping = true;
    int status = XGetWindowProperty(display, window, atoms.aware, 0, 1, False, AnyPropertyType, &type, &format,
                                    &count, &after, &data);
    XSync(display, False);
    trapping = false;
    long version = 0;
    if (status == Success && data && format == 32 && count == 1) version = reinterpret_cast<long*>(data)[0];
    if (data) XFree(data);
    return version;
}

std::vector<Window> children(Display* display, Window window) {
    Window root = None, parent = None, *list = nullptr;
    unsigned int count = 0;
    std::vector<Window> result;
    trapping = true;
    if (XQueryTree(display, window, &root, &parent, &list, &count)) result.assign(list, list + count);
    XSync(display, False);
    trapping = false;
    if (list) XFree(list);
    return result;
}

Window parentOf(Display* display, Window window) {
    Window root = None, parent = None, *list = nullptr;
    unsigned int count = 0;
    trapping = true;
    if (!XQueryTree(display, window, &root, &parent, &list, &count)) parent = None;
    XSync(display, False);
    trapping = false;
    if (list) XFree(list);
    return parent == root ? None : parent;
}

// The window that takes the drop: the given one, else the nearest ancestor
// below the root, else the first descendant in breadth-first order, that
// carries XdndAware (a window manager's frame holds the client below it;
// a subwindow sits above it).
Window findAware(Display* display, Window given, const Atoms& atoms, long& version) {
    for (Window w = given; w != None; w = parentOf(display, w))
        if ((version = awareVersion(display, w, atoms)) > 0) return w;
    std::deque<Window> queue{given};
    while (!queue.empty()) {
        Window w = queue.front();
        queue.pop_front();
        if (w != given && (version = awareVersion(display, w, atoms)) > 0) return w;
        for (Window child : children(display, w)) queue.push_back(child);
    }
    return None;
}

using Clock = std::chrono::steady_clock;

// The next event, or false once the deadline has passed.
bool nextEvent(Display* display, Clock::time_point deadline, XEvent& event) {
    while (!XPending(display)) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, int(std::min<long long>(left, 1000)));
    }
    XNextEvent(display, &event);
    return true;
}

struct Drop {
    Display* display;
    Atoms atoms;
    Window source, target;
    long version;
    std::vector<Atom> types;  // offered, text/uri-list last
    std::string data;         // the text/uri-list bytes
    Time time = CurrentTime;
    bool asked = false;       // the target has asked for the data

    void send(Atom message, long l1, long l2, long l3, long l4, const char* name) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = target;
        event.xclient.message_type = message;
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(source);
        event.xclient.data.l[1] = l1;
        event.xclient.data.l[2] = l2;
        event.xclient.data.l[3] = l3;
        event.xclient.data.l[4] = l4;
        XSendEvent(display, target, False, NoEventMask, &event);
        XFlush(display);
        trace(std::string("sent ") + name);
    }

    void leave() {
        send(atoms.leave, 0, 0, 0, 0, "XdndLeave");
        XSync(display, False);
    }

    // Answers a request for the selection's data: the uri list for
    // text/uri-list, the offered types for TARGETS, a refusal otherwise.
    void answer(const XSelectionRequestEvent& request) {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.time = request.time;
        reply.xselection.property = None;
        // A requestor that names no property wants the target's name used.
        Atom property = request.property != None ? request.property : request.target;
        char* name = XGetAtomName(display, request.target);
        std::string typeName = name ? name : "?";
        if (name) XFree(name);
        if (request.selection == atoms.selection && request.target == atoms.uriList) {
            XChangeProperty(display, request.requestor, property, atoms.uriList, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
            reply.xselection.property = property;
            asked = true;
        } else if (request.selection == atoms.selection && request.target == atoms.targets) {
            std::vector<Atom> list = types;
            list.push_back(atoms.targets);
            XChangeProperty(display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(list.data()), int(list.size()));
            reply.xselection.property = property;
        }
        XSendEvent(display, request.requestor, False, NoEventMask, &reply);
        XFlush(display);
        trace("asked for " + typeName + (reply.xselection.property != None ? ": sent" : ": refused"));
    }

    // Waits for the client message MESSAGE from the target, answering
    // selection requests meanwhile; after SECONDS it sends XdndLeave and fails.
    XClientMessageEvent await(Atom message, double seconds, const char* name) {
        auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(seconds));
        XEvent event;
        while (nextEvent(display, deadline, event)) {
            if (event.type == SelectionRequest) {
                answer(event.xselectionrequest);
            } else if (event.type == ClientMessage && event.xclient.message_type == message &&
                       Window(event.xclient.data.l[0]) == target) {
                trace(std::string("received ") + name);
                return event.xclient;
            }
        }
        leave();
        char within[32];
        std::snprintf(within, sizeof within, " within %g s", seconds);
        fail(std::string("no ") + name + " from window " + hexId(target) + within +
             (asked ? " (the data had been asked for)" : ""));
    }
};

// A server timestamp: the time of a property change on the source window.
Time serverTime(Display* display, Window window, Atom property, const std::vector<Atom>& types) {
    XSelectInput(display, window, PropertyChangeMask);
    XChangeProperty(display, window, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(types.data()), int(types.size()));
    XEvent event;
    auto deadline = Clock::now() + std::chrono::seconds(5);
    while (nextEvent(display, deadline, event))
        if (event.type == PropertyNotify && event.xproperty.window == window) return event.xproperty.time;
    fail("the X server sent no PropertyNotify for the source window");
}

}  // namespace

int main(int argc, char** argv) {
    double timeout = 5;
    std::vector<std::string> offered;
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        std::string option = argv[i];
        if (option == "--verbose") {
            verbose = true;
        } else if (option == "--timeout" || option == "--offer") {
            if (i + 1 >= argc) usage(option + " needs a value");
            std::string value = argv[++i];
            if (option == "--offer") {
                if (value.empty()) usage("--offer needs a type name");
                offered.push_back(value);
                continue;
            }
            char* end = nullptr;
            timeout = std::strtod(value.c_str(), &end);
            if (value.empty() || *end || !(timeout > 0 && timeout <= 3600))
                usage("--timeout takes seconds, more than 0 and at most 3600: '" + value + "'");
        } else {
            usage("unknown option " + option);
        }
    }
    if (argc - i < 2) usage("a window id and at least one path are needed");
    std::string id = argv[i++];
    char* end = nullptr;
    unsigned long given = std::strtoul(id.c_str(), &end, 0);
    if (id.empty() || *end || given == 0 || id[0] == '-') usage("not a window id: '" + id + "'");
    std::vector<std::string> paths;
    for (; i < argc; ++i) {
        if (!*argv[i]) usage("an empty path");
        paths.push_back(absolutePath(argv[i]));
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display) fail("cannot open the display '" + std::string(XDisplayName(nullptr)) + "'");
    XSetErrorHandler(onXError);

    Drop drop{display, internAtoms(display), None, None, 0, {}, uriList(paths)};
    // One request must carry the whole list (no incremental transfer).
    long limit = XExtendedMaxRequestSize(display) ? XExtendedMaxRequestSize(display) : XMaxRequestSize(display);
    if (long(drop.data.size()) > limit * 4 - 1024)
        fail("the paths make " + std::to_string(drop.data.size()) + " bytes of URIs, more than one X request holds");

    XWindowAttributes attributes;
    trapping = true;
    Status exists = XGetWindowAttributes(display, Window(given), &attributes);
    XSync(display, False);
    trapping = false;
    if (!exists || trappedErrors) fail("no window " + hexId(given) + " on this display");

    drop.target = findAware(display, Window(given), drop.atoms, drop.version);
    if (drop.target == None)
        fail("neither window " + hexId(given) + " nor a window above or below it carries XdndAware: it takes no drops");
    if (drop.version < 3)
        fail("window " + hexId(drop.target) + " announces XDND version " + std::to_string(drop.version) +
             "; this tool speaks versions 3 to 5");
    drop.version = std::min(drop.version, 5L);
    trace("target " + hexId(drop.target) + ", version " + std::to_string(drop.version));

    for (const std::string& type : offered) drop.types.push_back(XInternAtom(display, type.c_str(), False));
    drop.types.push_back(drop.atoms.uriList);

    Window root = DefaultRootWindow(display);
    drop.source = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
    // The type list is set whether or not the target needs it; its change
    // also gives the server timestamp the selection and messages carry.
    drop.time = serverTime(display, drop.source, drop.atoms.typeList, drop.types);
    XSetSelectionOwner(display, drop.atoms.selection, drop.source, drop.time);
    if (XGetSelectionOwner(display, drop.atoms.selection) != drop.source)
        fail("could not own the XdndSelection");

    XGetWindowAttributes(display, drop.target, &attributes);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, drop.target, root, attributes.width / 2, attributes.height / 2, &x, &y, &child);
    trace("position " + std::to_string(x) + "," + std::to_string(y));

    bool typeList = drop.types.size() > 3;
    long types[3] = {0, 0, 0};
    if (!typeList) std::copy(drop.types.begin(), drop.types.end(), types);
    drop.send(drop.atoms.enter, (drop.version << 24) | (typeList ? 1 : 0), types[0], types[1], types[2],
              "XdndEnter");
    drop.send(drop.atoms.position, 0, (long(x) << 16) | (y & 0xffff), long(drop.time), long(drop.atoms.actionCopy),
              "XdndPosition");
    XClientMessageEvent status = drop.await(drop.atoms.status, timeout, "XdndStatus");
    if (!(status.data.l[1] & 1)) {
        drop.leave();
        fail("window " + hexId(drop.target) + " refused the drop (XdndStatus without acceptance)");
    }
    drop.send(drop.atoms.drop, 0, long(drop.time), 0, 0, "XdndDrop");
    XClientMessageEvent finished = drop.await(drop.atoms.finished, timeout, "XdndFinished");
    if (drop.version >= 5 && !(finished.data.l[1] & 1))
        fail("window " + hexId(drop.target) + " reported the drop failed (XdndFinished without success)" +
             (drop.asked ? "" : "; it never asked for the data"));
    XCloseDisplay(display);
    return 0;
}
