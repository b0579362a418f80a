#include "objects/player_shots.h"

void PlayerShotAndBomb(CameraRecord&, EffectSprite*, GameState&, SoundSet&, const ConfigRecord&, Actor*) {}
