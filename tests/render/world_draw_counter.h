// A null backend that counts the 3D draws reaching it, split by the draw
// target they go to: an off-screen layer (where the eye passes draw the
// world) or the back buffer. Like the null backend it keeps no pixels, so
// the kit counts its drawing as observed only while the call log is on.
#pragma once

#include <cstdint>

#include "platform/kit_backend.h"

struct WorldDrawCounts {
  int offScreen = 0;
  int backBuffer = 0;
};

namespace world_draw_counter_detail {

inline WorldDrawCounts gCounts;
inline uint32_t gTarget = 0;

inline void Count() { (gTarget != 0 ? gCounts.offScreen : gCounts.backBuffer) += 1; }
inline void CountModel(const ModelDrawItem&, const View3DState&) { Count(); }
inline void CountLines(const Vertex3D*, int, int, const View3DState&) { Count(); }
inline void CountQuads(const Vertex3D*, int, uint32_t, bool, int, int, const View3DState&) { Count(); }

inline const KitModelOps kModels = {
    .drawModel = CountModel,
    .forgetModel = nullptr,
    .drawLines = CountLines,
    .drawQuads = CountQuads,
    .drawCallCount = nullptr,
};

inline const KitDrawOps& Draw() {
  static const KitDrawOps ops = [] {
    KitDrawOps o = *NullBackend().draw;
    o.selectTarget = [](uint32_t surface) { gTarget = surface; };
    return o;
  }();
  return ops;
}

}  // namespace world_draw_counter_detail

// The backend to select before StartKit (NullBackend's controls still work).
inline const KitBackend& WorldDrawCountingBackend() {
  static const KitBackend backend = [] {
    KitBackend b = NullBackend();
    b.name = "null-counting";
    b.draw = &world_draw_counter_detail::Draw();
    b.models = &world_draw_counter_detail::kModels;
    return b;
  }();
  return backend;
}

inline WorldDrawCounts& WorldDraws() { return world_draw_counter_detail::gCounts; }
inline void ResetWorldDraws() {
  world_draw_counter_detail::gCounts = WorldDrawCounts{};
  world_draw_counter_detail::gTarget = 0;
}
