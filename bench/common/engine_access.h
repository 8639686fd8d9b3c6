#pragma once
// What the benchmarks set in an engine between frames, the same way whichever
// form of EngineApi the build has: its drawing threads (setThreads and
// threads(); one thread only for a table without them) and its view (through
// `writable` where the table hands out a read-only view).
#include <string>

#include "engine/engine_api.h"

namespace vedrik::bench {

template <class Api>
bool setEngineThreads(const Api& e, int count, std::string& error) {
    if constexpr (requires { e.setThreads(count, error); }) {
        return e.setThreads(count, error);
    } else {
        if (count == 1) return true;
        error = "this engine draws on one thread only";
        return false;
    }
}

template <class Api>
int engineThreads(const Api& e) {
    if constexpr (requires { e.threads(); }) return e.threads();
    else return 1;
}

template <class Api>
ViewState* writableView(const Api& e) {
    if constexpr (requires { e.writable.view; }) return e.writable.view;
    else return e.view;
}

}  // namespace vedrik::bench
