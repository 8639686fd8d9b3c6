#include "pipeline/surfaces.h"

namespace vedrik::VEDRIK_FLAVOUR {

alignas(64) uint32_t FrameBuffer[FramePixels];
alignas(64) uint32_t DepthBuffer[FramePixels];
ViewState view;

}  // namespace vedrik::VEDRIK_FLAVOUR
