// Work on single bullet records that several passes share.
#pragma once

#include "objects/play_records.h"

// Points the bullet along its step: forward = unit(step), up = the up axis
// for that forward (UpAxisForForward). The two are worked out only when the
// step differs, bit for bit, from the one they were last worked out from
// (Bullet::orientedStep); otherwise the remembered axes are copied, which
// gives the same values, since they depend on the step alone. Whatever else
// wrote forward or up in between is overwritten either way.
void OrientAlongStep(Bullet& b);
