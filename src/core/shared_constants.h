// Named constants every part of the game shares: packed colours for 2D
// drawing, the play-box half-extents and corners, the back vector and the
// text colours of the ending's pages. Computed at compile time, so they are
// ready before main runs and before the kit has started.
#pragma once

#include "platform/kit_draw2d.h"
#include "platform/kit_types.h"

struct SharedConstants {
  int Teal;
  int Green;
  int DarkViolet;
  int Yellow;
  Vector3 PlayArea;
  Vector3 PhantasmPlayArea;
  int Orange;
  int Brown;
  int Black;
  int Violet;
  int DarkBlue;
  int Grey;
  int DarkGreen;
  int Blue;
  int DarkRed;
  int Slate;
  int Red;
  int White;
  Vector3 BackVector;
  Vector3 PhantasmBoxCorners[8];
  Vector3 BoxCorners[8];
  // [ending variant 0-2][page 0-14][line 0-3]
  int EndingLineColours[3][15][4];
};

namespace shared_constants_detail {

constexpr void FillCorners(Vector3 (&corners)[8], Vector3 h) {
  const Vector3 c[8] = {{h.x, h.y, h.z},  {-h.x, h.y, h.z},  {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},
                        {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}};
  for (int i = 0; i < 8; ++i) corners[i] = c[i];
}

// One letter per line, four lines per page, pages separated by spaces:
// K black, N brown, V dark violet, B dark blue, G dark green, R dark red,
// 0 the value 0.
constexpr void FillEndingColours(int (&pages)[15][4], const char* letters, const SharedConstants& c) {
  int page = 0;
  int line = 0;
  for (const char* p = letters; *p != '\0'; ++p) {
    if (*p == ' ') continue;
    int colour = 0;
    switch (*p) {
      case 'K':
        colour = c.Black;
        break;
      case 'N':
        colour = c.Brown;
        break;
      case 'V':
        colour = c.DarkViolet;
        break;
      case 'B':
        colour = c.DarkBlue;
        break;
      case 'G':
        colour = c.DarkGreen;
        break;
      case 'R':
        colour = c.DarkRed;
        break;
      default:
        colour = 0;
        break;
    }
    pages[page][line] = colour;
    if (++line == 4) {
      line = 0;
      ++page;
    }
  }
}

constexpr SharedConstants MakeSharedConstants() {
  SharedConstants c{};
  c.Teal = PackRgb(41, 176, 176);
  c.Green = PackRgb(0, 255, 0);
  c.DarkViolet = PackRgb(18, 0, 64);
  c.Yellow = PackRgb(255, 255, 0);
  c.PlayArea = Vector3{150.0f, 150.0f, 175.0f};
  c.PhantasmPlayArea = Vector3{175.0f, 150.0f, 175.0f};
  c.Orange = PackRgb(255, 192, 64);
  c.Brown = PackRgb(64, 48, 16);
  c.Black = PackRgb(0, 0, 0);
  c.Violet = PackRgb(72, 0, 255);
  c.DarkBlue = PackRgb(0, 0, 64);
  c.Grey = PackRgb(64, 64, 64);
  c.DarkGreen = PackRgb(0, 64, 0);
  c.Blue = PackRgb(0, 0, 255);
  c.DarkRed = PackRgb(64, 0, 0);
  c.Slate = PackRgb(47, 70, 70);
  c.Red = PackRgb(255, 0, 0);
  c.White = PackRgb(255, 255, 255);
  c.BackVector = Vector3{0.0f, 0.0f, -1.0f};
  FillCorners(c.PhantasmBoxCorners, c.PhantasmPlayArea);
  FillCorners(c.BoxCorners, c.PlayArea);
  FillEndingColours(c.EndingLineColours[0],
                    "KKKK KKKK NNNN NNNN KKKK 0000 0000 0000 0000 0000 0000 0000 0000 0000 0000", c);
  FillEndingColours(c.EndingLineColours[1],
                    "KKKK KKKK NNNN NNNN VVVV VNVV NVVV NVVV NNVV BBNN BVNN NBVN NVNN KKKK 0000", c);
  FillEndingColours(c.EndingLineColours[2],
                    "KKKK KKKK NKKK GRKK GGNN GNRR GNNR RGGR NNGR RGNN GGRK GGNN GNRR KKKK 0000", c);
  return c;
}

}  // namespace shared_constants_detail

inline constexpr SharedConstants kShared = shared_constants_detail::MakeSharedConstants();
