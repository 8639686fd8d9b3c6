// The desktop file chooser, run with stand-in chooser scripts on PATH that
// record the arguments they were given and answer as the real ones would.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/desktop/file_chooser.h"
#include "support/temp_folder_test.h"

using namespace vedrik::platform;
namespace fs = std::filesystem;

namespace {

// Runs chooseFile against shell scripts that take the place of zenity and kdialog, and checks the
// command line they receive and the result made from their output and exit status. The fixture
// points PATH at its own temporary folder, so a test decides which choosers exist by the scripts
// it writes there. A script leaves its arguments in numbered files under args, which
// recordedArguments reads back after the call. The last test writes its own script and forks, to
// see what becomes of the chooser when its parent is killed.
class FileChooser : public vedrik::test::TempFolderTest {
protected:
    FileChooser() : TempFolderTest("chooser") {}
    void SetUp() override {
        // Comes first, as the lines below work inside the base's dir_.
        TempFolderTest::SetUp();
        fs::create_directories(dir_ / "args");
        const char* path = std::getenv("PATH");
        // Copied before setenv, which may invalidate the pointer from getenv; a null pointer could
        // not go into a std::string.
        savedPath_ = path ? path : "";
        setenv("PATH", dir_.c_str(), 1);  // nothing but the stand-ins
    }
    void TearDown() override {
        // PATH is restored before the base tears down the folder it points to.
        setenv("PATH", savedPath_.c_str(), 1);
        TempFolderTest::TearDown();
    }

