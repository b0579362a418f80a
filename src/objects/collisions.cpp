#include "objects/collisions.h"

void CollisionPass(SoundSet&, StageWork&, GameState&, Actor*) {}
