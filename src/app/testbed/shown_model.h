#pragma once
// The model the engine shows: the file as the loader read it, or the 3DS form
// of its simplified mesh, kept while any engine may read it in place (the
// engine extracts from these bytes again on F2).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/testbed/shell.h"
#include "import/model_loader.h"
#include "io/encode_3ds.h"
#include "mesh/extract_result.h"

namespace vedrik {

struct ShownModel {
    ModelFile file;
    io::Bytes simplified;  // empty unless the file's model was too large

    const uint8_t* bytes() const { return simplified.empty() ? file.bytes.get() : simplified.data(); }
    uint32_t size() const { return simplified.empty() ? file.size : uint32_t(simplified.size()); }
    // The second line of a refusal of the model in the file.
    std::string cannotBeShown() const;
};

// How the engine takes a model's bytes: startEngine at start-up,
// replaceModel while running.
using LoadModelBytes = ExtractResult (*)(const uint8_t* bytes, uint32_t size);

// What became of a model offered to the engine.
struct ShowOutcome {
    ExtractResult result;   // the engine's last answer
    std::string refusal;    // empty when shown; else the text for the box
    bool declined = false;  // too large, and the user chose not to simplify it
};

struct OfferRules {
    bool simplifyWithoutAsking = false;
    const char* declineButton = "Cancel";
    bool reportSimplification = false;  // print what was simplified on stdout
};

// Hands `model` to the engine through `load`, then calls `done` once. A
// model too large for the store is simplified, without asking when the rules
// say so, else after the shell's choice box whose first button is Simplify
// and whose second is the decline button; only the simplified model is kept
// then.
void offerModel(Shell& shell, std::shared_ptr<ShownModel> model, LoadModelBytes load, const OfferRules& rules,
                std::function<void(const ShowOutcome&)> done);

// The text shown for a model that cannot be shown: the first line as it
// stands, the reason on a second line.
std::string unusableModelText(const std::string& firstLine, const std::string& reason);

}  // namespace vedrik
