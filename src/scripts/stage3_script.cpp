// The routines of stage index 2. Until the stage's own scripts are written
// each one is the placeholder of its kind: the roads start the fights at their
// switch frames, the entry scenes arm the first attack, the attacks run until
// their time or life runs out (a spell card declaring itself at its frame 0)
// and the after-defeat scenes end the fight.
#include "scripts/placeholder_routines.h"
#include "scripts/stage_routines.h"

void Stage3Road1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  PlaceholderRoad1(state, actors, sprites, sounds);
}
void Stage3Road2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  PlaceholderRoad2(state, actors, sprites, sounds);
}
void Stage3BossEntry(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderEntry(state, actors, sounds, Fight::Boss);
}
void Stage3BossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 1);
}
void Stage3BossAttack2(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 2);
}
void Stage3BossAttack3(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 3);
}
void Stage3BossAttack4(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 4);
}
void Stage3BossAttack5(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 5);
}
void Stage3BossAttack6(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 6);
}
void Stage3BossAttack7(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 7);
}
void Stage3BossAttack8(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 8);
}
void Stage3BossAfterDefeat(GameState& state, Actor* actors, EffectSprite*, SoundSet, StageWork&) {
  PlaceholderAfterDefeat(state, actors);
}
void Stage3MidbossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Midboss, 1);
}
void Stage3MidbossAttack2(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Midboss, 2);
}
void Stage3MidbossAttack3(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Midboss, 3);
}
void Stage3MidbossAfterDefeat(GameState& state, Actor* actors, EffectSprite*, SoundSet, StageWork&) {
  PlaceholderAfterDefeat(state, actors);
}
