// The routines of stage index 3. Until the stage's own scripts are written
// each one is the placeholder of its kind: the roads start the fights at their
// switch frames, the entry scenes arm the first attack, the attacks run until
// their time or life runs out (a spell card declaring itself at its frame 0)
// and the after-defeat scenes end the fight.
#include "scripts/placeholder_routines.h"
#include "scripts/stage_routines.h"

void Stage4Road1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  PlaceholderRoad1(state, actors, sprites, sounds);
}
void Stage4Road2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  PlaceholderRoad2(state, actors, sprites, sounds);
}
void Stage4BossEntry(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderEntry(state, actors, sounds, Fight::Boss);
}
void Stage4BossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 1);
}
void Stage4BossAttack2(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 2);
}
void Stage4BossAttack3(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 3);
}
void Stage4BossAttack4(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 4);
}
void Stage4BossAttack5(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 5);
}
void Stage4BossAttack6(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 6);
}
void Stage4BossAttack7(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 7);
}
void Stage4BossAttack8(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 8);
}
void Stage4BossAttack9(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 9);
}
void Stage4BossAttack10(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 10);
}
void Stage4BossAttack11(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 11);
}
void Stage4BossAttack12(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 12);
}
void Stage4BossAttack13(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 13);
}
void Stage4BossAttack14(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 14);
}
void Stage4BossAttack15(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 15);
}
void Stage4BossAttack16(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 16);
}
void Stage4BossAttack17(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 17);
}
void Stage4BossAttack18(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 18);
}
void Stage4BossAttack19(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 19);
}
void Stage4BossAttack20(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 20);
}
void Stage4BossAfterDefeat(GameState& state, Actor* actors, EffectSprite*, SoundSet, StageWork&) {
  PlaceholderAfterDefeat(state, actors);
}
void Stage4MidbossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Midboss, 1);
}
