#include "scripts/script_helpers.h"

#include "platform/kit_math.h"
#include "platform/kit_sound.h"

void PlaySe(const SoundSet& sounds, int entry) { StartSound(sounds.entries[entry], 1, 1); }

AxisRows BossAxes(const Actor& boss) {
  const Vector3 f = boss.forward;
  return AxisRows{{f, Cross3(boss.up, f), f}};
}
