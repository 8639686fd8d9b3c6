// A stand-in for the import helper, for the tests of the program's side: it
// does what the first word of the model file says, as a helper gone wrong
// would. Called as the helper is: fake-importer --seconds N -- MODEL.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

void send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(1, bytes.data() + done, bytes.size() - done);
        if (n <= 0) _exit(1);
        done += size_t(n);
    }
}

void say(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(2, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += size_t(n);
    }
}

std::string u32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    int seconds = 30;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atoi(argv[i + 1]);
    const rlimit cpu{rlim_t(seconds), rlim_t(seconds + 5)};
    setrlimit(RLIMIT_CPU, &cpu);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);

    std::string word;
    std::ifstream(argv[argc - 1]) >> word;
    const std::string magic = "VDKMESH1";
    if (word == "segv") std::raise(SIGSEGV);
    if (word == "abort") std::abort();
    if (word == "sleep") sleep(1000);
    if (word == "spin") {
        volatile uint64_t k = 0;
        for (;;) k = uint64_t(k) + 1;
    }
    if (word == "exit3") return 3;
    // The library's own words on stderr before it dies, as a failed free()
    // or assertion leaves them.
    if (word == "crashwords") {
        say("free(): invalid pointer\n");
        std::abort();
    }
    if (word == "assertwords") {  // several lines, with control characters
        say("reading the file\n\n\x1b[31mAssertion failed:\tindex < count\x1b[0m\r\n  at code/Reader.cpp:120\n");
        std::raise(SIGSEGV);
    }
    if (word == "stderrflood") {  // 20 MB of noise, then the last words
        const std::string noise = std::string(99, 'n') + "\n";
        std::string block;
        for (int i = 0; i < 100; ++i) block += noise;
        for (int i = 0; i < 2000; ++i) say(block);
        say("free(): corrupted unsorted chunks\n");
        std::abort();
    }
    if (word == "closeout") {  // no answer, and running on with stderr open
        close(1);
        say("waiting\n");
        sleep(1000);
    }
    if (word == "short") {  // a mesh of 3 vertices and 1 face, cut off in its vertices
        send(magic + u32(0) + u32(3) + u32(1) + std::string(10, '\0'));
        return 0;
    }
    if (word == "flood") {  // no answer at all, and no end to it
        const std::string junk(65536, 'x');
        for (;;) send(junk);
    }
    if (word == "error") {
        send(magic + u32(1) + u32(10) + "bad\nthings");
        return 0;
    }
    if (word == "rawbyte") {  // a reason quoting a byte of the file that is not UTF-8
        const std::string text = "bad byte \xA4 here";
        send(magic + u32(1) + u32(uint32_t(text.size())) + text);
        return 0;
    }
    if (word == "rawwords") {  // the same on stderr before a crash
        say("unexpected token \xA4\xFF\n");
        std::abort();
    }
    if (word == "descriptors") {  // an error naming the first descriptor past stderr it holds
        for (int fd = 3; fd < 1024; ++fd)
            if (fcntl(fd, F_GETFD) != -1) {
                const std::string text = "descriptor " + std::to_string(fd) + " is open";
                send(magic + u32(1) + u32(uint32_t(text.size())) + text);
                return 0;
            }
        send(magic + u32(1) + u32(4) + "none");
        return 0;
    }
    if (word == "triangle") {  // a good answer
        std::string s = magic + u32(0) + u32(3) + u32(1);
        const float p[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        s.append(reinterpret_cast<const char*>(p), sizeof p);
        s += u32(0) + u32(1) + u32(2);
        send(s);
        return 0;
    }
    return 4;
}
