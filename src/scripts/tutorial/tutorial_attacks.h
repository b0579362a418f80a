// The tutorial (stage index 8): its RoadRoutines and AttackRoutines, and its
// attack table, one row per slot (see scripts/attack_table.h).
#pragma once

#include "scripts/attack_table.h"
#include "scripts/stage_script.h"

void TutorialRoad(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);
void TutorialBossAttack1(GameState& state, Actor* actors, EffectSprite* sprites, SoundSet sounds, StageWork& work);

// Boss slot 2 has a name and values but no routine of its own: the
// dispatcher reaches the midboss's slot 0 there.
// Fight, slot, routine, name, seconds, life, {card, availability rule, card name}.
inline constexpr AttackRow kTutorialAttacks[] = {
    {Fight::Boss, 0, SkipToFirstAttack, "１"},
    {Fight::Boss, 1, TutorialBossAttack1, "２", 9999, 1600},
    {Fight::Boss, 2, nullptr, "３", 9999, 1600},
    {Fight::Midboss, 0, SkipToFirstAttack, nullptr},
};
