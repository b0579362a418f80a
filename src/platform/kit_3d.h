// Kit 3D device state: depth, culling, camera, projection, lights and fog,
// and the immediate 3D primitives (lines and billboards). Coordinates are
// left-handed with row vectors, as the game's numbers assume.
#pragma once

#include "platform/kit_types.h"

void SetDepthTest3D(int on);
void SetDepthWrite3D(int on);
// 0 none, 1 and 2 cull by winding.
void SetFaceCulling(int mode);
void SetClipPlanes(float nearDistance, float farDistance);
// Vertical field of view in radians.
void SetPerspective(float fovRadians);
// Screen point (pixels) that the view axis passes through.
void SetViewCentre(float x, float y);
void AimCamera(Vector3 eye, Vector3 target, Vector3 up);

void EnableDefaultLight(int on);
void AimDefaultLight(Vector3 direction);
void SetLightAmbient(ColorF ambient);
void DeleteExtraLights();

void EnableFog(int on);
void SetFogRgb(int r, int g, int b);
void SetFogRange(float start, float end);

void DrawSegment3D(Vector3 a, Vector3 b, int packedColour);
// Camera-facing sprite: the image `size` units wide (its height keeps the
// image's aspect) with its point (centreX, centreY) (0..1 across and down
// the image) at position, turned clockwise on the screen by angle radians,
// mirrored left to right when turnOver is set. Drawn with the 2D blend mode,
// brightness and filter, the 3D depth state and the fog, unlit.
void DrawCameraSprite(Vector3 position, float centreX, float centreY, float size, float angle, KitHandle image,
                      int transparent, int turnOver);
// Four-corner billboard facing the camera: the image's top-left, top-right,
// bottom-right and bottom-left corners at position + x * (camera right) +
// y * (camera up) for each corner's (x, y); z is not used.
void DrawQuadBillboard(Vector3 position, const Vector3 corners[4], KitHandle image, int transparent);
// Screen position (pixels) and depth 0..1 of a world point under the current
// camera and projection.
Vector3 WorldToScreen(Vector3 world);

// The 3D state that drawing reads (kept by the kit for both backends).
struct View3DState {
  bool depthTest = false;
  bool depthWrite = false;
  int culling = 0;
  float nearClip = 2.0f;
  float farClip = 20000.0f;
  float fovRadians = 1.0471976f;
  float centreX = 400.0f;
  float centreY = 300.0f;
  Vector3 eye{0.0f, 0.0f, 0.0f};
  Vector3 target{0.0f, 0.0f, 1.0f};
  Vector3 up{0.0f, 1.0f, 0.0f};
  bool lightOn = true;
  Vector3 lightDirection{1.0f, -1.0f, 1.0f};
  ColorF lightAmbient{0.0f, 0.0f, 0.0f, 0.0f};
  bool fogOn = false;
  ColorF fogColour{1.0f, 1.0f, 1.0f, 1.0f};
  float fogStart = 0.0f;
  float fogEnd = 1000.0f;
};
// Every field equal (drawing batches compare states).
bool operator==(const View3DState& a, const View3DState& b);
const View3DState& Current3DState();
// The camera's axes (left-handed: x right, y up, z along the line of sight)
// and the matrix taking world points to camera space (row vectors).
void CameraAxes(const View3DState& view, Vector3* right, Vector3* up, Vector3* forward);
Matrix4 ViewMatrix3D(const View3DState& view);
// The screen the projection maps onto (the kit's 800 x 600 screen).
inline constexpr float kScreen3DWidth = 800.0f;
inline constexpr float kScreen3DHeight = 600.0f;
// Back to the camera and projection defaults (selecting a draw target does
// this).
void ResetCameraAndProjection();
