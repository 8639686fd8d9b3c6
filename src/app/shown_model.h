#pragma once
// The model the engine shows: the file as the loader read it, or the 3DS form
// of its simplified mesh, kept while any engine may read it in place (the
// engine extracts from these bytes again on F2).
#include <cstdint>
#include <memory>
#include <string>

#include "app/shell.h"
#include "import/model_loader.h"
#include "io/encode_3ds.h"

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
    ExtractResult result;  // the engine's last answer
    std::string refusal;   // empty when shown; else the text for the box
    bool declined = false; // too large, and the user chose not to simplify it
};

// Hands `model` to the engine through `load`. A model too large for the store
// is simplified, without asking when `simplifyWithoutAsking`, else after a
// box whose first button is Simplify and whose second is `declineButton`;
// only the simplified model is kept then.
ShowOutcome showModel(ShownModel& model, LoadModelBytes load, bool simplifyWithoutAsking, const char* declineButton);

// The model on screen since start-up or the last model opened.
ShownModel& shownModel();
// The name pictures are saved under: "built-in" while the built-in object is
// shown, else the model file's path.
std::string shownModelLabel();

// Opens another model while running: the file is read, handed to the engine
// (replaceModel), and kept in place of the current one. A file or model that
// cannot be shown leaves the current model as it is and shows the reason in a
// message box; true when the new model is shown.
bool openAnotherModel(const std::string& path);

}  // namespace vedrik