    // A stand-in that stores each argument in args/<n>, prints `output` and
    // exits with `status`.
    void standIn(const std::string& name, const std::string& output, int status, bool slow = false) {
        fs::path script = dir_ / name;
        // Opening truncates, so a second call with the same name replaces the script, as the
        // cancel test does.
        std::ofstream out(script);
        // The sleep is named by its full path because the script inherits the narrowed PATH. $i
        // stands outside the single quotes so that the shell expands it, and printf '%s' stores an
        // argument without reading its percent signs or adding a newline.
        out << "#!/bin/sh\n"
            << "i=0\n"
            << "for a in \"$@\"; do printf '%s' \"$a\" > '" << (dir_ / "args").string() << "/'$i; i=$((i+1)); done\n"
            << (slow ? "/bin/sleep 0.3\n" : "") << "printf '%s' '" << output << "'\n"
            << "exit " << status << "\n";
        // Closed before it is run: the text must be flushed, and Linux refuses to execute a file
        // still open for writing.
        out.close();
        chmod(script.c_str(), 0755);
    }
    std::vector<std::string> recordedArguments() const {
        std::vector<std::string> args;
        // Stops at the first missing number. An empty argument leaves an empty file and still
        // counts.
        for (int i = 0;; ++i) {
            std::ifstream in(dir_ / "args" / std::to_string(i), std::ios::binary);
            if (!in) break;
            // Reads raw characters, so blanks and newlines inside an argument survive; kdialog's
            // filter argument has several lines.
            args.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return args;
    }

    std::string savedPath_;
};

// The patterns of a filter, split at blanks.
std::vector<std::string> patternsOf(const std::string& patterns) {
    std::vector<std::string> list;
    std::istringstream words(patterns);
    for (std::string word; words >> word;) list.push_back(word);
    return list;
}

// The "All models" filter: every format the importer reads, in lower and
// upper case, 3ds too; no pattern twice, none that would match every file.
void expectAllModels(const std::string& patterns) {
    const std::vector<std::string> list = patternsOf(patterns);
    for (const char* wanted : {"*.3ds", "*.3DS", "*.obj", "*.OBJ", "*.gltf", "*.GLTF", "*.glb", "*.ply", "*.stl",
                               "*.STL", "*.off", "*.dae", "*.fbx", "*.x3d", "*.mesh.xml"})
        EXPECT_NE(std::find(list.begin(), list.end(), wanted), list.end()) << wanted;
    // A set drops repeats, so equal sizes mean no pattern came twice; *.3ds and *.3DS count as
    // different.
    EXPECT_EQ(std::set<std::string>(list.begin(), list.end()).size(), list.size());
    for (const std::string& p : list) {
        // rfind from position 0 is a "starts with" check. A bare * fails here, and *. fails the
        // length check below.
        EXPECT_EQ(p.rfind("*.", 0), 0u) << p;
        EXPECT_GT(p.size(), 2u) << p;
    }
}

TEST_F(FileChooser, ZenityGetsTheTitleAndTheThreeFiltersWithEveryCaseOfThe3dsExtensionFirst) {
    const std::vector<std::string> args = chooserArguments(Chooser::Zenity, "Tessivar SSE2: open a model");
    ASSERT_EQ(args.size(), 6u);
    EXPECT_EQ(args[0], "zenity");
    EXPECT_EQ(args[1], "--file-selection");
    EXPECT_EQ(args[2], "--title=Tessivar SSE2: open a model");
    // The letters d and s in two cases each give 2 x 2 = 4 patterns.
    EXPECT_EQ(args[3], "--file-filter=3ds objects (*.3ds) | *.3ds *.3dS *.3Ds *.3DS");
    const std::string allModels = "--file-filter=All models | ";
    ASSERT_EQ(args[4].rfind(allModels, 0), 0u) << args[4];
    expectAllModels(args[4].substr(allModels.size()));
    EXPECT_EQ(args[5], "--file-filter=All files (*.*) | *");
    const std::vector<std::string> expected = args;

    standIn("zenity", "/models/rock.3DS\n", 0);
    ChooseResult r = chooseFile("Tessivar SSE2: open a model", nullptr);
    EXPECT_EQ(r.status, ChooseStatus::Chosen);
    EXPECT_EQ(r.path, "/models/rock.3DS");
    // Skips the program name, since the script's "$@" starts after it: args/0 holds expected[1].
    std::vector<std::string> passed(expected.begin() + 1, expected.end());
    EXPECT_EQ(recordedArguments(), passed);
}

TEST_F(FileChooser, PathWithBlanksAndQuotesComesBackAsItIs) {
    // Single quotes cannot stand inside the stand-in's quoted output; the
    // double quotes, blanks and a trailing blank can.
    const std::string path = "/tmp/my models/the \"best\" rock .3ds ";
    // The newline added here must be stripped from the answer, but not the blank before it.
    standIn("zenity", path + "\n", 0);
    ChooseResult r = chooseFile("Tessivar SSE2: open a model", nullptr);
    EXPECT_EQ(r.status, ChooseStatus::Chosen);
    EXPECT_EQ(r.path, path);
}

TEST_F(FileChooser, CancelOrNoPathIsCancelled) {
    standIn("zenity", "", 1);
    EXPECT_EQ(chooseFile("Tessivar SSE2: open a model", nullptr).status, ChooseStatus::Cancelled);
    standIn("zenity", "", 0);
    EXPECT_EQ(chooseFile("Tessivar SSE2: open a model", nullptr).status, ChooseStatus::Cancelled);
    // The exit status outweighs the output: a path printed with status 5 is not taken.
    standIn("zenity", "/some/file.3ds\n", 5);  // a failed dialog
    EXPECT_EQ(chooseFile("Tessivar SSE2: open a model", nullptr).status, ChooseStatus::Cancelled);
}

TEST_F(FileChooser, KdialogStandsInWhereZenityIsMissing) {
    standIn("kdialog", "/home/u/cube.3ds\n", 0);
    ChooseResult r = chooseFile("Tessivar SSE2: open a model", nullptr);
    EXPECT_EQ(r.status, ChooseStatus::Chosen);
    EXPECT_EQ(r.path, "/home/u/cube.3ds");
    std::vector<std::string> args = recordedArguments();
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(args[0], "--title");
    EXPECT_EQ(args[1], "Tessivar SSE2: open a model");
    EXPECT_EQ(args[2], "--getopenfilename");
    // One filter a line, "patterns|label".
    std::vector<std::string> filters;
    // The three filters share one argument, split by newlines, with the patterns before the label,
    // the reverse of zenity's order.
    std::istringstream lines(args[4]);
    for (std::string line; std::getline(lines, line);) filters.push_back(line);
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_EQ(filters[0], "*.3ds *.3dS *.3Ds *.3DS|3ds objects (*.3ds)");
    const std::string label = "|All models";
    // Guards the subtractions below, which would wrap around on a shorter line.
    ASSERT_GT(filters[1].size(), label.size());
    EXPECT_EQ(filters[1].substr(filters[1].size() - label.size()), label);
    expectAllModels(filters[1].substr(0, filters[1].size() - label.size()));
    EXPECT_EQ(filters[2], "*|All files (*.*)");
}

// The folder on PATH holds no script here, so neither chooser can be found.
TEST_F(FileChooser, NoChooserOnPathIsReported) { EXPECT_EQ(chooseFile("Tessivar SSE2: open a model", nullptr).status, ChooseStatus::NoChooser); }

TEST_F(FileChooser, WaitingKeepsCallingBack) {
    standIn("zenity", "/a.3ds\n", 0, true);
    int calls = 0;
    ChooseResult r = chooseFile("Tessivar SSE2: open a model", [&] { ++calls; });
    EXPECT_EQ(r.path, "/a.3ds");
    // About 300 / 20 = 15 calls are expected; the low bound leaves room for a busy machine.
    EXPECT_GE(calls, 5);  // 0.3 s of waiting at 20 ms per poll
}

// The chooser goes with the program, even when the program is killed by
// SIGKILL and can do nothing about it.
TEST_F(FileChooser, TheChooserDiesWithTheProgram) {
    const fs::path pidFile = dir_ / "chooser.pid";
    {
        std::ofstream out(dir_ / "zenity");
        // The pid is written aside and renamed into place, so the reader cannot see half a number.
        // exec keeps the pid, so $$ is also that of the sleep.
        out << "#!/bin/sh\necho $$ > '" << pidFile.string() << ".part'\n/bin/mv '" << pidFile.string() << ".part' '"
            << pidFile.string() << "'\nexec /bin/sleep 30\n";
    }
    chmod((dir_ / "zenity").c_str(), 0755);
    const pid_t program = fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        chooseFile("t", nullptr);
        // _exit leaves the forked copy without running the test framework's or the fixture's
        // clean-up a second time.
        _exit(0);
    }
    pid_t chooser = 0;
    // Polls for up to 500 x 10 ms = 5 s; a failed read sets the pid back to 0 so that the loop
    // goes on.
    for (int i = 0; i < 500 && !chooser; ++i) {
        std::ifstream in(pidFile);
        if (!(in >> chooser)) {
            chooser = 0;
            usleep(10000);
        }
    }
    ASSERT_GT(chooser, 0) << "the stand-in chooser never started";
    kill(program, SIGKILL);
    waitpid(program, nullptr, 0);
    bool gone = false;
    // At most about 5 s more, well short of the script's 30 s sleep, so a chooser that merely
    // finished by itself does not pass.
    for (int i = 0; i < 500 && !gone; ++i) {
        // Gone, or a zombie waiting for init to reap it.
        std::ifstream stat("/proc/" + std::to_string(chooser) + "/stat");
        std::string line;
        // The state letter follows the name in brackets, as in "1234 (sleep) Z 1"; an unreadable
        // entry means the process is gone.
        gone = !std::getline(stat, line) || line.find(") Z ") != std::string::npos;
        if (!gone) usleep(10000);
    }
    // A survivor is ended here, so a failing test leaves no process behind.
    if (!gone) kill(chooser, SIGKILL);
    EXPECT_TRUE(gone) << "the chooser " << chooser << " outlived the program";
}

}  // namespace
