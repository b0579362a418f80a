/*
 * Draws the frame's sorted draw list one entry at a time, dispatching each on its owner and kind.
 * A wall-sprite owner goes to a decor point, the effect-sprite kind to a spinning sprite, and the
 * actor kind to the Actor's model with the player's extras. A group kind goes to a bullet drawn by
 * its group type: images, elongated images, glow beams or models. Each step sets its own blend,
 * fog end or light and puts the blend back to none before it returns. DefeatFlashesFollowAge sets
 * the defeat flash models' opacity and scale, which the model branch then draws. The walk
 * prefetches entries and records ahead of drawing them.
 */
#include "render/drawlist_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "core/cp932_text.h"
#include "core/stage_index.h"
#include "objects/bullet_motions.h"
#include "objects/enemy_defeat.h"
#include "objects/model_visibility.h"
#include "platform/kit_3d.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_system.h"
#include "stage/content_loader.h"

namespace {

// An alpha computed from floats, truncated toward zero; a value that is not
// finite (a zero life limit) counts as 0, and the kit clamps the rest.
int TruncAlpha(float a) {
  // Casting NaN or infinity to int is undefined, so those map to 0 first; the clamp keeps the
  // float in int range, e.g. 1e9 becomes 100000.
  if (!std::isfinite(a)) return 0;
  return static_cast<int>(std::clamp(a, -100000.0f, 100000.0f));
}

void BlendOff() { SelectBlendMode(kBlendNone, 0); }

void Sprite(Vector3 at, float size, float angle, KitHandle image) {
  DrawCameraSprite(at, 0.5f, 0.5f, size, angle, image, 1, 0);
}

// The blend a bullet sprite is drawn with; "off" until a rule sets one.
struct Blend {
  int mode = kBlendNone;
  int param = 255;
  // Each call replaces the previous one, so in the bullet drawers the last rule that applies
  // decides the blend.
  void Set(int m, int p) {
    mode = m;
    param = p;
  }
  void Select() const { SelectBlendMode(mode, param); }
};

const Bullet* BulletAt(const Actor& a, int group, int index) {
  // Returns nullptr for a group or index out of range, or for a group with no bullet array, so
  // callers can skip bad entries.
  if (group < 0 || group >= kGroupCount || index < 0 || index >= a.groupCapacity[group]) return nullptr;
  if (a.groupBullets[group] == nullptr) return nullptr;
  return &a.groupBullets[group][index];
}

// The image of a group's animation frame n: the handle in bullet n.
KitHandle FrameImage(const Actor& a, int group, int frame) {
  const Bullet* b = BulletAt(a, group, frame);
  // A frame past the group's capacity gives the handle -1.
  return b != nullptr ? b->handle : -1;
}

KitHandle Decor(GameState& s, int index) {
  const KitHandle* slot = DecorModelSlot(s, index);
  return slot != nullptr ? *slot : -1;
}

void DrawEffectSprite(const RenderView& v, const DrawListEntry& e) {
  if (e.index < 0 || e.index >= kEffectSpriteCount) return;
  const EffectSprite& sprite = v.sprites[e.index];
  const GameState& s = v.state;
  // Each effect sprite spins pi/32 a frame, offset by its index: index 2 at section frame 10 has
  // angle 18 pi / 32.
  float angle = static_cast<float>(s.sectionFrame + 4 * e.index) * kPi / 32.0f;
  const StageContent* content = StageContentOf(s.stageIndex);
  // The stage's stillEffectSprite is drawn unrotated.
  if (content != nullptr && e.index == content->stillEffectSprite) angle = 0.0f;
  SelectBlendMode(kBlendAlpha, 150);
  Sprite(sprite.position, sprite.size, angle, sprite.image);
  BlendOff();
}

// The player's group 1 holds its first six records free (age below 0);
// records past the group's capacity count as free.
bool FirstSixFree(const Actor& player) {
  for (int i = 0; i < 6; ++i) {
    const Bullet* b = BulletAt(player, 1, i);
    // An age of 0 or more marks a record in use; a NaN age fails the test too and also counts as
    // in use.
    if (b != nullptr && !(b->age < 0.0f)) return false;
  }
  return true;
}

void PlayerMarkers(const RenderView& v) {
  const GameState& s = v.state;
  const Actor& p = v.actors[0];
  const bool pair = s.playerIndex == 2 || s.playerIndex == 3;
  // Player indices 2 and 3 hide the markers while any of the first six group 1 records is in use.
  if (!ActorModelShown(p) || (pair && !FirstSixFree(p))) return;
  SelectBlendMode(kBlendAlpha, 64);
  const float spin = static_cast<float>(s.sectionFrame) * kPi / 16.0f;
  // The two markers sit 10 units to either side of the player, across its up and forward axes.
  // They are turned about up by the aim angle in opposite senses and spin in opposite directions
  // at pi/16 a frame.
  const Vector3 a = TransformDirection(Cross3(p.up, p.forward), RotationAboutAxis(p.up, -s.aimAngle));
  const Vector3 b = TransformDirection(Cross3(p.forward, p.up), RotationAboutAxis(p.up, s.aimAngle));
  Sprite(p.position + 10.0f * a, 5.0f, spin, s.playerImageA);
  Sprite(p.position + 10.0f * b, 5.0f, -spin, s.playerImageB);
  BlendOff();
}

void DrawActor(const RenderView& v, const DrawListEntry& e) {
  if (e.owner < 0 || e.owner >= kActorCount || e.record == nullptr) return;
  GameState& s = v.state;
  const ConfigRecord& live = v.liveConfig;
  const int o = e.owner;
  const Actor& owner = v.actors[o];
  const Actor& player = v.actors[0];
  // The double modulo keeps the phase in 0 to 3 for negative frames; with role 1 the player is
  // skipped two frames in four, e.g. frames 6 and 7.
  const int blink = ((s.sectionFrame % 4) + 4) % 4;
  if (o == 0 && player.role == 1 && (blink == 2 || blink == 3)) return;
  SetFogEnd(1500.0f);
  if (o == 0) PlayerMarkers(v);
  // Behaviour numbers 20 and 30 add a half-transparent sprite sized by portraitWidth: effect
  // sprite 4 for 20, 0 for 30.
  if (owner.behaviourNumber == 20 || owner.behaviourNumber == 30) {
    SelectBlendMode(kBlendAlpha, 128);
    Sprite(owner.position, static_cast<float>(owner.portraitWidth), 0.0f,
           v.sprites[owner.behaviourNumber == 20 ? 4 : 0].image);
    BlendOff();
  }
  // In viewpoint 1 the camera's target draws neither its model nor the player extras below.
  if (live.viewpoint == 1 && o == v.camera.cameraTarget) return;
  // An actor entry's record holds the model handle.
  const KitHandle handle = *static_cast<const KitHandle*>(e.record);
  // With slow translucency the pass's render screen is blitted at the player's opacity in place of
  // the model.
  if (o == 0 && s.playerOpacity < 255 && SlowTranslucentOn(s, live)) {
    SelectBlendMode(kBlendAlpha, s.playerOpacity);
    BlitImage(0, 0, s.renderScreens[v.pass], 1);
    BlendOff();
  } else if (handle == -2) {
    EnableFog(0);
    SelectBlendMode(kBlendAlpha, TruncAlpha(255.0f * owner.params[0]));
    Sprite(owner.position, static_cast<float>(owner.portraitWidth), 0.0f, owner.portraitImage);
    BlendOff();
    FogPerOption(s, live);
  } else {
    // In the Phantasm boss section, Actor 1's emissive scale goes black with the default light off
    // while the bomb banner timer runs during a spell card, and white otherwise.
    if (s.stageIndex == kPhantasmStage && s.section == kSectionBoss && o == 1) {
      if (s.bombBannerTimer != 0 && SpellCardRuns(s)) {
        EnableDefaultLight(0);
        SetModelEmissiveScale(handle, ColorF{0.0f, 0.0f, 0.0f, 1.0f});
      } else {
        SetModelEmissiveScale(handle, ColorF{1.0f, 1.0f, 1.0f, 1.0f});
      }
    }
    RenderModelOrLog(handle);
    // The default light is switched on after every model, undoing the switch-off above.
    EnableDefaultLight(1);
    // The Phantasm midboss in role 4 adds decor model 38 when stage work record 0 has y exactly 1.
    if (s.stageIndex == kPhantasmStage && s.section == kSectionMidboss && o == 1 && owner.role == 4) {
      const Vector3* flag = StageWorkRecord(v.work, 0);
      if (flag != nullptr && flag->y == 1.0f) RenderModel(Decor(s, 38));
    }
  }
  if (o == 0) {
    if (StageFrameShown(s, live) && ActorModelShown(player)) {
      // Depth test is off so the ball draws over the player's model, then back on.
      SetDepthTest3D(0);
      PlaceModel(s.ballModel, player.position);
      RenderModel(s.ballModel);
      SetDepthTest3D(1);
    }
    if (s.bombBannerTimer != 0) {
      SelectBlendMode(kBlendAlpha, 80);
      // The aura shrinks as the player's timer grows (timer 40 gives size 120) and turns pi/32 per
      // timer unit.
      Sprite(player.position, 160.0f - player.timer, player.timer * kPi / 32.0f, s.enemyAuraImage);
      BlendOff();
    }
  }
  SetFogEnd(500.0f);
}

void DrawDecorPoint(const RenderView& v, const DrawListEntry& e) {
  GameState& s = v.state;
  if (PhantasmShortFog(s, v.actors)) SetFogEnd(300.0f);
  SelectBlendMode(kBlendAlpha, 192);
  const Vector3 base = ModelPosition(Decor(s, e.kind));
  // Placed above decor model e.kind, 30 units per e.extra step plus 30: extra 2 lifts it 90 units;
  // e.position.x is the sprite size.
  const Vector3 at = base + Vector3{0.0f, 30.0f * static_cast<float>(e.extra) + 30.0f, 0.0f};
  Sprite(at, e.position.x, 0.0f, Decor(s, 4));
  BlendOff();
  SetFogEnd(800.0f);
}

// Hit linger of a bullet that hit (age above 10000): small ones grow and
// fade, large ones shrink to nothing at 10005.
void HitLinger(float r, float age, float* s, Blend* blend) {
  // The negated test also rejects a NaN age.
  if (!(age > 10000.0f)) return;
  if (r <= 20.0f) {
    *s *= 0.3f * (age - 10000.0f) + 1.0f;
    blend->Set(kBlendAlpha, TruncAlpha(255.0f - 50.0f * (age - 10000.0f)));
  } else {
    *s *= (10005.0f - age) / 5.0f;
  }
}

void SpawnFlash(float age, float* s, Blend* blend) {
  *s *= 0.3f * (4.0f - age) + 1.0f;
  blend->Set(kBlendAlpha, TruncAlpha(50.0f * (age + 1.0f)));
}

void DrawImageBullet(const RenderView& v, const DrawListEntry& e, const Actor& owner, const Bullet& b) {
  const GameState& s = v.state;
  const int o = e.owner;
  const int g = e.kind;
  const int bi = e.index;
  const float age = b.age;
  const float r = owner.groupRadius[g];
  const float drawScale = owner.groupDrawScale[g];
  const Vector3 playerPos = v.actors[0].position;
  Blend blend;
  int frame = 0;
  const std::uint8_t drawFlags = GroupDrawFlags(StageContentOf(s.stageIndex), o, g);
  // Frames 0 to 3 follow the bullet index until the age reaches params[0], then frame 4 is used.
  if ((drawFlags & kDrawFramesByIndex) != 0) frame = b.params[0] <= age ? 4 : bi % 4;
  float size = drawScale * r * b.sizeFactor;
  if (o == 0) {
    if (g == 2 && s.playerIndex == 0) {
      // Frame 0 below age 10, then age - 9 truncated (age 15.5 gives 6) up to age 20, then 11; the
      // size grows 0.5 per age unit from 5.
      frame = age < 10.0f ? 0 : (age <= 20.0f ? static_cast<int>(age - 9.0f) : 11);
      size = 0.5f * age + 5.0f;
      blend.Set(kBlendAdd, 255);
    } else if (g == 2 && s.playerIndex == 2) {
      // Index 7 gives frame 2 and size 40.
      frame = (bi / 3) % 3;
      size = 20.0f * static_cast<float>(bi % 3) + 20.0f;
    }
    if (g == 7) {
      blend.Set(kBlendAdd, 255);
      size *= age;
    }
    if (g == 6 && b.params[5] == 1.0f) {
      frame = 1;
      size *= 2.0f;
    }
    // Groups 7 to 9 fade out over the life limit: age 5 of 20 gives alpha 191.
    if (g >= 7 && g <= 9) blend.Set(kBlendAlpha, TruncAlpha((b.lifeLimit - age) * 255.0f / b.lifeLimit));
    // In viewpoint 1 player bullets near the player turn faint: alpha 20 within 20 units, 80
    // within 60.
    if (v.liveConfig.viewpoint == 1) {
      const float d2 = LengthSquared3(b.position - playerPos);
      if (d2 < 400.0f) {
        blend.Set(kBlendAlpha, 20);
      } else if (d2 < 3600.0f) {
        blend.Set(kBlendAlpha, 80);
      }
    }
  }
  // Runs after the per-group rules, so a small bullet's hit linger replaces their blend; the flag
  // rules below override everything.
  HitLinger(r, age, &size, &blend);
  const bool still = (drawFlags & kDrawStill) != 0;
  const float w = still ? 0.0f : 1.0f;
  const bool limitFlashes = b.lifeLimit == 20.0f || b.lifeLimit == kUnlimitedLife;
  // Enemy bullets with life limit 20 or unlimited, and player groups 20 and 21, flash during their
  // first 4 age units.
  if (age < 4.0f && ((o != 0 && limitFlashes) || (o == 0 && (g == 20 || g == 21)))) SpawnFlash(age, &size, &blend);
  if (b.flagB != 0) blend.Set(kBlendSubtract, 255);
  if (b.flagA != 0) blend.Set(kBlendAdd, 255);
  float spriteSize = 0.0f;
  float angle = 0.0f;
  // A scale of 1 or more gives a sprite twice the size turning pi/32 per age unit; a smaller one
  // gives three times the size turning pi/3 per unit, offset by the index.
  if (drawScale >= 1.0f) {
    spriteSize = 2.0f * size;
    angle = age * kPi / 32.0f * w;
  } else {
    spriteSize = 3.0f * size;
    angle = (age + static_cast<float>(bi)) * kPi / 3.0f * w;
  }
  const Vector3 at = e.extra == kDrawExtraChainLink ? e.position : b.position;
  const KitHandle image = FrameImage(owner, g, frame);
  // Afterimages apply to Actor 1's unflagged bullets from age 4 within 100 units of the player,
  // when the stage option is on.
  const bool afterimages = o == 1 && b.flagA == 0 && b.flagB == 0 && v.stageConfig.afterimage == 1 && age >= 4.0f &&
                           age <= kUnlimitedLife && LengthSquared3(b.position - playerPos) < 10000.0f;
  if (afterimages) {
    const Vector3 step = b.step;
    // A step against the view direction means the bullet comes toward the camera, so the trail
    // draws first and the head on top; in that order the head uses alpha 255, not the bullet's
    // blend.
    if (Dot3(step, v.camera.lookAt - v.camera.eye) < 0.0f) {
      SelectBlendMode(kBlendAlpha, 80);
      Sprite(at - 2.0f * step, spriteSize, angle, image);
      SelectBlendMode(kBlendAlpha, 160);
      Sprite(at - step, spriteSize, angle, image);
      SelectBlendMode(kBlendAlpha, 255);
      Sprite(at, spriteSize, angle, image);
    } else {
      blend.Select();
      Sprite(at, spriteSize, angle, image);
      SelectBlendMode(kBlendAlpha, 160);
      Sprite(at - step, spriteSize, angle, image);
      SelectBlendMode(kBlendAlpha, 80);
      Sprite(at - 2.0f * step, spriteSize, angle, image);
    }
  } else {
    blend.Select();
    Sprite(at, spriteSize, angle, image);
  }
  BlendOff();
}

}  // namespace

