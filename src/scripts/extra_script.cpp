// The Extra fight routines still standing in as the placeholder of their
// kind: the entry scenes arm the first attack and the after-defeat scene ends
// the fight. The roads are in extra_roads.cpp, the boss's normal attacks in
// extra_boss.cpp, the midboss's cards in extra_midboss.cpp and the boss's ten
// cards in extra_cards1.cpp to extra_cards5.cpp.
#include "scripts/placeholder_routines.h"
#include "scripts/stage_routines.h"

