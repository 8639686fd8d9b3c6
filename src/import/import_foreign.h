#pragma once
// Reading a model of any format but 3DS: the parsing runs in a child process,
// the import helper `vedrik-import`, under limits of memory and time, and
// hands the triangles back through a pipe. A crash, a hang or a runaway
// allocation of the parser becomes a reason in words, never a dead program.
// This side links no parser at all.
#include <cstddef>
#include <cstdint>
#include <string>

#include "io/triangle_mesh.h"

namespace vedrik::io {

// The limits the helper runs under: it sets the memory and processor-time
// limits on itself before it reads anything; the parent kills it once the
// wall-clock time is up (the processor time plus half again, at least 5 s
// more, for a loaded machine).
inline constexpr uint64_t ImporterMemoryLimit = uint64_t(2) << 30;  // RLIMIT_AS
inline constexpr const char* ImporterMemoryLimitText = "2 GiB";
inline constexpr int ImporterCpuSeconds = 30;                       // RLIMIT_CPU
inline int importerWallSeconds(int cpuSeconds) { return cpuSeconds + (cpuSeconds / 2 > 5 ? cpuSeconds / 2 : 5); }

// The file name of the helper, and the environment variables that name
// another one (the tests point it at stand-ins that crash or hang) and set
// another processor time in whole seconds, 1 to 600 (the tests' damaged
// files need not take 30 s each).
inline constexpr const char* ImporterName = "vedrik-import";
inline constexpr const char* ImporterVariable = "VEDRIK_IMPORTER";
inline constexpr const char* ImporterSecondsVariable = "VEDRIK_IMPORT_SECONDS";

struct ImportOptions {
    std::string importerPath;  // empty: importerPath() below
    int cpuSeconds = 0;        // 0: $VEDRIK_IMPORT_SECONDS, else ImporterCpuSeconds
};

struct ImportResult {
    // The model in the axes of a 3DS file (Z up), the scene's meshes in node
    // order, each with its file's face and corner order, vertices at the same
    // position joined.
    TriangleMesh mesh;
    // Empty on success; otherwise one line of valid UTF-8, without the path, e.g.
    // "the importer stopped (signal 11)" or the parser's own message.
    std::string reason;
    // No reader of the helper knows the file's format (a text file, say).
    bool unknownFormat = false;
    bool ok() const { return reason.empty(); }
};

// The folder, relative to the program's, where an installation keeps the
// helper: PREFIX/bin/vedrik runs PREFIX/lib/vedrik/vedrik-import.
inline constexpr const char* ImporterInstalledFolder = "../lib/vedrik/";

// The helper of the program whose file is `program` (an absolute path):
// vedrik-import in the program's folder; else in ImporterInstalledFolder
// from there; else, when the program lies inside the build tree `buildTree`,
// `buildHelper`, the helper that tree made. Empty when none is executable.
std::string importerFor(const std::string& program, const std::string& buildTree, const std::string& buildHelper);

// Where the helper is looked for: $VEDRIK_IMPORTER when set; else
// importerFor the running program (/proc/self/exe) and this build's tree.
std::string importerPath();

// Runs the helper on `path` (posix_spawn, no shell: the path is one argument
// of its own, after "--"; `vedrik-import --seconds N -- PATH`), stdin
// /dev/null, and reads its answer. Its stderr is read alongside, keeping the
// last bytes: when the helper dies of a signal or fails without an answer,
// the reason gives them, "the import library failed on this file: free():
// invalid pointer (signal 6)". The
// counts are held to ImportFaceCeiling and ImportByteCeiling.
// The most of the helper's stderr a reason quotes, in bytes.
inline constexpr size_t ImporterWordsLimit = 300;

// The last lines of `bytes` that fit in ImporterWordsLimit, joined by "; ",
// control characters made blanks; when `firstLineCut`, the first line (only a
// part of it was kept) is left out. Empty when nothing readable is left.
std::string importerWords(const std::string& bytes, bool firstLineCut);

ImportResult importForeignModel(const std::string& path, const ImportOptions& options = {});

}  // namespace vedrik::io
