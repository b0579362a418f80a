// The routines of stage index 4. Until the stage's own scripts are written
// each one is the placeholder of its kind: the roads start the fights at their
// switch frames, the entry scenes arm the first attack, the attacks run until
// their time or life runs out (a spell card declaring itself at its frame 0)
// and the after-defeat scenes end the fight.
#include "scripts/placeholder_routines.h"
#include "scripts/stage_routines.h"

void Stage5Road1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  PlaceholderRoad1(state, actors, sprites, sounds);
}
void Stage5Road2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  PlaceholderRoad2(state, actors, sprites, sounds);
}
void Stage5BossEntry(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderEntry(state, actors, sounds, Fight::Boss);
}
void Stage5BossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 1);
}
void Stage5BossAttack2(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 2);
}
void Stage5BossAttack3(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 3);
}
void Stage5BossAttack4(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 4);
}
void Stage5BossAttack5(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 5);
}
void Stage5BossAttack6(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 6);
}
void Stage5BossAttack7(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 7);
}
void Stage5BossAttack8(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 8);
}
void Stage5BossAttack9(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 9);
}
void Stage5BossAfterDefeat(GameState& state, Actor* actors, EffectSprite*, SoundSet, StageWork&) {
  PlaceholderAfterDefeat(state, actors);
}
void Stage5MidbossEntry(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderEntry(state, actors, sounds, Fight::Midboss);
}
void Stage5MidbossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Midboss, 1);
}
void Stage5MidbossAttack2(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Midboss, 2);
}
void Stage5MidbossAttack3(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Midboss, 3);
}
