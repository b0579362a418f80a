// Model collision: the triangles of a placed model sorted into a grid of
// cells over their bounding box, and an exact sphere-against-triangle test.
// Common to both backends, so collision answers are the same with or
// without a GPU.
#pragma once

#include <vector>

#include "platform/kit_model_geometry.h"
#include "platform/kit_types.h"

struct CollisionGrid {
  int divisions[3] = {8, 8, 8};
  Vector3 low{0.0f, 0.0f, 0.0f};
  Vector3 cellSize{1.0f, 1.0f, 1.0f};
  std::vector<ModelTriangle> triangles;
  // Cell c's triangles: cellItems[cellStart[c] .. cellStart[c + 1] - 1];
  // both empty for a model of a few triangles (tested one by one).
  std::vector<int> cellStart;
  std::vector<int> cellItems;
};

// Sorts the triangles into divX x divY x divZ cells (each at least 1, at
// most 64) over their bounding box.
void BuildCollisionGrid(std::vector<ModelTriangle> triangles, int divX, int divY, int divZ, CollisionGrid* grid);

// True when the sphere touches the triangle (closest point within radius,
// touching counts).
bool SphereTouchesTriangle(Vector3 centre, float radius, const Vector3 corners[3]);

// Indices (into grid.triangles, ascending, each once) of the triangles the
// sphere touches.
void SphereHitsGrid(const CollisionGrid& grid, Vector3 centre, float radius, std::vector<int>* hits);
