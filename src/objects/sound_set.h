// The 18 sound-effect handles of a stage in their fixed order, loaded by the
// stage set-up and handed to every stage routine and BehaviourRoutine.
#pragma once

#include "platform/kit_types.h"

inline constexpr int kSoundSetSize = 18;

struct SoundSet {
  KitHandle entries[kSoundSetSize];
};
