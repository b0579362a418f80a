// The fight routines of stage index 6 still standing in as the placeholder
// of their kind (the roads are in extra_roads.cpp, the boss's normal attacks
// in extra_boss.cpp, the midboss's cards in extra_midboss.cpp, the first
// two boss cards in extra_cards1.cpp, the next four in extra_cards2.cpp to
// extra_cards4.cpp): the entry
// scenes arm the first attack, the boss's spell cards run until their time or
// life runs out (declaring themselves at their frame 0) and the after-defeat
// scene ends the fight.
#include "scripts/placeholder_routines.h"
#include "scripts/stage_routines.h"

void ExtraBossEntry(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderEntry(state, actors, sounds, Fight::Boss);
}
void ExtraBossAttack17(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 17);
}
void ExtraBossAttack18(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 18);
}
void ExtraBossAfterDefeat(GameState& state, Actor* actors, EffectSprite*, SoundSet, StageWork&) {
  PlaceholderAfterDefeat(state, actors);
}
void ExtraMidbossEntry(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderEntry(state, actors, sounds, Fight::Midboss);
}
