/*
 * Answers the per-frame action queries from a ConfigRecord's bindings and the two input words.
 * Single-binding queries go through Single: a set virtual flag in the query's range gives a fixed
 * answer, then the tutorial gate can answer 0, and only then is the binding tested. Directional
 * queries go through Directional: the direction's flag, gate 3, the turn or camera mode (where
 * hold mode also needs the matching hold query), and finally the scheme's bit. Both read
 * gTutorialLevel and gVirtualButtonFlags, and ClearVirtualButtons is the only function here that
 * writes either of them.
 */
#include "core/control_actions.h"

#include <algorithm>
#include <iterator>

// Starts at the all-unlocked level, so outside the tutorial no query is gated.
int gTutorialLevel = kTutorialLevelAll;
std::uint8_t gVirtualButtonFlags[kVirtualButtonCount] = {};

namespace {

// One row per control scheme: the word its bits are tested in, and one bit per Direction in enum
// order.
struct SchemeBits {
  bool extraWord;  // false: PadWord
  int bits[4];     // up, down, left, right
};

// Indexed by scheme number, so the rows must stay in this order. For example, scheme 1 with Left
// tests 0x80 in padWord, and scheme 3 with Up tests 0x1000 in extraWord.
constexpr SchemeBits kSchemes[kSchemeCount] = {
    {false, {0x08, 0x01, 0x02, 0x04}},         // arrow keys
    {false, {0x800, 0x100, 0x80, 0x200}},      // W, S, A, D
    {true, {0x100, 0x200, 0x400, 0x800}},      // right stick
    {true, {0x1000, 0x2000, 0x4000, 0x8000}},  // mouse position
};

// The rule of one single-binding query: the contiguous flag range that forces it, the answer given
// when forced, the lowest gTutorialLevel at which the binding counts, and the binding itself.
struct SingleQuery {
  int firstFlag;  // forcing flags firstFlag .. lastFlag
  int lastFlag;
  int forcedAnswer;
  int gate;
  BindingId binding;
};

// Shot is the only query forced to 2, so a caller can tell a forced Shot from a forced other
// action.
constexpr SingleQuery kShot{kVirtualShot, kVirtualShot, 2, 2, BindingId::Shot};
constexpr SingleQuery kLock{kVirtualLock, kVirtualLock, 1, 4, BindingId::Lock};
// Turn hold and camera hold are forced by any of their four direction flags.
constexpr SingleQuery kTurnHold{kVirtualTurnUp, kVirtualTurnRight, 1, 3, BindingId::TurnHold};
constexpr SingleQuery kAiming{kVirtualAiming, kVirtualAiming, 1, 1, BindingId::Aiming};
constexpr SingleQuery kCameraHold{kVirtualCameraUp, kVirtualCameraRight, 1, 3, BindingId::CameraHold};
constexpr SingleQuery kBomb{kVirtualBomb, kVirtualBomb, 1, 5, BindingId::Bomb};

// Flags are tested before the gate, so a forced action reads as pressed even below its level. For
// example, with flag 19 set and gTutorialLevel 0, ShotPressed answers 2.
int Single(const SingleQuery& q, const ConfigRecord& config, int padWord, int extraWord) {
  for (int flag = q.firstFlag; flag <= q.lastFlag; ++flag) {
    if (gVirtualButtonFlags[flag] != 0) return q.forcedAnswer;
  }
  if (gTutorialLevel < q.gate) return 0;
  return BindingPressed(config, q.binding, padWord, extraWord);
}

// Turn and camera directions share one rule; `turn` picks the fields.
int Directional(bool turn, Direction direction, const ConfigRecord& config, int padWord, int extraWord) {
  // The four direction flags follow the Direction order from each base. For example, a turn Left
  // gives 14 + 2 = 16.
  const int flag = (turn ? kVirtualTurnUp : kVirtualCameraUp) + static_cast<int>(direction);
  if (gVirtualButtonFlags[flag] != 0) return 1;
  if (gTutorialLevel < 3) return 0;
  const int mode = turn ? config.turnMode : config.cameraMode;
  // Mode 1 also needs the hold query. Because that query checks all four direction flags, a forced
  // hold in another direction lets this direction through to its scheme bit.
  if (mode == 1) {
    const int hold = turn ? TurnHoldPressed(config, padWord, extraWord) : CameraHoldPressed(config, padWord, extraWord);
    if (hold == 0) return 0;
  } else if (mode != 2) {
    return 0;  // off, or a mode outside 0-2
  }
  return SchemeDirectionPressed(turn ? config.turnScheme : config.cameraScheme, direction, padWord, extraWord);
}

}  // namespace

