// The headless backend is defined in its header; this unit anchors the hop_null library.
#include "hop/null_backend.h"

namespace hop {
static_assert(sizeof(NullBackend) > 0);
}  // namespace hop
