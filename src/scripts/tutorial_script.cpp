// The tutorial's routines: the road that starts its one fight at once, and
// the lesson script's placeholder.
#include "scripts/placeholder_routines.h"
#include "scripts/stage_routines.h"
#include "shell/base/control_actions.h"
#include "shell/base/game_state.h"

// Starts the boss fight in slot 0 on its first call. The stage controller
// then finds no time left and loads the sequence's first entry (slot 1) in
// the next frame, so slot 0 never runs.
void TutorialRoad(GameState& state, Actor* actors, EffectSprite*, SoundSet, StageWork&) {
  state.section = kSectionBoss;
  actors[1].role = 0;
  actors[1].life = static_cast<float>(state.bossAttackLife[1]);
  state.sectionFrame = 0;
}

// Until the lessons are written: every control and the shot are open from
// clock 0, so the target can be shot down and the fight ends by its life.
void TutorialBossAttack1(GameState& state, Actor*, EffectSprite*, SoundSet, StageWork&) {
  if (state.sectionFrame != 0) return;
  TutorialLevel = kTutorialLevelAll;
  state.shotFlag = 1;
}
