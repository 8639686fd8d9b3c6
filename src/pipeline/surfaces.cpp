#include "pipeline/surfaces.h"

namespace vedrik::VEDRIK_FLAVOUR {

SurfaceBlock Surfaces;
ViewState view;

namespace {
[[maybe_unused]] const bool surfacesAdvised = adviseLargePages(&Surfaces, sizeof Surfaces.depth + sizeof Surfaces.frame);
}  // namespace

}  // namespace vedrik::VEDRIK_FLAVOUR
