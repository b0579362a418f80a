#include "render/walls.h"

#include "objects/actor_steering.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "render/world_scenery.h"

namespace {

void ShowWall(KitHandle wall, float opacity, Vector3 forward, Vector3 up, Vector3 at) {
  SetModelOpacity(wall, opacity);
  OrientModelByAxes(wall, forward, up, 0.0f);
  PlaceModel(wall, at);
  RenderModel(wall);
}

}  // namespace

// Opacity is the depth inside the 20-unit band over 40: 0.5 at the face
// itself (the kit clamps it to 0..1). Each wall's up axis points into the box.
void BoundaryWalls(GameState& state, const Actor& player) {
  const Vector3 p = player.position;
  const Vector3 h = PlayBoxHalfExtents(state);
  if (p.x > h.x - 20.0f) {
    ShowWall(state.wallModels[0], (p.x + 20.0f - h.x) / 40.0f, {0, 1, 0}, {-1, 0, 0}, {h.x, p.y, p.z});
  } else if (p.x < 20.0f - h.x) {
    ShowWall(state.wallModels[0], (20.0f - p.x - h.x) / 40.0f, {0, -1, 0}, {1, 0, 0}, {-h.x, p.y, p.z});
  }
  if (p.y > h.y - 20.0f) {
    ShowWall(state.wallModels[1], (p.y + 20.0f - h.y) / 40.0f, {1, 0, 0}, {0, -1, 0}, {p.x, h.y, p.z});
  } else if (p.y < 20.0f - h.y) {
    ShowWall(state.wallModels[1], (20.0f - p.y - h.y) / 40.0f, {-1, 0, 0}, {0, 1, 0}, {p.x, -h.y, p.z});
  }
  if (p.z < 20.0f - h.z) {
    ShowWall(state.wallModels[2], (20.0f - p.z - h.z) / 40.0f, {0, -1, 0}, {0, 0, 1}, {p.x, p.y, -h.z});
  }
}
