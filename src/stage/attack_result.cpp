/*
 * Settles an ended attack: BulletCancel frees the boss's live bullets and sums a cancel bonus, and
 * SpellCardBonus looks up a captured card's bonus per stage.
 */
#include "stage/attack_result.h"

#include "platform/kit_model.h"
#include "shell/base/game_state.h"

int BulletCancel(Actor* actors, GameState&, int secondsLeft, int) {
  Actor& boss = actors[1];
  int bonus = 0;
  int items = 0;
  for (int g = 0; g < kGroupCount; ++g) {
    const int type = boss.groupType[g];
    for (int i = 0; i < boss.groupCapacity[g]; ++i) {
      Bullet& b = boss.groupBullets[g][i];
      if (!(b.age > 0.0f)) continue;
      if (secondsLeft > 0) {
        // The bonus grows by one per bullet: three live bullets give 200 + 201 + 202 = 603.
        bonus += 200 + items;
        ++items;
      }
      if (type == kGroupModelBeams || type == kGroupModels) ShowModel(b.handle, 0);
      b.age = kFreedAge;
      b.lifeLimit = kFreedAge;
    }
  }
  return bonus;
}

int SpellCardBonus(int stageIndex, int secondsLeft) {
  struct Row {
    int base;
    int step;
  };
  static constexpr Row kRows[8] = {{200000, 20000}, {200000, 20000}, {250000, 25000}, {300000, 30000},
                                   {400000, 40000}, {600000, 60000}, {700000, 70000}, {700000, 70000}};
  if (secondsLeft <= 0 || stageIndex < 0 || stageIndex >= 8) return 0;
  // Stage index 2 with 10 s left gives 250000 + 10 × 25000 = 500000.
  return kRows[stageIndex].base + secondsLeft * kRows[stageIndex].step;
}
