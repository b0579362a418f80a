/*
 * Checks the control queries, which turn a ConfigRecord's bindings and two input words, the pad
 * word and the extra word, into a held value. Each query first looks at the global virtual-button
 * flags, which force a result whatever the input. It then looks at gTutorialLevel, which holds the
 * query at zero below its gate, and only after that reads the bound key from the word its device
 * selects. The flags and the level are globals shared by every query, so the fixture restores them
 * after each test and the table loop sets them again before each case.
 */
#include "core/control_actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

namespace {

using Query = int (*)(const ConfigRecord&, int, int);

// One table row. bindings edits a fresh record, padWord and extraWord are the input words, and
// virtualButtons lists the flag indices set to 1. expected is what query must return: a held
// binding gives the bound key's own bits, and a forced flag gives a small constant such as 1 or 2.
struct Case {
  const char* name;
  std::function<void(ConfigRecord&)> bindings;
  int padWord;
  int extraWord;
  int tutorialLevel;
  std::vector<int> virtualButtons;
  Query query;
  int expected;
};

// Keeps the record's defaults; per the "turn mode off" row, turning is off in them.
void Keep(ConfigRecord&) {}
// Turn mode 2: the direction keys act without any hold button.
void TurnConstant(ConfigRecord& c) { c.turnMode = 2; }
// Turn mode 1, with the hold bound to key 0x02 on device 1, so the hold is read from the extra
// word, as the rows with 0x02 there show.
void TurnHoldOnRightMouse(ConfigRecord& c) {
  c.turnMode = 1;
  c.turnHoldKey = 0x02;
  c.turnHoldDevice = 1;
}

class ControlActions : public ::testing::Test {
 protected:
  // Puts the globals back to kTutorialLevelAll with no flags set, so a failing case cannot leave
  // later tests gated or forced.
  void TearDown() override {
    gTutorialLevel = kTutorialLevelAll;
    ClearVirtualButtons();
  }
};

// Gates differ per query. Aiming opens at level 1, turning and the turn hold at 3, lock at 4 and
// bomb at 5. Shot is still closed at level 1 and open at 7, and the camera hold is closed at 2. A
// forced flag wins even at level 0, and a binding on a device other than the one the word belongs
// to never counts.
TEST_F(ControlActions, QueriesFollowFlagsThenGateThenBindings) {
  // clang-format off
  const Case cases[] = {
      // Single-binding queries.
      {"shot held", Keep, 0x10000, 0, 7, {}, ShotPressed, 0x10000},
      {"shot not held", Keep, 0x0FFFF, 0, 7, {}, ShotPressed, 0},
      {"shot locked at level 1", Keep, 0x10000, 0, 1, {}, ShotPressed, 0},
      {"shot forced at level 1", Keep, 0, 0, 1, {19}, ShotPressed, 2},
      {"forced shot beats level 0", Keep, 0x10000, 0, 0, {19}, ShotPressed, 2},
      {"shot on the right mouse button", [](ConfigRecord& c) { c.shotKey = 0x02; c.shotDevice = 1; }, 0, 0x02, 7, {},
       ShotPressed, 0x02},
      {"mouse binding ignores the pad word", [](ConfigRecord& c) { c.shotKey = 0x02; c.shotDevice = 1; }, 0x02, 0, 7,
       {}, ShotPressed, 0},
      {"unknown device never held", [](ConfigRecord& c) { c.shotDevice = 5; }, -1, -1, 7, {}, ShotPressed, 0},
      {"negative device never held", [](ConfigRecord& c) { c.bombDevice = -1; }, -1, -1, 7, {}, BombPressed, 0},
      {"lock below its gate", Keep, 0x100, 0, 3, {}, LockPressed, 0},
      {"lock at its gate", Keep, 0x100, 0, 4, {}, LockPressed, 0x100},
      {"lock forced", Keep, 0, 0, 0, {18}, LockPressed, 1},
      {"bomb below its gate", Keep, 0x20, 0, 4, {}, BombPressed, 0},
      {"bomb at its gate", Keep, 0x20, 0, 5, {}, BombPressed, 0x20},
      {"bomb forced", Keep, 0, 0, 0, {23}, BombPressed, 1},
      {"aiming locked at level 0", Keep, 0x4000, 0, 0, {}, AimingPressed, 0},
      {"aiming at level 1", Keep, 0x4000, 0, 1, {}, AimingPressed, 0x4000},
      {"aiming forced", Keep, 0, 0, 0, {20}, AimingPressed, 1},
      {"turn hold forced by a turn flag", Keep, 0, 0, 0, {16}, TurnHoldPressed, 1},
      {"turn hold not forced by a camera flag", Keep, 0, 0, 7, {10}, TurnHoldPressed, 0},
      {"turn hold held", Keep, 0x100000, 0, 3, {}, TurnHoldPressed, 0x100000},
      {"camera hold forced", Keep, 0, 0, 0, {13}, CameraHoldPressed, 1},
      {"camera hold below its gate", Keep, 0x400000, 0, 2, {}, CameraHoldPressed, 0},
      {"other flags force nothing", Keep, 0, 0, 7, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 21, 22}, ShotPressed, 0},
      // Directional queries: mode.
      {"turn mode off", Keep, 0x02, 0, 7, {}, TurnLeftPressed, 0},
      {"turn mode constant", TurnConstant, 0x02, 0, 7, {}, TurnLeftPressed, 0x02},
      {"turn mode constant, other direction", TurnConstant, 0x02, 0, 7, {}, TurnRightPressed, 0},
      {"turn mode outside 0-2", [](ConfigRecord& c) { c.turnMode = 5; }, -1, -1, 7, {}, TurnLeftPressed, 0},
      {"hold mode without the hold button", TurnHoldOnRightMouse, 0x02, 0, 7, {}, TurnLeftPressed, 0},
      {"hold mode with the hold button", TurnHoldOnRightMouse, 0x02, 0x02, 7, {}, TurnLeftPressed, 0x02},
      {"hold button alone", TurnHoldOnRightMouse, 0, 0x02, 7, {}, TurnLeftPressed, 0},
      {"turn below gate 3", TurnConstant, 0x02, 0, 2, {}, TurnLeftPressed, 0},
      {"turn forced at level 0 in mode off", Keep, 0, 0, 0, {14}, TurnUpPressed, 1},
      {"turn flag forces only its direction", Keep, 0, 0, 7, {14}, TurnDownPressed, 0},
      // Directional queries: schemes.
      {"arrows up", TurnConstant, 0x08, 0, 7, {}, TurnUpPressed, 0x08},
      {"arrows down", TurnConstant, 0x01, 0, 7, {}, TurnDownPressed, 0x01},
      {"wsad up", [](ConfigRecord& c) { TurnConstant(c); c.turnScheme = 1; }, 0x800, 0, 7, {}, TurnUpPressed, 0x800},
      {"wsad ignores arrows", [](ConfigRecord& c) { TurnConstant(c); c.turnScheme = 1; }, 0x08, 0, 7, {},
       TurnUpPressed, 0},
      {"wsad right", [](ConfigRecord& c) { TurnConstant(c); c.turnScheme = 1; }, 0x200, 0, 7, {}, TurnRightPressed,
       0x200},
      {"right stick up", [](ConfigRecord& c) { TurnConstant(c); c.turnScheme = 2; }, 0, 0x100, 7, {}, TurnUpPressed,
       0x100},
      {"right stick ignores the pad word", [](ConfigRecord& c) { TurnConstant(c); c.turnScheme = 2; }, 0x100, 0, 7,
       {}, TurnUpPressed, 0},
      {"right stick left", [](ConfigRecord& c) { TurnConstant(c); c.turnScheme = 2; }, 0, 0x400, 7, {},
       TurnLeftPressed, 0x400},
      {"mouse at the centre", [](ConfigRecord& c) { TurnConstant(c); c.turnScheme = 3; }, -1, 0, 7, {},
       TurnLeftPressed, 0},
      {"mouse left of the centre", [](ConfigRecord& c) { TurnConstant(c); c.turnScheme = 3; }, 0, 0x4000, 7, {},
       TurnLeftPressed, 0x4000},
      {"mouse below the centre", [](ConfigRecord& c) { TurnConstant(c); c.turnScheme = 3; }, 0, 0x2000, 7, {},
       TurnDownPressed, 0x2000},
      {"scheme outside 0-3", [](ConfigRecord& c) { TurnConstant(c); c.turnScheme = 4; }, -1, -1, 7, {},
       TurnUpPressed, 0},
      {"negative scheme", [](ConfigRecord& c) { TurnConstant(c); c.turnScheme = -1; }, -1, -1, 7, {},
       TurnRightPressed, 0},
      // Camera queries read the camera fields.
      {"camera constant down", [](ConfigRecord& c) { c.cameraMode = 2; }, 0x01, 0, 7, {}, CameraDownPressed, 0x01},
      {"camera ignores the turn mode", TurnConstant, 0x01, 0, 7, {}, CameraDownPressed, 0},
      {"camera hold mode", [](ConfigRecord& c) { c.cameraMode = 1; }, 0x08 | 0x400000, 0, 7, {}, CameraUpPressed,
       0x08},
      {"camera hold mode without hold", [](ConfigRecord& c) { c.cameraMode = 1; }, 0x08, 0, 7, {}, CameraUpPressed,
       0},
      {"camera hold forced by its direction flag", [](ConfigRecord& c) { c.cameraMode = 1; }, 0, 0, 7, {11},
       CameraDownPressed, 1},
      {"another direction's flag supplies the hold", [](ConfigRecord& c) { c.cameraMode = 1; }, 0x02, 0, 7, {10},
       CameraLeftPressed, 0x02},
      {"camera right flag", Keep, 0, 0, 0, {13}, CameraRightPressed, 1},
      {"camera left on the stick", [](ConfigRecord& c) { c.cameraMode = 2; c.cameraScheme = 2; }, 0, 0x400, 7, {},
       CameraLeftPressed, 0x400},
  };
  // clang-format on
  for (const Case& tc : cases) {
    // A fresh default record for each case, so one row's bindings never carry into the next.
    ConfigRecord config{};
    tc.bindings(config);
    // The level and the flags are set before the query because the query reads them as globals,
    // not as arguments.
    gTutorialLevel = tc.tutorialLevel;
    ClearVirtualButtons();
    // Flag indices as the rows use them: 18 lock, 19 shot, 20 aiming, 23 bomb and 16 the turn
    // hold. The camera direction flags 10 to 13 force their own direction and also supply the
    // camera hold, but never the turn hold.
    for (int flag : tc.virtualButtons) gVirtualButtonFlags[flag] = 1;
    // The row's name goes into the failure message, so a failing case can be found in the table.
    EXPECT_EQ(tc.query(config, tc.padWord, tc.extraWord), tc.expected) << tc.name;
  }
}

