#pragma once
// F6, [ and ]: the engines a program holds, the one that draws, and its
// drawing threads.
#include <span>
#include <string>
#include <vector>

#include "engine/engine_api.h"

namespace vedrik {

class FlavourSwitch {
public:
    // `held`: the engines this program holds that the processor runs, set
    // up, in the order of the flavour list; empty for `first` alone.
    FlavourSwitch(std::span<const EngineApi* const> held, const EngineApi& first);

    const EngineApi& current() const { return *current_; }
    std::span<const EngineApi* const> held() const { return held_; }

    // F6: the held engine after the current one (in the list's order, then
    // the first again) takes over the current one's state (EngineApi::takeOver:
    // the surfaces change hands) and worker count and becomes the current
    // one; the one left behind keeps its workers, asleep. False, with nothing
    // changed, when the program holds one flavour (`error` says so) or the
    // workers would not start (`error` says why).
    bool next(std::string& error);

    // [ and ]: half or twice the current engine's threads, within one and
    // `most`. False with the text of a notice when nothing changed.
    bool changeThreads(bool more, int most, std::string& notice);

    // The engine the difference view draws beside the current one: the held
    // DifferenceReference engine, or null when the program holds none or it
    // is the current one.
    const EngineApi* differenceReference() const;
    // Whether the difference view can compare at all.
    bool differenceAvailable() const;
    // The difference view's engine draws on as many workers as the shown one.
    void matchReferenceWorkers(bool differenceShown) const;

private:
    std::vector<const EngineApi*> held_;
    const EngineApi* current_;
};

}  // namespace vedrik
