/*
 * Merges backend input into the kit's calls. PadBits ORs the backend's pad buttons with the
 * default keyboard table and with the extra key mappings, so a bit is set when any of its sources
 * is held. ExtraMappings is a function-local static list shared by PadBits and MapKeyToPadBit.
 */
#include "platform/kit_input.h"

#include <vector>

#include "platform/kit_backend.h"
#include "platform/kit_keys.h"

namespace {

struct KeyMapping {
  int scanCode;
  int padBit;
};
std::vector<KeyMapping>& ExtraMappings() {
  static std::vector<KeyMapping> mappings;
  return mappings;
}

bool KeyHeld(int scanCode) {
  // Codes outside 0..255 answer not held without asking the backend.
  if (scanCode < 0 || scanCode >= kKeyCount) return false;
  return ActiveBackend().input->keyDown(scanCode);
}

}  // namespace

int PadBits() {
  int bits = ActiveBackend().input->padButtons();
  for (const DefaultKeyBit& k : kDefaultKeyBits) {
    if (KeyHeld(k.scanCode)) bits |= k.padBit;
  }
  for (const KeyMapping& k : ExtraMappings()) {
    if (KeyHeld(k.scanCode)) bits |= k.padBit;
  }
  return bits;
}

int MapKeyToPadBit(int padBit, int scanCode) {
  if (scanCode < 0 || scanCode >= kKeyCount || padBit == 0) return -1;
  // An existing entry for this bit is moved to the new key, so each bit has at most one extra key;
  // its default keys still set it.
  for (KeyMapping& k : ExtraMappings()) {
    if (k.padBit == padBit) {
      k.scanCode = scanCode;
      return 0;
    }
  }
  ExtraMappings().push_back(KeyMapping{scanCode, padBit});
  return 0;
}

int IsKeyDown(int scanCode) { return KeyHeld(scanCode) ? 1 : 0; }

int PadStick(int* x, int* y) {
  int sx = 0;
  int sy = 0;
  ActiveBackend().input->padStick(&sx, &sy);
  // Clamps each axis to -1000..1000 whatever range the backend reports.
  if (sx < -1000) sx = -1000;
  if (sx > 1000) sx = 1000;
  if (sy < -1000) sy = -1000;
  if (sy > 1000) sy = 1000;
  if (x) *x = sx;
  if (y) *y = sy;
  return 0;
}

int MouseButtons() { return ActiveBackend().input->mouseButtons(); }

int MousePosition(int* x, int* y) {
  int mx = 0;
  int my = 0;
  ActiveBackend().input->mousePosition(&mx, &my);
  if (x) *x = mx;
  if (y) *y = my;
  return 0;
}

int MouseWheelDelta() { return ActiveBackend().input->takeMouseWheel(); }
