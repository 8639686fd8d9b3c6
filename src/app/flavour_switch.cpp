/*
 * Moves the running state from the current engine to the next held one, and picks the SSE3 engine
 * that the difference view compares against.
 */
#include "app/flavour_switch.h"

#include "app/shell.h"

namespace vedrik {

bool switchToNextFlavour(std::string& error) {
    const auto held = heldEngines();
    if (held.size() < 2) {
        error = std::string("F6: this program holds the ") + engine().name + " flavour alone";
        return false;
    }
    const EngineApi& from = engine();
    size_t at = 0;
    while (at < held.size() && held[at] != &from) ++at;
    // The modulo wraps the last engine to the first: with four held, index 3 gives 4 % 4 = 0.
    const EngineApi& to = *held[(at + 1) % held.size()];
    // Each engine keeps its workers asleep between frames while another one
    // draws, so switching back and forth starts no threads.
    if (to.workers() != from.workers() && !to.setWorkers(from.workers(), error)) {
        // A separate string keeps the first failure's reason in `error` for the message below.
        std::string ignored;
        to.setWorkers(1, ignored);
        error = std::string("F6: ") + to.name + " cannot start its threads: " + error;
        return false;
    }
    to.takeOver(from);
    useEngine(to);
    return true;
}

const EngineApi* differenceReference() {
    for (const EngineApi* e : heldEngines())
        if (e->flavour == SimdFlavour::SSE3) return e == &engine() ? nullptr : e;
    return nullptr;
}

// With SSE3 current the reference is null, and the frame loop compares the engine's surfaces with
// themselves.
bool differenceAvailable() { return engine().flavour == SimdFlavour::SSE3 || differenceReference() != nullptr; }

}  // namespace vedrik
