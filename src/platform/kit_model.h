// Kit models: a loaded model base shared by every instance cloned from it;
// per-instance placement, visibility, opacity, animation and collision.
// The kit keeps this state for both backends, so game logic that reads it
// back behaves the same without a GPU.
#pragma once

#include "platform/kit_types.h"

// 1: PMD models load without physics.
void SetMmdPhysicsMode(int mode);
// A model file (MV1, or PMD with its VMD motions) into a new instance; -1 on
// failure.
KitHandle ModelLoad(const char* path);
// A new instance sharing the model data of an existing one; -1 on failure.
KitHandle CloneModel(KitHandle model);
int DestroyModel(KitHandle model);
// Draws the instance with the current 3D state; 0, or -1 on failure.
int RenderModel(KitHandle model);
bool IsModelHandle(KitHandle model);

int PlaceModel(KitHandle model, Vector3 position);
Vector3 ModelPosition(KitHandle model);
int ScaleModel(KitHandle model, Vector3 scale);
Vector3 ModelScale(KitHandle model);
int RotateModelEuler(KitHandle model, Vector3 angles);
// Orients the model's Z axis along zAxis and its Y axis toward yAxis, then
// turns it about Z by twist radians.
int OrientModelByAxes(KitHandle model, Vector3 zAxis, Vector3 yAxis, float twist);
// The instance's world matrix (scale, rotation, translation).
Matrix4 ModelMatrix(KitHandle model);
int ShowModel(KitHandle model, int visible);
// Non-zero when the model is shown; 0 for an unknown handle.
int IsModelShown(KitHandle model);
// 0..1, clamped.
int SetModelOpacity(KitHandle model, float opacity);
float ModelOpacity(KitHandle model);
int SetModelEmissiveScale(KitHandle model, ColorF scale);
int SetModelAmbientScale(KitHandle model, ColorF scale);
// A model's own depth test and write (on by default); a model draws with
// the depth test (write) only while the 3D state's is on as well.
int SetModelDepthTest(KitHandle model, int on);
int SetModelDepthWrite(KitHandle model, int on);
// -1 for an unknown handle.
int ModelMaterialCount(KitHandle model);
// Toon outline width of a material in the model's own units (drawn where
// above 0; 0 by default, whatever the model file stores).
int SetOutlineWidth(KitHandle model, int material, float width);
int SetOutlineDotWidth(KitHandle model, int material, float width);
// The outline width of a material; -1 for an unknown handle or material.
float ModelOutlineWidth(KitHandle model, int material);
// Attaches the animation set numbered `animation` (at its time 0, weight
// 1); the attachment index, or -1 when the model has no such animation.
int AttachModelAnimation(KitHandle model, int animation);
int SetAnimationWeight(KitHandle model, int attachment, float weight);
// The weight of an attachment; -1 for an unknown handle or attachment.
float ModelAnimationWeight(KitHandle model, int attachment);
// The world matrix of a frame: posed by the attached animations, under the
// instance's placement; the identity for an unknown handle or frame.
Matrix4 ModelFrameMatrix(KitHandle model, int frame);

// Collision: an 8 x 8 x 8 grid over the model's polygons in their current
// placement and pose, as drawing places them (animations blended, IK
// solved, morphs applied before skinning). frame -1 means the whole model.
int BuildModelCollision(KitHandle model, int frame, int divX, int divY, int divZ);
int RefreshModelCollision(KitHandle model, int frame);
// The polygons touched by a sphere: a hit list handle and the hit count.
struct ModelHitResult {
  KitHandle hitList;
  int hitCount;
};
// Without a grid for the frame, the current placement is tested directly.
ModelHitResult SphereHitsModel(KitHandle model, int frame, Vector3 centre, float radius);
// One polygon of a hit list: its corners in world space, its frame, mesh and
// material.
struct ModelHitPolygon {
  Vector3 corners[3];
  int frame;
  int mesh;
  int material;
};
// 0, or -1 for an unknown list or an index outside it.
int HitListPolygon(KitHandle hitList, int index, ModelHitPolygon* out);
int FreeHitList(KitHandle hitList);
int FreeModelCollision(KitHandle model, int frame);
