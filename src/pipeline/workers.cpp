#include "pipeline/workers.h"

#include "core/engine_state.h"
#include "pipeline/surfaces.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {
constinit WorkerPool* pool = nullptr;
// One per worker, made with the count, kept across frames so that no frame
// allocates; each worker's room for faces a fixed multiple of its share of
// the most faces a mesh has: a face reaches one or two chunks but at far
// zooms.
constexpr int BinsPerFace = 32;
constinit FaceBins* bins = nullptr;
constinit uint16_t* binnedFaces = nullptr;
constinit FaceRows* rowsOfFaces = nullptr;

void makeBins(int count) {
    delete[] bins;
    delete[] binnedFaces;
    delete[] rowsOfFaces;
    bins = nullptr;
    binnedFaces = nullptr;
    rowsOfFaces = nullptr;
    if (count == 1) return;
    rowsOfFaces = new FaceRows[MaxFaces];
    const uint32_t each = uint32_t(BinsPerFace * ((MaxFaces + count - 1) / count + 16));
    bins = new FaceBins[size_t(count)];
    binnedFaces = new uint16_t[size_t(count) * each];
    for (int w = 0; w < count; ++w) {
        bins[w].faces = binnedFaces + size_t(w) * each;
        bins[w].capacity = each;
    }
}
}  // namespace

bool setWorkers(int count, int chunkRows, std::string& error) {
    if (chunkRows < 0 || chunkRows > FrameHeight) {
        error = "chunks of 1 to 675 rows, or 0 for chunks that follow the work";
        static_assert(FrameHeight == 675);
        return false;
    }
    const int before = engine.workers.count;
    const bool started = vedrik::setWorkers(pool, count, error);
    FrameWorkers& w = engine.workers;
    w.count = vedrik::workerCount(pool);
    w.chunkRows = chunkRows;
    if (w.count != before || (w.count > 1 && !bins)) makeBins(w.count);
    return started;
}

int workerCount() { return engine.workers.count; }

void runOnWorkers(WorkerJob job, void* context) { vedrik::runOnWorkers(pool, job, context); }
void syncWorkers() { vedrik::syncWorkers(pool); }

FaceBins& workerBins(int worker) { return bins[worker]; }
FaceRows* faceRowsOfFrame() { return rowsOfFaces; }

RasterTarget chunkTarget(int first, int end) {
    return RasterTarget{engine.surfaces.frame, engine.surfaces.depth, RowChunk::rows(first, end)};
}

}  // namespace vedrik::VEDRIK_FLAVOUR