// Drops every forcing flag at once, so all queries fall back to the gate and the bindings.
void ClearVirtualButtons() { std::fill(std::begin(gVirtualButtonFlags), std::end(gVirtualButtonFlags), 0); }

int BindingPressed(const ConfigRecord& config, BindingId binding, int padWord, int extraWord) {
  const int index = static_cast<int>(binding);
  if (index < 0 || index >= kBindingCount) return 0;
  const BindingFields& fields = kBindingFields[index];
  // kBindingFields gives member pointers, so each binding reads its own code and device fields of
  // the record.
  const int code = config.*fields.code;
  switch (config.*fields.device) {
    case kDevicePad:
      return code & padWord;
    case kDeviceMouse:
      return code & extraWord;
    default:
      return 0;
  }
}

int SchemeDirectionPressed(int scheme, Direction direction, int padWord, int extraWord) {
  const int d = static_cast<int>(direction);
  // A direction outside 0-3 reads as not pressed, just like an unknown scheme.
  if (scheme < 0 || scheme >= kSchemeCount || d < 0 || d > 3) return 0;
  const SchemeBits& s = kSchemes[scheme];
  // The answer is the bit itself, not 1, so a pressed result can be any single bit of the word.
  return s.bits[d] & (s.extraWord ? extraWord : padWord);
}

int ShotPressed(const ConfigRecord& c, int pad, int extra) { return Single(kShot, c, pad, extra); }
int LockPressed(const ConfigRecord& c, int pad, int extra) { return Single(kLock, c, pad, extra); }
int TurnHoldPressed(const ConfigRecord& c, int pad, int extra) { return Single(kTurnHold, c, pad, extra); }
int AimingPressed(const ConfigRecord& c, int pad, int extra) { return Single(kAiming, c, pad, extra); }
int CameraHoldPressed(const ConfigRecord& c, int pad, int extra) { return Single(kCameraHold, c, pad, extra); }
int BombPressed(const ConfigRecord& c, int pad, int extra) { return Single(kBomb, c, pad, extra); }

int TurnUpPressed(const ConfigRecord& c, int pad, int extra) { return Directional(true, Direction::Up, c, pad, extra); }
int TurnDownPressed(const ConfigRecord& c, int pad, int extra) {
  return Directional(true, Direction::Down, c, pad, extra);
}
int TurnLeftPressed(const ConfigRecord& c, int pad, int extra) {
  return Directional(true, Direction::Left, c, pad, extra);
}
int TurnRightPressed(const ConfigRecord& c, int pad, int extra) {
  return Directional(true, Direction::Right, c, pad, extra);
}
int CameraUpPressed(const ConfigRecord& c, int pad, int extra) {
  return Directional(false, Direction::Up, c, pad, extra);
}
int CameraDownPressed(const ConfigRecord& c, int pad, int extra) {
  return Directional(false, Direction::Down, c, pad, extra);
}
int CameraLeftPressed(const ConfigRecord& c, int pad, int extra) {
  return Directional(false, Direction::Left, c, pad, extra);
}
int CameraRightPressed(const ConfigRecord& c, int pad, int extra) {
  return Directional(false, Direction::Right, c, pad, extra);
}