float ElongationTangent(Vector3 axis, Vector3 viewDirection) {
  const float lengths = Length3(axis) * Length3(viewDirection);
  // A zero-length axis or view gives 0 instead of dividing by zero.
  if (lengths == 0.0f) return 0.0f;
  // tan(acos(c)) = sqrt(1 - c^2) / c; the fold makes c its absolute value.
  float c = std::fabs(Dot3(axis, viewDirection) / lengths);
  // Rounding can push c just above 1; the clamp keeps the square root real. For example c 0.6
  // gives s 0.8 and a tangent of 1.33.
  if (c > 1.0f) c = 1.0f;
  const float s = std::sqrt(1.0f - c * c);
  if (!(s < 1000.0f * c)) return 1000.0f;  // side-on, or not a number
  return s / c;
}

namespace {

// The view direction and the camera's up direction, unit length. A crowded
// frame draws thousands of elongated bullets with the same camera, so the
// two are worked out again only when the camera's vectors change.
struct ViewAxes {
  Vector3 eye{}, lookAt{}, cameraVector{};
  Vector3 direction{}, up{};
  bool known = false;
};

const ViewAxes& ViewAxesFor(const RenderView& v) {
  static ViewAxes axes;
  const Vector3 cameraVector = v.state.cameraVector;
  // Bytewise comparison, so any bit change of eye, look-at or camera vector recomputes the axes.
  auto same = [](const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  if (!axes.known || !same(axes.eye, v.camera.eye) || !same(axes.lookAt, v.camera.lookAt) ||
      !same(axes.cameraVector, cameraVector)) {
    axes.eye = v.camera.eye;
    axes.lookAt = v.camera.lookAt;
    axes.cameraVector = cameraVector;
    axes.direction = Normalize3(v.camera.lookAt - v.camera.eye);
    axes.up = Normalize3(cameraVector);
    axes.known = true;
  }
  return axes;
}

void DrawLongBullet(const RenderView& v, const DrawListEntry& e, const Actor& owner, const Bullet& b) {
  const GameState& s = v.state;
  const float age = b.age;
  const ViewAxes& axes = ViewAxesFor(v);
  const Vector3 d = axes.direction;
  // The step, or the velocity when the step is zero, projected onto the plane across the view
  // gives the on-screen direction n.
  const Vector3 m = b.step == Vector3{0.0f, 0.0f, 0.0f} ? b.velocity : b.step;
  const Vector3 n = Normalize3(m - Dot3(d, m) * d);
  Blend blend;
  float size = 1.2f * owner.groupRadius[e.kind] * b.sizeFactor;
  HitLinger(owner.groupRadius[e.kind], age, &size, &blend);
  if (b.lifeLimit == kUnlimitedLife && e.owner != 0 && age < 4.0f) SpawnFlash(age, &size, &blend);
  const float t = ElongationTangent(b.forward, d);
  // Seen end-on (t 0) the length equals size; t 1 gives sqrt(17/5), about 1.84 times size; a large
  // t tends to 2 times size.
  const float len = size * std::sqrt((1.0f + 16.0f * t * t) / (1.0f + 4.0f * t * t));
  const Vector3 u = axes.up;
  // c and sn are the cosine and sine of n against the camera's up; the cross product of view and
  // up picks the sign.
  float c = Dot3(n, u);
  const float rest = 1.0f - c * c;
  const float sn = rest <= 0.0f ? 0.0f : std::sqrt(rest);
  if (Dot3(Cross3(d, u), n) < 0.0f) c = -c;
  // With Actor 1 in role 12 and params[0] 0 in the Phantasm boss section, group 23 takes the
  // larger of a fade of 15 per age unit and 255 times one minus decor 39's opacity.
  if (s.stageIndex == kPhantasmStage && s.section == kSectionBoss && v.actors[1].role == 12 &&
      v.actors[1].params[0] == 0.0f && e.kind == 23) {
    const float fade = std::max(255.0f - 15.0f * age, 0.0f);
    const float behind = 255.0f * (1.0f - DecorOpacity(v.state, 39));
    blend.Set(kBlendAlpha, TruncAlpha(std::max(fade, behind)));
  }
  // A rectangle of half-width size and half-length len, rotated by the angle whose cosine is c,
  // drawn as a billboard at the bullet.
  const Vector3 corners[4] = {{size * c - len * sn, size * sn + len * c, 0.0f},
                              {size * c + len * sn, size * sn - len * c, 0.0f},
                              {-size * c + len * sn, -size * sn - len * c, 0.0f},
                              {-size * c - len * sn, -size * sn + len * c, 0.0f}};
  blend.Select();
  DrawQuadBillboard(b.position, corners, b.handle, 1);
  BlendOff();
}

void DrawGlowBullet(const RenderView& v, const DrawListEntry& e, const Actor& owner) {
  const float timer = v.actors[0].timer;
  // A non-finite timer gives phase 0; the clamp keeps the cast in range.
  const int phase = std::isfinite(timer) ? static_cast<int>(std::clamp(timer, -1.0e6f, 1.0e6f)) : 0;
  // The frame cycles through 0 to 8 as the player's timer advances, and the double modulo keeps it
  // non-negative: extra 3 with phase 5 gives 49998 % 9 = 3.
  const int frame = (((e.extra - phase) + 50000) % 9 + 9) % 9;
  SelectBlendMode(kBlendAdd, 255);
  Sprite(e.position, 2.4f * owner.groupRadius[e.kind], 0.0f, FrameImage(owner, e.kind, frame));
  BlendOff();
}

void DrawBullet(const RenderView& v, const DrawListEntry& e) {
  if (e.owner < 0 || e.owner >= kActorCount) return;
  const Actor& owner = v.actors[e.owner];
  const Bullet* b = BulletAt(owner, e.kind, e.index);
  if (b == nullptr) return;
  // These two motions draw unfogged; fog is set again per option after any group type.
  if (b->motion == MotionClearFlagAtAge || b->motion == MotionSlowThenLaunch) EnableFog(0);
  switch (owner.groupType[e.kind]) {
    case kGroupImages:
      DrawImageBullet(v, e, owner, *b);
      break;
    case kGroupLongImages:
      DrawLongBullet(v, e, owner, *b);
      break;
    case kGroupImageBeams:
      DrawGlowBullet(v, e, owner);
      break;
    case kGroupModelBeams:
    case kGroupModels:
      RenderModel(b->handle);  // the defeat flashes' fade and growth are set by DefeatFlashesFollowAge
      break;
    default:
      break;
  }
  FogPerOption(v.state, v.liveConfig);
}

}  // namespace

const char* ModelDrawFailedText() { return QV_CP932("エラー:モデル表示に失敗"); }

void RenderModelOrLog(KitHandle model) {
  if (RenderModel(model) == -1) PrintToScreenLog("%s", ModelDrawFailedText());
}

void DrawDrawListEntry(const RenderView& v, const DrawListEntry& e) {
  const GameState& s = v.state;
  // With play mode 0 or above and hit effects off, player groups 7 to 9 are skipped.
  if (s.playMode >= 0 && !HitEffectsOn(s, v.liveConfig) && e.owner == 0 && e.kind >= 7 && e.kind <= 9) return;
  // The owner is tested first, so a wall-sprite entry never reaches the kind checks; kinds
  // matching no branch draw nothing.
  if (e.owner == kDrawOwnerWallSprite) {
    DrawDecorPoint(v, e);
  } else if (e.kind == kDrawKindEffectSprite) {
    DrawEffectSprite(v, e);
  } else if (e.kind == kDrawKindActor) {
    DrawActor(v, e);
  } else if (e.kind >= 0 && e.kind < kGroupCount) {
    DrawBullet(v, e);
  }
}

void DefeatFlashesFollowAge(const DrawList& list, const Actor* actors) {
  const Actor& player = actors[0];
  const int type = player.groupType[kDefeatFlashGroup];
  // Only model group types have a model handle to fade and scale.
  if (type != kGroupModelBeams && type != kGroupModels) return;
  const int count = std::clamp(list.count, 0, kDrawListCapacity);
  for (int i = 0; i < count; ++i) {
    const DrawListEntry& e = list.entries[i];
    if (e.owner != 0 || e.kind != kDefeatFlashGroup) continue;
    const Bullet* b = BulletAt(player, e.kind, e.index);
    if (b == nullptr) continue;
    // Age 5 of 20 gives opacity 0.75 and scale 2.5.
    SetModelOpacity(b->handle, (b->lifeLimit - b->age) / b->lifeLimit);
    const float k = 0.5f * b->age;
    ScaleModel(b->handle, Vector3{k, k, k});
  }
}

namespace {

// Asks the processor to start loading the bytes [p, p + size) into the
// cache; reads nothing and never faults, so any address is fine.
void PrefetchBytes(const void* p, int size) {
  const char* bytes = static_cast<const char*>(p);
  // A hint only: one prefetch per 64-byte step, plus the last byte so a range ending partway into
  // a step is covered.
  for (int offset = 0; offset < size; offset += 64) __builtin_prefetch(bytes + offset);
  __builtin_prefetch(bytes + size - 1);
}

}  // namespace

void DrawDrawList(const RenderView& v, const DrawList& list) {
  const int count = std::clamp(list.count, 0, kDrawListCapacity);
  // In drawing order the entries, and the records they name, lie scattered
  // over memory, and drawing waits on each one in turn. Loading them a few
  // entries ahead overlaps those waits with the drawing of the entries
  // before: the entries sixteen ahead, the records (for a bullet, its
  // fields up to the motion) eight ahead, once their entry has arrived.
  constexpr int kEntriesAhead = 16;
  constexpr int kRecordsAhead = 8;
  // A bullet record is loaded only up to the end of its motion field, the fields drawing reads
  // first.
  constexpr int kRecordBytes = static_cast<int>(offsetof(Bullet, motion) + sizeof(BulletMotion));
  for (int i = 0; i < kEntriesAhead && i < count; ++i) {
    // An order value not below count is skipped, both here and when drawing.
    if (list.order[i] < count) PrefetchBytes(&list.entries[list.order[i]], sizeof(DrawListEntry));
  }
  for (int i = 0; i < count; ++i) {
    if (i + kEntriesAhead < count && list.order[i + kEntriesAhead] < count) {
      PrefetchBytes(&list.entries[list.order[i + kEntriesAhead]], sizeof(DrawListEntry));
    }
    if (i + kRecordsAhead < count && list.order[i + kRecordsAhead] < count) {
      // Prefetches through the entry's record pointer, whatever record the entry names.
      PrefetchBytes(list.entries[list.order[i + kRecordsAhead]].record, kRecordBytes);
    }
    const int at = list.order[i];
    if (at < count) DrawDrawListEntry(v, list.entries[at]);
  }
}
