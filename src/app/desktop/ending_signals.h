#pragma once
// How the desktop program ends on a signal, whatever is open: SIGINT and
// SIGTERM end it at once, by that signal (a shell reports 128 + its number),
// its child processes (the file chooser, a message box's process, the import
// helper) killed first; and every child the program forks dies with it, even
// when it is killed by SIGKILL.

namespace vedrik::platform {

// Installs both; call before the window system starts, which must install no
// signal handlers of its own. A signal the program was started to ignore
// (SIGINT of a background job) stays ignored.
void endOnSignals();

// What a child process runs first after fork: it is sent SIGKILL when this
// program ends, and ends at once if the program has ended already. Only
// calls that are safe between fork and exec.
void dieWithParent(int parentPid);

}  // namespace vedrik::platform
