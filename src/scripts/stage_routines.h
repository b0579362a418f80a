// Every RoadRoutine and AttackRoutine of every stage, under its name. The number
// that ends the name of a BossAttack or MidbossAttack routine is its AttackSlot.
// All have the StageRoutine signature (scripts/stage_script.h) and are reached
// through the stage controller's road table and attack dispatchers.
// Each stage declares its own beside its attack table, in its folder.
#pragma once

#include "scripts/extra/extra_attacks.h"
#include "scripts/phantasm/phantasm_attacks.h"
#include "scripts/stage1/stage1_attacks.h"
#include "scripts/stage2/stage2_attacks.h"
#include "scripts/stage3/stage3_attacks.h"
#include "scripts/stage4/stage4_attacks.h"
#include "scripts/stage5/stage5_attacks.h"
#include "scripts/stage6/stage6_attacks.h"
#include "scripts/stage_script.h"
#include "scripts/tutorial/tutorial_attacks.h"
