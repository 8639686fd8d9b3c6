/*
 * Turns a model into 3DS bytes in three stages: choose the mesh, shrink it with simplifyToFit,
 * encode the result; a stage that fails returns at once with its message in `error` and `bytes`
 * still empty.
 */
#include "simplify/fit_model.h"

#include "simplify/whole_3ds_mesh.h"

namespace vedrik::simplify {

FittedModel fitModel(const uint8_t* bytes, uint32_t size, const io::TriangleMesh* imported) {
    FittedModel fitted;
    Whole3dsMesh whole;
    if (!imported || imported->indices.empty()) {
        whole = readWhole3dsMesh(bytes, size);
        if (!whole.ok()) {
            fitted.error = whole.message;
            return fitted;
        }
        // `imported` now points into the local `whole`, which must outlive its last use below.
        imported = &whole.mesh;
    } else if (imported->vertexCount() > WholeMeshCeiling || imported->faceCount() > WholeMeshCeiling) {
        fitted.error = std::string("Model too large even to simplify: at most ") + WholeMeshCeilingText +
                       " vertices and " + WholeMeshCeilingText + " faces.";
        return fitted;
    }
    fitted.report = simplifyToFit(*imported);
    if (!fitted.report.ok()) {
        fitted.error = fitted.report.error;
        return fitted;
    }
    fitted.bytes = io::encode3ds(fitted.report.mesh);
    // The mesh lives on in the bytes alone.
    fitted.report.mesh = io::TriangleMesh{};
    return fitted;
}

}  // namespace vedrik::simplify
