// Plain value types shared by every kit operation and by the game.
#pragma once

#include <cstdint>

// An int naming a kit object (image, off-screen screen, sound, font, model
// instance). A live handle is always positive; -1 (or any negative value)
// names no object and every kit operation given one does nothing.
using KitHandle = int;
inline constexpr KitHandle kNoHandle = -1;

struct Vector3 {
  float x;
  float y;
  float z;
};

// 4 x 4 floats in the row-vector convention: rows are the x axis, y axis,
// z axis and translation; the fourth column is (0, 0, 0, 1). A point p is
// transformed as (p.x, p.y, p.z, 1) x M.
struct Matrix4 {
  float m[4][4];
};

struct ColorF {
  float r;
  float g;
  float b;
  float a;
};

// Screen rectangle in pixels, right and bottom exclusive.
struct PixelRect {
  int left;
  int top;
  int right;
  int bottom;
};
