/*
 * Keeps the kit's one 3D state (camera, projection, depth, culling, light and fog) in a
 * function-local static that the setters write and that the draws and WorldToScreen read. The
 * primitives build Vertex3D corners from it and from the 2D draw state, then pass them to the
 * active backend's model table. They do nothing when the kit is not started or the needed entry is
 * null. Billboards share SendBillboard, which resolves the handle to a surface and lays the
 * corners on the camera plane.
 */
#include "platform/kit_3d.h"

#include <cmath>
#include <cstring>

#include "platform/kit_backend.h"
#include "platform/kit_call_log.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_draw_state.h"
#include "platform/kit_math.h"
#include "platform/kit_system.h"

namespace {
View3DState& State3D() {
  static View3DState state;
  return state;
}
constexpr float kScreenHalfWidth = kScreen3DWidth * 0.5f;
constexpr float kScreenHalfHeight = kScreen3DHeight * 0.5f;

// Null before the kit starts; every caller checks it, and the entry it needs, before drawing.
const KitModelOps* ModelOps() {
  if (!IsKitStarted()) return nullptr;
  const KitModelOps* ops = ActiveBackend().models;
  return ops;
}

// The colour bytes of 3D primitives: the given colour, and the blend
// parameter as alpha (255 with blending off).
void PrimitiveColour(int r, int g, int b, uint8_t out[4]) {
  const Draw2DState& d = Draw2D();
  out[0] = static_cast<uint8_t>(r);
  out[1] = static_cast<uint8_t>(g);
  out[2] = static_cast<uint8_t>(b);
  // With blending off the alpha is full; otherwise the blend parameter becomes the alpha byte,
  // keeping only its low byte if it lies outside 0..255.
  out[3] = static_cast<uint8_t>(d.blendMode == kBlendNone ? 255 : d.blendParam);
}

// Sends one billboard: corner offsets (x right, y up on the camera plane,
// image order top-left, top-right, bottom-right, bottom-left).
void SendBillboard(Vector3 position, const float xs[4], const float ys[4], const float us[4], KitHandle image,
                   int transparent) {
  const KitModelOps* ops = ModelOps();
  uint32_t surface = 0;
  if (!ops || !ops->drawQuads) return;
  // Image handles are tried before off-screen screens; a handle found in neither, or one with
  // surface 0, draws nothing.
  if (const ImageRecord* record = ImageStore().Get(image)) {
    surface = record->surface;
  } else if (const ScreenRecord* screen = ScreenStore().Get(image)) {
    surface = screen->surface;
  }
  if (surface == 0) return;
  const View3DState& s = State3D();
  // The camera's axes, worked out again only when the camera moved: a
  // crowded frame sends thousands of billboards from one camera.
  struct Axes {
    Vector3 eye, target, up;
    Vector3 right, upAxis, forward;
    bool known = false;
  };
  static Axes axes;
  // Compared byte by byte, so the cache is rebuilt whenever any bit of eye, target or up changes,
  // 0 against -0 included.
  auto same = [](const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  if (!axes.known || !same(axes.eye, s.eye) || !same(axes.target, s.target) || !same(axes.up, s.up)) {
    axes.eye = s.eye;
    axes.target = s.target;
    axes.up = s.up;
    CameraAxes(s, &axes.right, &axes.upAxis, &axes.forward);
    axes.known = true;
  }
  const Vector3 right = axes.right;
  const Vector3 up = axes.upAxis;
  uint8_t colour[4];
  SpriteColour(colour);
  // v runs down the image in the corner order top-left, top-right, bottom-right, bottom-left; only
  // u comes from the caller, which lets DrawCameraSprite mirror the image.
  static constexpr float kVs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  Vertex3D corners[4];
  for (int i = 0; i < 4; ++i) {
    corners[i].position = position + right * xs[i] + up * ys[i];
    corners[i].u = us[i];
    corners[i].v = kVs[i];
    for (int k = 0; k < 4; ++k) corners[i].colour[k] = colour[k];
  }
  const Draw2DState& d = Draw2D();
  // One quad per call, sent with the current 2D blend mode and filter and the full 3D state.
  ops->drawQuads(corners, 1, surface, transparent != 0, d.blendMode, d.textureFilter, s);
}
}  // namespace

const View3DState& Current3DState() { return State3D(); }

bool operator==(const View3DState& a, const View3DState& b) {
  auto same = [](ColorF x, ColorF y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; };
  return a.depthTest == b.depthTest && a.depthWrite == b.depthWrite && a.culling == b.culling &&
         a.nearClip == b.nearClip && a.farClip == b.farClip && a.fovRadians == b.fovRadians && a.centreX == b.centreX &&
         a.centreY == b.centreY && a.eye == b.eye && a.target == b.target && a.up == b.up && a.lightOn == b.lightOn &&
         a.lightDirection == b.lightDirection && same(a.lightAmbient, b.lightAmbient) && a.fogOn == b.fogOn &&
         same(a.fogColour, b.fogColour) && a.fogStart == b.fogStart && a.fogEnd == b.fogEnd;
}

void ResetCameraAndProjection() {
  View3DState& s = State3D();
  // Only the camera and projection fields are reset; depth, culling, light and fog keep their
  // values.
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
void SetFaceCulling(int mode) { State3D().culling = (mode == 1 || mode == 2) ? mode : 0; }
void SetClipPlanes(float nearDistance, float farDistance) {
  // A projection needs 0 < near < far; other values keep the planes as
  // they are.
  if (!(nearDistance > 0.0f) || !(farDistance > nearDistance)) return;
  State3D().nearClip = nearDistance;
  State3D().farClip = farDistance;
}
void SetPerspective(float fovRadians) {
  // The value must lie strictly between 0 and pi because WorldToScreen divides by tan(fov / 2);
  // the negated tests also reject NaN.
  if (!(fovRadians > 0.0f) || !(fovRadians < kPi)) return;
  State3D().fovRadians = fovRadians;
}
void SetViewCentre(float x, float y) {
  LogKitCall("SetViewCentre %.2f %.2f", x, y);
  State3D().centreX = x;
  State3D().centreY = y;
}
void AimCamera(Vector3 eye, Vector3 target, Vector3 up) {
  LogKitCall("AimCamera %.3f %.3f %.3f %.3f %.3f %.3f", eye.x, eye.y, eye.z, target.x, target.y, target.z);
  State3D().eye = eye;
  State3D().target = target;
  State3D().up = up;
}

void EnableDefaultLight(int on) { State3D().lightOn = on != 0; }
void AimDefaultLight(Vector3 direction) { State3D().lightDirection = direction; }
void SetLightAmbient(ColorF ambient) { State3D().lightAmbient = ambient; }
// Only the default light exists, so there are no others to delete.
void DeleteExtraLights() {}

void EnableFog(int on) {
  if (IsKitCallLogEnabled()) LogKitCall("EnableFog %d", on);
  State3D().fogOn = on != 0;
}
void SetFogRgb(int r, int g, int b) {
  // Each channel is clamped to 0..255 and scaled to 0..1, so 300 becomes 1.0 and -5 becomes 0.0;
  // alpha is always 1.
  auto channel = [](int v) { return static_cast<float>(v < 0 ? 0 : v > 255 ? 255 : v) / 255.0f; };
  State3D().fogColour = ColorF{channel(r), channel(g), channel(b), 1.0f};
}
void SetFogRange(float start, float end) {
  if (IsKitCallLogEnabled()) LogKitCall("SetFogRange %.1f %.1f", start, end);
  State3D().fogStart = start;
  State3D().fogEnd = end;
}

// right is up x forward; the camera's up is rebuilt as forward x right, so it is unit length and
// square to both even when the given up is tilted.
void CameraAxes(const View3DState& s, Vector3* right, Vector3* up, Vector3* forward) {
  *forward = Normalize3(s.target - s.eye);
  *right = Normalize3(Cross3(s.up, *forward));
  *up = Cross3(*forward, *right);
}

Matrix4 ViewMatrix3D(const View3DState& s) {
  Vector3 x;
  Vector3 y;
  Vector3 z;
  CameraAxes(s, &x, &y, &z);
  Matrix4 m = IdentityMatrix();
  const Vector3 axes[3] = {x, y, z};
  for (int c = 0; c < 3; ++c) {
    m.m[0][c] = axes[c].x;
    m.m[1][c] = axes[c].y;
    m.m[2][c] = axes[c].z;
    // Column c holds camera axis c and the bottom row holds its translation, so a row vector (p,
    // 1) maps to dot(p - eye, axis): with eye (0, 0, -10) and axis-aligned axes, the origin lands
    // at z 10.
    m.m[3][c] = -Dot3(s.eye, axes[c]);
  }
  return m;
}

void DrawSegment3D(Vector3 a, Vector3 b, int packedColour) {
  if (IsKitCallLogEnabled())
    LogKitCall("DrawSegment3D %.2f %.2f %.2f %.2f %.2f %.2f %06x", a.x, a.y, a.z, b.x, b.y, b.z,
               packedColour & 0xFFFFFF);
  const KitModelOps* ops = ModelOps();
  if (!ops || !ops->drawLines) return;
  Vertex3D v[2];
  v[0].position = a;
  v[1].position = b;
  for (Vertex3D& e : v) {
    e.u = 0.0f;
    e.v = 0.0f;
    PrimitiveColour((packedColour >> 16) & 255, (packedColour >> 8) & 255, packedColour & 255, e.colour);
  }
  ops->drawLines(v, 2, Draw2D().blendMode, State3D());
}

void DrawCameraSprite(Vector3 position, float centreX, float centreY, float size, float angle, KitHandle image,
                      int transparent, int turnOver) {
  if (IsKitCallLogEnabled())
    LogKitCall("DrawCameraSprite %d %.2f %.2f %.2f %.3f %.3f blend %d %d", image, position.x, position.y, position.z,
               size, angle, Draw2D().blendMode, Draw2D().blendParam);
  int w = 0;
  int h = 0;
  // A failed size lookup or a zero width draws nothing and keeps the division below from running.
  if (!DrawableSize(image, &w, &h) || w <= 0) return;
  // The image is size wide and keeps its aspect; its (centreX, centreY)
  // point sits at the position; the angle turns it clockwise on the screen.
  const float width = size;
  const float height = size * static_cast<float>(h) / static_cast<float>(w);
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const float us[4] = {0.0f, 1.0f, 1.0f, 0.0f};
  const float vs[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  float xs[4];
  float ys[4];
  float tu[4];
  for (int i = 0; i < 4; ++i) {
    const float dx = (us[i] - centreX) * width;
    const float dyDown = (vs[i] - centreY) * height;  // screen y runs down
    // The rotation works with y running down, so a positive angle turns clockwise on the screen; y
    // is then flipped to point up. Size 10 on a square image, centre (0.5, 0.5) and angle 0 put
    // the top-left corner at x -5, y 5.
    const float rx = dx * c - dyDown * s;
    const float ryDown = dx * s + dyDown * c;
    xs[i] = rx;
    ys[i] = -ryDown;
    tu[i] = turnOver ? 1.0f - us[i] : us[i];
  }
  SendBillboard(position, xs, ys, tu, image, transparent);
}

void DrawQuadBillboard(Vector3 position, const Vector3 corners[4], KitHandle image, int transparent) {
  if (corners && IsKitCallLogEnabled()) {
    LogKitCall("DrawQuadBillboard %d %.2f %.2f %.2f blend %d %d corners %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f", image,
               position.x, position.y, position.z, Draw2D().blendMode, Draw2D().blendParam, corners[0].x, corners[0].y,
               corners[1].x, corners[1].y, corners[2].x, corners[2].y, corners[3].x, corners[3].y);
  }
  if (!corners) return;
  const float xs[4] = {corners[0].x, corners[1].x, corners[2].x, corners[3].x};
  const float ys[4] = {corners[0].y, corners[1].y, corners[2].y, corners[3].y};
  const float us[4] = {0.0f, 1.0f, 1.0f, 0.0f};
  SendBillboard(position, xs, ys, us, image, transparent);
}

Vector3 WorldToScreen(Vector3 world) {
  const View3DState& s = State3D();
  const Vector3 v = TransformPoint(world, ViewMatrix3D(s));
  // yScale is cot(fov / 2) and xScale folds in the 600 / 800 aspect; the default fov of about pi/3
  // gives a yScale of about 1.732.
  const float yScale = 1.0f / std::tan(s.fovRadians * 0.5f);
  const float xScale = yScale * (kScreenHalfHeight / kScreenHalfWidth);
  // A point on the camera plane would divide by zero, so it goes to the view centre with depth 0.
  if (v.z == 0.0f) return Vector3{s.centreX, s.centreY, 0.0f};
  // Depth is 0 at the near plane and 1 at the far plane: with near 2 and far 20000, z 2 gives 0.
  const float depth = (s.farClip / (s.farClip - s.nearClip)) * (v.z - s.nearClip) / v.z;
  // Screen y is flipped because camera y points up: camera point (0, 1, 10) at the default fov
  // lands at y 300 - 1.732 / 10 x 300, about 248.
  return Vector3{s.centreX + v.x * xScale / v.z * kScreenHalfWidth, s.centreY - v.y * yScale / v.z * kScreenHalfHeight,
                 depth};
}
