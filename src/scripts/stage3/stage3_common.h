// What the routines of stage index 2 share: the sound entries they play, the
// boss's spawn axes, the arrival flag kept in StageWork[0].x with its mark,
// the boss's move and the swirl volley of the boss's last three spell cards.
#pragma once

#include "objects/bullet_spawn.h"
#include "objects/play_records.h"
#include "objects/sound_set.h"
#include "scripts/script_helpers.h"
#include "scripts/sound_entries.h"
#include "scripts/stage_script.h"

struct GameState;

namespace stage3 {

// SoundSet entries the stage plays.

using ::BossAxes;
using ::PlaySe;

// The arrival flag, StageWork[0].x: 1.0 once the boss has marked its arrival
// at its move target. A work without record 0 keeps no flag.
void SetArrivalFlag(StageWork& work, float value);

// When the flag is not 1.0 and the boss stands within sqrt(500) of its move
// target: sound shot1, flag := 1.0, v := RandomDirection(1) (two draws) and a
// spark of 4 ticks in the player's group 10 at the boss's position + v.
void ArrivalMark(Actor* actors, const SoundSet& sounds, StageWork& work);

// Move target := BossMoveTarget(1) (two draws), flag := 0, sound kira.
void MoveBoss(Actor* actors, const SoundSet& sounds, StageWork& work);

// One volley of swirling bullets about the boss: for each column G = 0 ..
// columns - 1 and within it each row i = 2 .. lastRow, three draws (the
// twist of a direction K across f, then a := 10 + RandomUpTo(20), b := 10 +
// RandomUpTo(40)) and one bullet at latitude A = i pi / columns + (G mod 2)
// p1 + (G mod 4) p2 and longitude B = G pi / columns, 20 units out, whose
// velocity turns by pi/60 per tick about K turned as its position is turned
// between ages a and a + b.
struct SwirlVolley {
  int columns;  // n
  int lastRow;  // I
  float p1;
  float p2;
  int (*groupOfRow)(int row);
  float speed;
  float jitter;
};
void SpawnSwirlVolley(Actor* actors, const SwirlVolley& volley);

}  // namespace stage3
