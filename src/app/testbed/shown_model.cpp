/*
 * Offers a model's bytes to the engine and, when the answer is that they are too large, fits the
 * mesh and tries once more. offerModel makes the first attempt and chooses the path,
 * simplifyAndLoad makes the second, and both record what happened in one ShowOutcome. That outcome
 * reaches `done` before offerModel returns or later, when the shell's choice box is answered.
 */
#include "app/testbed/shown_model.h"

#include <cstdio>

#include "simplify/fit_model.h"

namespace vedrik {

namespace {

void simplifyAndLoad(ShownModel& model, LoadModelBytes load, const OfferRules& rules, ShowOutcome& outcome) {
    simplify::FittedModel fitted =
        simplify::fitModel(model.file.bytes.get(), model.file.size, model.file.imported ? &model.file.importedMesh : nullptr);
    // On this path the file's bytes are still held, and outcome.result keeps the TooLarge answer
    // of the first attempt.
    if (!fitted.ok()) {
        outcome.refusal = unusableModelText(fitted.error, model.cannotBeShown());
        return;
    }
    if (rules.reportSimplification) {
        std::printf("%s: %s\n", model.file.path.c_str(), simplify::describe(fitted.report).c_str());
        std::fflush(stdout);
    }
    // Only the simplified model is kept.
    model.simplified = std::move(fitted.bytes);
    // bytes() and size() switch to the simplified data once it is not empty, so the load below no
    // longer needs what is released here.
    model.file.bytes.reset();
    model.file.importedMesh = io::TriangleMesh{};
    outcome.result = load(model.bytes(), model.size());
    if (!outcome.result.ok())
        outcome.refusal = unusableModelText(outcome.result.message[0] ? outcome.result.message : ModelFileError,
                                            model.cannotBeShown());
}

}  // namespace

std::string ShownModel::cannotBeShown() const {
    return file.path + (file.imported ? ": read by the importer, but the model in it cannot be shown"
                                      : ": a 3DS file, but the model in it cannot be shown");
}

std::string unusableModelText(const std::string& firstLine, const std::string& reason) {
    return firstLine + "\n" + reason;
}

void offerModel(Shell& shell, std::shared_ptr<ShownModel> model, LoadModelBytes load, const OfferRules& rules,
                std::function<void(const ShowOutcome&)> done) {
    ShowOutcome outcome;
    outcome.result = load(model->bytes(), model->size());
    if (outcome.result.error != MeshError::TooLarge) {
        if (!outcome.result.ok())
            outcome.refusal = unusableModelText(outcome.result.message[0] ? outcome.result.message : ModelFileError,
                                                model->cannotBeShown());
        done(outcome);
        return;
    }
    if (rules.simplifyWithoutAsking) {
        simplifyAndLoad(*model, load, rules, outcome);
        done(outcome);
        return;
    }
    const std::string text = unusableModelText(outcome.result.message, model->cannotBeShown());
    std::fprintf(stderr, "%s\n", text.c_str());
    // The answer may come after offerModel has returned, so the callback holds its own copies, and
    // its shared pointer keeps the model alive until then.
    shell.askChoice(text, "Simplify", rules.declineButton, [model, load, rules, outcome, done](int button) mutable {
        if (button != 0) {
            // The refusal stays empty here too, so `done` must look at declined before it takes an
            // empty refusal for a shown model.
            outcome.declined = true;
        } else {
            simplifyAndLoad(*model, load, rules, outcome);
        }
        done(outcome);
    });
}

}  // namespace vedrik
