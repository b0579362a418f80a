// Pad bits from the keyboard defaults and the ten mapped keys, by the scan
// codes the game's data uses; the millisecond counter across its wrap.
#include <gtest/gtest.h>

#include "platform/kit.h"
#include "platform/kit_backend.h"
#include "platform/null/null_backend.h"

namespace {

class NullInputKit : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetNullBackend();
    ASSERT_TRUE(SelectKitBackend(NullBackend()));
    ASSERT_EQ(StartKit(), 0);
  }
  void TearDown() override {
    StopKit();
    ResetNullBackend();
  }
  static int PadBitsWithOnly(int scanCode) {
    NullInput& input = NullBackendInput();
    input.keys.fill(false);
    input.keys[scanCode] = true;
    const int bits = PadBits();
    input.keys[scanCode] = false;
    return bits;
  }
};

struct KeyBit {
  int scanCode;
  int padBit;
};

// The keyboard's defaults: arrows or numeric pad for the directions; Z, X, C,
// A, S, D, Q, W, Escape and Space for 0x10 to 0x2000.
TEST_F(NullInputKit, KeyboardDefaultsByScanCode) {
  const KeyBit defaults[] = {
      {208, 0x1}, {80, 0x1},  {203, 0x2}, {75, 0x2},   {205, 0x4},  {77, 0x4},   {200, 0x8},  {72, 0x8},   {44, 0x10},
      {45, 0x20}, {46, 0x40}, {30, 0x80}, {31, 0x100}, {32, 0x200}, {16, 0x400}, {17, 0x800}, {1, 0x1000}, {57, 0x2000},
  };
  for (const KeyBit& k : defaults) EXPECT_EQ(PadBitsWithOnly(k.scanCode), k.padBit) << k.scanCode;
  // Keys the defaults do not name set nothing (P, O, K, J, Return).
  for (int code : {25, 24, 37, 36, 28}) EXPECT_EQ(PadBitsWithOnly(code), 0) << code;
}

// The ten keys start-up maps: left Shift, right Shift, 1, 2, 3, 4, E, R, F, V.
TEST_F(NullInputKit, TheTenMappedKeysSetTheirBitsTogetherWithTheDefaults) {
  const KeyBit mapped[] = {
      {42, 0x4000}, {54, 0x8000},   {2, 0x10000},   {3, 0x20000},   {4, 0x40000},
      {5, 0x80000}, {18, 0x100000}, {19, 0x200000}, {33, 0x400000}, {47, 0x800000},
  };
  for (const KeyBit& k : mapped) ASSERT_EQ(MapKeyToPadBit(k.padBit, k.scanCode), 0);
  for (const KeyBit& k : mapped) EXPECT_EQ(PadBitsWithOnly(k.scanCode), k.padBit) << k.scanCode;
  NullInput& input = NullBackendInput();
  for (const KeyBit& k : mapped) input.keys[k.scanCode] = true;
  input.keys[44] = true;   // Z
  input.keys[200] = true;  // up
  input.padButtons = 0x20;
  EXPECT_EQ(PadBits(), 0xFFC000 | 0x10 | 0x8 | 0x20);
  EXPECT_EQ(IsKeyDown(47), 1);
  EXPECT_EQ(IsKeyDown(48), 0);
}

TEST_F(NullInputKit, StickIsClampedAndTheWheelIsTakenOnce) {
  NullInput& input = NullBackendInput();
  input.stickX = 5000;
  input.stickY = -1200;
  int x = 0;
  int y = 0;
  EXPECT_EQ(PadStick(&x, &y), 0);
  EXPECT_EQ(x, 1000);
  EXPECT_EQ(y, -1000);
  input.wheel = -3;
  EXPECT_EQ(MouseWheelDelta(), -3);
  EXPECT_EQ(MouseWheelDelta(), 0);
}

TEST_F(NullInputKit, WaitsRunAcrossTheWrapOfTheMillisecondCounter) {
  // Brings the 31-bit counter to 20 ms before its wrap.
  AdvanceNullClock(static_cast<int>(0x7FFFFFFF - 19 - Milliseconds()));
  const int before = Milliseconds();
  ASSERT_EQ(before, 0x7FFFFFFF - 19);
  EXPECT_EQ(WaitMilliseconds(34), 0);
  const int after = Milliseconds();
  EXPECT_GE(after, 0);
  EXPECT_LT(after, before);
  EXPECT_EQ(MillisecondsBetween(before, after), 34);
  EXPECT_EQ(after, 14);
}

}  // namespace
