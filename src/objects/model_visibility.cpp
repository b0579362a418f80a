/*
 * Keeps each Actor's and decor model's shown flag and opacity in game state. The same calls that
 * pass the value to the kit also write it there, so every read comes from the game state and never
 * from the kit.
 */
#include "objects/model_visibility.h"

#include "platform/kit_model.h"

namespace {

constexpr KitHandle kSpriteEnemyModel = -2;

bool IsDecorIndex(int index) { return index >= 0 && index < kDecorModelCount; }

float ClampOpacity(float opacity) { return opacity < 0.0f ? 0.0f : opacity > 1.0f ? 1.0f : opacity; }

}  // namespace

bool ActorModelShown(const Actor& actor) {
  if (actor.model == kSpriteEnemyModel) return true;
  return actor.modelShown != 0;
}

void ShowActorModel(Actor& actor, int shown) {
  // The flag stores any nonzero value as 1, while the kit still receives the raw value.
  actor.modelShown = shown != 0 ? 1 : 0;
  ShowModel(actor.model, shown);
}

void GiveActorModel(Actor& actor, KitHandle model) {
  actor.model = model;
  actor.modelShown = 1;
  actor.modelGiven = 1;
}

bool ActorHasModel(const Actor& actor) { return actor.model != -1 || actor.modelGiven != 0; }

void ShowDecorModel(GameState& state, int index, int shown) {
  if (!IsDecorIndex(index)) return;
  state.decorShown[index] = shown != 0 ? 1 : 0;
  ShowModel(*DecorModelSlot(state, index), shown);
}

bool DecorModelShown(const GameState& state, int index) { return IsDecorIndex(index) && state.decorShown[index] != 0; }

void SetDecorOpacity(GameState& state, int index, float opacity) {
  if (!IsDecorIndex(index)) return;
  state.decorOpacity[index] = ClampOpacity(opacity);
  // The stored opacity is clamped but the kit receives it unclamped, so 1.5 is stored as 1.
  SetModelOpacity(*DecorModelSlot(state, index), opacity);
}

float DecorOpacity(const GameState& state, int index) { return IsDecorIndex(index) ? state.decorOpacity[index] : 0.0f; }

KitHandle* PutDecorModel(GameState& state, int index, KitHandle model, bool isModel) {
  KitHandle* slot = DecorModelSlot(state, index);
  // The null that DecorModelSlot returns for an index outside 0-40 also guards the decorShown and
  // decorOpacity writes below.
  if (slot == nullptr) return nullptr;
  *slot = model;
  state.decorShown[index] = isModel ? 1 : 0;
  state.decorOpacity[index] = isModel ? 1.0f : 0.0f;
  return slot;
}

void ForgetDecorState(GameState& state) {
  for (int i = 0; i < kDecorModelCount; ++i) {
    state.decorShown[i] = 0;
    state.decorOpacity[i] = 0.0f;
  }
}
