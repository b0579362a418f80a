// The bullet records' own rules, shared by every pass that walks or ends
// them: freeing a record, the loop over a group's live records, the tick's
// ageing with motion, the clearing of the boss's bullets on a miss, and the
// orientation along the step.
#pragma once

#include "objects/bullet_live_range.h"
#include "objects/kept_groups.h"
#include "objects/play_records.h"

struct GameState;

// Frees the record: its age and life limit become the freed value. The model
// of a model group (model beams or models) is hidden.
void FreeBullet(Bullet& b, int groupType);

// Calls visit(record, index) for each live record (age not below 0) of group
// `g` of `owner`, in index order, among the records the passes walk
// (GroupLiveEnd). The end is read again before each record, so a record the
// visit fills above the end is visited in the same loop.
template <typename Visit>
void ForEachLiveBullet(Actor& owner, int g, Visit&& visit) {
  Bullet* records = owner.groupBullets[g];
  for (int i = 0; i < GroupLiveEnd(owner, g); ++i) {
    if (IsBulletLive(records[i])) visit(records[i], i);
  }
}

// The bullet pass of the game tick: every live bullet of Actors 0 and 1, by
// group and index, is aged by one tick (not while time is frozen), given its
// motion's step, and freed once its age passes its life limit; a model
// bullet in its fade (age above 10000) shrinks over its last 5 ticks and gets
// its full scale back as it is freed. `motionClock` is the StageWork's first
// float.
void AgeAndMoveBullets(GameState& state, Actor* actors, float& motionClock);

// The field cleared by a miss: every live bullet of Actor 1 is freed, except
// those of the groups the stage keeps (`kept`, matched against the boss's
// role as its attack slot).
void ClearBossBulletsOnMiss(Actor* actors, KeptGroups kept);

// Points the bullet along its step: forward = unit(step), up = the up axis
// for that forward (UpAxisForForward). The two are worked out only when the
// step differs, bit for bit, from the one they were last worked out from
// (Bullet::orientedStep); otherwise the remembered axes are copied, which
// gives the same values, since they depend on the step alone. Whatever else
// wrote forward or up in between is overwritten either way.
void OrientAlongStep(Bullet& b);
