/*
 * Selects which held engine draws and keeps worker counts in step between them. A switch first
 * matches the next engine's workers, then hands it the state, and only then makes it current, so a
 * failed start of threads leaves the old engine drawing. The reference for the difference view is
 * looked up among the same engines and given the current one's worker count while that view is
 * shown.
 */
#include "app/testbed/flavour_switch.h"

#include <algorithm>

#include "app/testbed/difference_view.h"

namespace vedrik {

FlavourSwitch::FlavourSwitch(std::span<const EngineApi* const> held, const EngineApi& first)
    : held_(held.begin(), held.end()), current_(&first) {
    if (held_.empty()) held_.push_back(&first);
}

bool FlavourSwitch::next(std::string& error) {
    if (held_.size() < 2) {
        error = std::string("F6: this program holds the ") + current_->name + " flavour alone";
        return false;
    }
    const EngineApi& from = *current_;
    size_t at = 0;
    while (at < held_.size() && held_[at] != &from) ++at;
    const EngineApi& to = *held_[(at + 1) % held_.size()];
    // Each engine keeps its workers asleep between frames while another one
    // draws, so switching back and forth starts no threads.
    if (to.workers() != from.workers() && !to.setWorkers(from.workers(), error)) {
        // A separate string keeps the reason of the first failure for the message while the engine
        // falls back to one worker.
        std::string ignored;
        to.setWorkers(1, ignored);
        error = std::string("F6: ") + to.name + " cannot start its threads: " + error;
        return false;
    }
    to.takeOver(from);
    current_ = &to;
    return true;
}

bool FlavourSwitch::changeThreads(bool more, int most, std::string& notice) {
    const EngineApi& e = *current_;
    const int now = e.workers();
    // Doubling stops at `most` and halving at 1: with 6 at most, 4 goes up to 6, and 6 goes down
    // to 3, then 1.
    const int wanted = more ? std::min(now * 2, most) : std::max(now / 2, 1);
    if (wanted == now) {
        notice = std::to_string(now) + (now == 1 ? " thread, the fewest" : " threads, one per processor");
        return false;
    }
    std::string error;
    if (!e.setWorkers(wanted, error)) {
        notice = "cannot draw on " + std::to_string(wanted) + " threads: " + error;
        return false;
    }
    return true;
}

// Null has two meanings: the current engine is itself the reference, or none is held.
// differenceAvailable tells them apart.
const EngineApi* FlavourSwitch::differenceReference() const {
    for (const EngineApi* e : held_)
        if (e->flavour == DifferenceReference) return e == current_ ? nullptr : e;
    return nullptr;
}

bool FlavourSwitch::differenceAvailable() const {
    return current_->flavour == DifferenceReference || differenceReference() != nullptr;
}

void FlavourSwitch::matchReferenceWorkers(bool differenceShown) const {
    const EngineApi* reference = differenceReference();
    if (!reference || !differenceShown || reference->workers() == current_->workers()) return;
    std::string error;
    // If the reference cannot start as many workers, it is set to one.
    if (!reference->setWorkers(current_->workers(), error)) reference->setWorkers(1, error);
}

}  // namespace vedrik
