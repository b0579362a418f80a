// The frame start shared by the end screens' own loops.
#pragma once

#include "platform/kit_draw2d.h"
#include "platform/kit_system.h"

// The first button of keyboard and pad 1 in PadBits.
inline constexpr int kFirstButton = 0x10;

// Pumps the kit's messages and clears the screen; false (nothing cleared)
// once the window has been closed.
inline bool BeginScreenFrame() {
  if (PumpMessages() == -1) return false;
  ClearTarget();
  return true;
}
