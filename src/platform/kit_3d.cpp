#include "platform/kit_3d.h"

#include <cmath>

#include "platform/kit_math.h"

namespace {
View3DState& State3D() {
  static View3DState state;
  return state;
}
constexpr float kScreenHalfWidth = 400.0f;
constexpr float kScreenHalfHeight = 300.0f;
}  // namespace

const View3DState& Current3DState() { return State3D(); }

void ResetCameraAndProjection() {
  View3DState& s = State3D();
  const View3DState defaults;
  s.nearClip = defaults.nearClip;
  s.farClip = defaults.farClip;
  s.fovRadians = defaults.fovRadians;
  s.centreX = defaults.centreX;
  s.centreY = defaults.centreY;
  s.eye = defaults.eye;
  s.target = defaults.target;
  s.up = defaults.up;
}

void SetDepthTest3D(int on) { State3D().depthTest = on != 0; }
void SetDepthWrite3D(int on) { State3D().depthWrite = on != 0; }
void SetFaceCulling(int mode) { State3D().culling = mode; }
void SetClipPlanes(float nearDistance, float farDistance) {
  State3D().nearClip = nearDistance;
  State3D().farClip = farDistance;
}
void SetPerspective(float fovRadians) { State3D().fovRadians = fovRadians; }
void SetViewCentre(float x, float y) {
  State3D().centreX = x;
  State3D().centreY = y;
}
void AimCamera(Vector3 eye, Vector3 target, Vector3 up) {
  State3D().eye = eye;
  State3D().target = target;
  State3D().up = up;
}

void EnableDefaultLight(int on) { State3D().lightOn = on != 0; }
void AimDefaultLight(Vector3 direction) { State3D().lightDirection = direction; }
void SetLightAmbient(ColorF ambient) { State3D().lightAmbient = ambient; }
void DeleteExtraLights() {}

void EnableFog(int on) { State3D().fogOn = on != 0; }
void SetFogRgb(int r, int g, int b) { State3D().fogColour = ColorF{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
void SetFogRange(float start, float end) {
  State3D().fogStart = start;
  State3D().fogEnd = end;
}

// The primitives are drawn by the backend; without one they draw nothing.
void DrawSegment3D(Vector3, Vector3, int) {}
void DrawCameraSprite(Vector3, float, float, float, float, KitHandle, int, int) {}
void DrawQuadBillboard(Vector3, const Vector3[4], KitHandle, int) {}

Vector3 WorldToScreen(Vector3 world) {
  const View3DState& s = State3D();
  // Left-handed view: z along the line of sight, x to the right, y up.
  const Vector3 zAxis = Normalize3(s.target - s.eye);
  const Vector3 xAxis = Normalize3(Cross3(s.up, zAxis));
  const Vector3 yAxis = Cross3(zAxis, xAxis);
  const Vector3 rel = world - s.eye;
  const float vx = Dot3(rel, xAxis);
  const float vy = Dot3(rel, yAxis);
  const float vz = Dot3(rel, zAxis);
  const float yScale = 1.0f / std::tan(s.fovRadians * 0.5f);
  const float xScale = yScale * (kScreenHalfHeight / kScreenHalfWidth);
  if (vz == 0.0f) return Vector3{s.centreX, s.centreY, 0.0f};
  const float depth = (s.farClip / (s.farClip - s.nearClip)) * (vz - s.nearClip) / vz;
  return Vector3{s.centreX + vx * xScale / vz * kScreenHalfWidth, s.centreY - vy * yScale / vz * kScreenHalfHeight,
                 depth};
}
