// The placeholder of each kind of stage routine: the least a routine does so
// that the stage controller can play a stage from its first frame to its
// clear. The stage files route every routine that has no script of its own
// yet through these.
#pragma once

#include "objects/play_records.h"
#include "objects/sound_set.h"
#include "scripts/stage_script.h"

struct GameState;

// Where a stage's roads hand over to its fights.
struct RoadSwitch {
  int midbossFrame;    // first road: clock value of the switch to the midboss
  bool midbossScene;   // the midboss fight opens with an entry scene (slot 0)
  int midbossBars;     // LifeBarsLeft set at the midboss switch
  bool secondModel;    // Actor 199 carries the midboss's model
  int bossFrame;       // second road: clock value of the switch to the boss
};
// The switch frames of stage indexes 0-7; nullptr for any other index.
const RoadSwitch* RoadSwitchOf(int stageIndex);

// First road: at the switch frame starts the midboss fight in slot 0.
void PlaceholderRoad1(GameState& state, Actor* actors, EffectSprite* sprites, const SoundSet& sounds);
// Second road: takes the midboss away at -30 and at the switch frame starts
// the boss fight in slot 0 with the entry scene's hold.
void PlaceholderRoad2(GameState& state, Actor* actors, EffectSprite* sprites, const SoundSet& sounds);
// An attack: waits for its time or life to run out; a spell-card slot
// declares its card at clock 0.
void PlaceholderAttack(GameState& state, Actor* actors, const SoundSet& sounds, Fight fight, int slot);
