#include "objects/model_visibility.h"

#include "platform/kit_model.h"

namespace {
constexpr KitHandle kSpriteEnemyModel = -2;
}

bool ActorModelShown(const Actor& actor) {
  if (actor.model == kSpriteEnemyModel) return true;
  return IsModelShown(actor.model) != 0;
}

void ShowActorModel(Actor& actor, int shown) { ShowModel(actor.model, shown); }

namespace {
KitHandle DecorHandle(const GameState& state, int index) {
  const KitHandle* slot = DecorModelSlot(const_cast<GameState&>(state), index);
  return slot == nullptr ? -1 : *slot;
}
}  // namespace

void ShowDecorModel(GameState& state, int index, int shown) { ShowModel(DecorHandle(state, index), shown); }

bool DecorModelShown(const GameState& state, int index) { return IsModelShown(DecorHandle(state, index)) == 1; }

void SetDecorOpacity(GameState& state, int index, float opacity) {
  SetModelOpacity(DecorHandle(state, index), opacity);
}

float DecorOpacity(const GameState& state, int index) {
  const KitHandle model = DecorHandle(state, index);
  if (model == -1) return 0.0f;
  return ModelOpacity(model);
}
