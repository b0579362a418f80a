// The routines of stage index 1. Until the stage's own scripts are written
// each one is the placeholder of its kind: the roads start the fights at their
// switch frames, the entry scenes arm the first attack, the attacks run until
// their time or life runs out (a spell card declaring itself at its frame 0)
// and the after-defeat scenes end the fight.
#include "scripts/placeholder_routines.h"
#include "scripts/stage_routines.h"

void Stage2Road1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  PlaceholderRoad1(state, actors, sprites, sounds);
}
void Stage2Road2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  PlaceholderRoad2(state, actors, sprites, sounds);
}
void Stage2BossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 1);
}
void Stage2BossAttack2(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 2);
}
void Stage2BossAttack3(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 3);
}
void Stage2BossAttack4(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 4);
}
void Stage2BossAttack5(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 5);
}
void Stage2BossAttack6(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 6);
}
void Stage2MidbossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Midboss, 1);
}
