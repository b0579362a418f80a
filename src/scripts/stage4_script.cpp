// The routines of stage index 3 that are still stand-ins: the boss's entry
// and after-defeat scenes. The roads are in stage4_roads.cpp, the midboss in
// stage4_midboss.cpp, the boss's normal attacks in stage4_boss_normal.cpp and
// its spell cards in stage4_cards_*.cpp.
#include "scripts/placeholder_routines.h"
#include "scripts/stage_routines.h"

void Stage4BossEntry(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderEntry(state, actors, sounds, Fight::Boss);
}
void Stage4BossAfterDefeat(GameState& state, Actor* actors, EffectSprite*, SoundSet, StageWork&) {
  PlaceholderAfterDefeat(state, actors);
}
