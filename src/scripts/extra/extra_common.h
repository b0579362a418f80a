// What the Extra stage's routines share: the sound entries they play and the
// 60-point shell of the midboss's second card.
#pragma once

#include "platform/kit_types.h"
#include "scripts/sound_entries.h"

namespace extra {}  // namespace extra

// Vertex k (0 .. 59; others give vertex 0) of the truncated icosahedron
// scaled to lie 1.652 from the origin, in its fixed order.
Vector3 TruncatedIcosahedronVertex(int k);