// BindingPressed reads one binding directly. The zoom flag is set and the level is 0, yet the
// result depends only on the key and its device.
TEST_F(ControlActions, BareBindingsIgnoreFlagsAndGate) {
  ConfigRecord config{};
  config.zoomKey = 0x10000;
  config.zoomDevice = 1;  // wheel away
  gTutorialLevel = 0;
  gVirtualButtonFlags[kVirtualZoom] = 1;
  // Device 1 reads the extra word, so 0x10000 in the pad word does not count, while the same bits
  // in the extra word do.
  EXPECT_EQ(BindingPressed(config, BindingId::Zoom, 0x10000, 0), 0);
  EXPECT_EQ(BindingPressed(config, BindingId::Zoom, 0, 0x10000), 0x10000);
  EXPECT_EQ(BindingPressed(config, BindingId::Skip, 0x40, 0), 0x40);
  EXPECT_EQ(BindingPressed(config, BindingId::Pause, 0x2000, 0), 0x2000);
  EXPECT_EQ(BindingPressed(config, BindingId::KeyB, 0x10, 0), 0x10);
  config.skipDevice = 2;
  // Device 2 is not read by this query, so even all-ones words give 0.
  EXPECT_EQ(BindingPressed(config, BindingId::Skip, -1, -1), 0);
  // Id 13 lies outside the bindings and gives 0 instead of reading some other field.
  EXPECT_EQ(BindingPressed(config, static_cast<BindingId>(13), -1, -1), 0);
}

TEST_F(ControlActions, ClearVirtualButtonsClearsAll) {
  // Every flag is set first, so any flag the clear missed would show as 1.
  for (auto& flag : gVirtualButtonFlags) flag = 1;
  ClearVirtualButtons();
  for (auto flag : gVirtualButtonFlags) EXPECT_EQ(flag, 0);
  EXPECT_EQ(gTutorialLevel, kTutorialLevelAll);
}

}  // namespace
