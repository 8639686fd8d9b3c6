/*
 * Puts a model in front of the engine, at start-up and while running, and owns the bytes the
 * engine then reads in place. showModel offers the file's bytes through the function it is given;
 * if they are too large, it swaps them for a simplified form and offers that once more.
 * openAnotherModel runs this on a local candidate and moves it into the one shared model only
 * after the engine has accepted it, so a failure on the way leaves the shared model untouched.
 */
#include "app/shown_model.h"

#include <cstdio>

#include "app/model_file.h"
#include "app/platform/platform.h"
#include "simplify/fit_model.h"

namespace vedrik {

namespace {
ShownModel current;
}

std::string ShownModel::cannotBeShown() const {
    return file.path + (file.imported ? ": read by the importer, but the model in it cannot be shown"
                                      : ": a 3DS file, but the model in it cannot be shown");
}

ShowOutcome showModel(ShownModel& model, LoadModelBytes load, bool simplifyWithoutAsking, const char* declineButton) {
    ShowOutcome outcome;
    outcome.result = load(model.bytes(), model.size());
    if (outcome.result.error == MeshError::TooLarge) {
        if (!simplifyWithoutAsking) {
            const std::string text = unusableModelText(outcome.result.message, model.cannotBeShown());
            std::fprintf(stderr, "%s\n", text.c_str());
            // Any answer but the first button declines. The refusal then stays empty although
            // nothing is shown, so a caller must test declined before it takes an empty refusal
            // for success.
            if (platform::choiceBox(text.c_str(), "Simplify", declineButton) != 0) {
                outcome.declined = true;
                return outcome;
            }
        }
        simplify::FittedModel fitted = simplify::fitModel(model.file.bytes.get(), model.file.size,
                                                          model.file.imported ? &model.file.importedMesh : nullptr);
        if (!fitted.ok()) {
            outcome.refusal = unusableModelText(fitted.error, model.cannotBeShown());
            return outcome;
        }
        if (startOptions().showFps) {
            std::printf("%s: %s\n", model.file.path.c_str(), simplify::describe(fitted.report).c_str());
            std::fflush(stdout);
        }
        // Only the simplified model is kept.
        model.simplified = std::move(fitted.bytes);
        // bytes() and size() turn to the simplified form as soon as it is non-empty, so the file's
        // own bytes can go before the second load.
        model.file.bytes.reset();
        model.file.importedMesh = io::TriangleMesh{};
        outcome.result = load(model.bytes(), model.size());
    }
    // Covers a refusal of the first load for a reason other than size as well as one of the
    // simplified model; an engine that gives no words gets the general first line.
    if (!outcome.result.ok())
        outcome.refusal = unusableModelText(outcome.result.message[0] ? outcome.result.message : ModelFileError,
                                            model.cannotBeShown());
    return outcome;
}

ShownModel& shownModel() { return current; }

std::string shownModelLabel() { return viewState().builtInModel ? "built-in" : current.file.path; }

bool openAnotherModel(const std::string& path) {
    ShownModel candidate;
    candidate.file = readModelFile(path);
    if (!candidate.file.ok()) {
        const std::string text = unusableModelText(candidate.file.refusal, candidate.file.reason);
        std::fprintf(stderr, "%s\n", text.c_str());
        platform::messageBox(text.c_str());
        return false;
    }
    // The engine keeps its current model when it refuses this one, so the
    // current bytes stay until the new model is shown.
    ShowOutcome outcome = showModel(candidate, engine().replaceModel, startOptions().simplify, "Cancel");
    if (outcome.declined) return false;
    if (!outcome.refusal.empty()) {
        std::fprintf(stderr, "%s\n", outcome.refusal.c_str());
        platform::messageBox(outcome.refusal.c_str());
        return false;
    }
    // No engine reads the old bytes any more: the shown one has the new
    // model, and the others take the shown one's state before they draw.
    current = std::move(candidate);
    return true;
}

}  // namespace vedrik
