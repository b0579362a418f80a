// The routines of stage index 5. Until the stage's own scripts are written
// each one is the placeholder of its kind: the roads start the fights at their
// switch frames, the entry scenes arm the first attack, the attacks run until
// their time or life runs out (a spell card declaring itself at its frame 0)
// and the after-defeat scenes end the fight.
#include "scripts/placeholder_routines.h"
#include "scripts/stage_routines.h"

// Each routine passes its call on to the shared routine of its kind from placeholder_routines.h.
// The two roads pass the state, actors, sprites and sounds to PlaceholderRoad1 and
// PlaceholderRoad2. The entries pass Fight::Boss or Fight::Midboss to PlaceholderEntry. The
// attacks pass the fight and the number in their own name to PlaceholderAttack: 1 to 14 for the
// boss and 1 to 2 for the midboss. None of them reads its StageWork, and the entries and attacks
// do not pass on the effect sprites. Every routine keeps the same five-parameter signature, so
// renaming or renumbering one attack means changing both its name and the number it passes, or the
// shared routine will run a different attack than the name says.
void Stage6Road1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  PlaceholderRoad1(state, actors, sprites, sounds);
}
void Stage6Road2(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork&) {
  PlaceholderRoad2(state, actors, sprites, sounds);
}
void Stage6BossEntry(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderEntry(state, actors, sounds, Fight::Boss);
}
void Stage6BossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 1);
}
void Stage6BossAttack2(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 2);
}
void Stage6BossAttack3(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 3);
}
void Stage6BossAttack4(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 4);
}
void Stage6BossAttack5(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 5);
}
void Stage6BossAttack6(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 6);
}
void Stage6BossAttack7(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 7);
}
void Stage6BossAttack8(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 8);
}
void Stage6BossAttack9(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 9);
}
void Stage6BossAttack10(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 10);
}
void Stage6BossAttack11(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 11);
}
void Stage6BossAttack12(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 12);
}
void Stage6BossAttack13(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 13);
}
void Stage6BossAttack14(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Boss, 14);
}
void Stage6MidbossEntry(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderEntry(state, actors, sounds, Fight::Midboss);
}
void Stage6MidbossAttack1(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Midboss, 1);
}
void Stage6MidbossAttack2(GameState& state, Actor* actors, EffectSprite*, SoundSet sounds, StageWork&) {
  PlaceholderAttack(state, actors, sounds, Fight::Midboss, 2);
}
