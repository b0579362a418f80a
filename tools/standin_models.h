// Stand-in model files of one colour each (see standin_data.h).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/kit_types.h"

// The one bone of the PMD stand-ins, which their motions turn.
inline constexpr const char* kStandInPmdBone = "root";

// A dome or arena: a box 2 x halfWidth units wide seen from inside.
std::vector<uint8_t> StandInRoomModel(ColorF colour, float halfWidth);
// Scenery inside a dome: a flat slab 2 x halfWidth units wide, 1 unit thick.
std::vector<uint8_t> StandInPropModel(ColorF colour, float halfWidth);
// An enemy, boss or player: a box 4 x 6 x 4 with five animation sets.
std::vector<uint8_t> StandInActorModel(ColorF colour);
// A bullet: an octahedron of radius 1.
std::vector<uint8_t> StandInShotModel(ColorF colour);
// A character's full model: the actor box as a PMD file of one bone.
std::vector<uint8_t> StandInPmdActor(ColorF colour);
// The five VMD motions that go beside a PMD stand-in ("md000.vmd" ...).
std::vector<std::vector<uint8_t>> StandInPmdMotions();
