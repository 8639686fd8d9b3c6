#pragma once
// The set-up of each face for the chunks, once per face and frame, by the
// worker whose range of faces holds it: the rows it draws and, in the modes
// that fill a face with one colour, that colour. A worker projects its own
// range of vertices; a face's corner outside that range is rotated and
// projected here on the spot, with the same bits the shared passes give it,
// so no worker waits for another's vertices before it sets up its faces.
#include <cstdint>

#include "flavour.h"
#include "pipeline/face_bins.h"

namespace vedrik::VEDRIK_FLAVOUR {

struct OwnVertices {
    int first, end;  // this worker's range, already rotated and projected
    uint32_t frameCounter;
    bool builtInModel;
    float scale;
};

// For faces first .. end - 1: rows[j], and with `shade` also
// engine.passes.faceShades[j] (flatFaceColour of the rotated normals).
void setUpFaces(int first, int end, const OwnVertices& own, bool shade, FaceRows* rows);

}  // namespace vedrik::VEDRIK_FLAVOUR
