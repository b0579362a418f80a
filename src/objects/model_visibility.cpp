#include "objects/model_visibility.h"

#include "platform/kit_model.h"

namespace {
constexpr KitHandle kSpriteEnemyModel = -2;
}

bool ActorModelShown(const Actor& actor) {
  if (actor.model == kSpriteEnemyModel) return true;
  return IsModelShown(actor.model) != 0;
}
