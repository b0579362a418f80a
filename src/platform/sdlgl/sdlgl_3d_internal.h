// Pieces shared by the sdlgl 3D files: the kit's camera and projection
// turned into GL matrices, raster state, program building and the order of
// the drawing queues.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/kit_3d.h"
#include "platform/kit_backend.h"
#include "platform/sdlgl/gl_objects.h"

// GL matrices of a 3D state, column-major: world to clip space and world to
// camera space. The clip space maps the kit's screen pixel (x right, y down)
// onto the target's storage (top row first) and the kit's depth 0..1 onto
// the depth buffer, so a face that is clockwise on the screen (the kit's
// front face) is counter-clockwise in GL's window space.
struct GlView {
  float viewClip[16];
  float view[16];
};
void MakeGlView(const View3DState& view, GlView* out);

// Depth test and write, and culling by the kit's mode (0 none, 1 faces
// counter-clockwise on the screen, 2 clockwise ones); `invert` culls the
// opposite side (outlines).
void ApplyRasterState(bool depthTest, bool depthWrite, int culling, bool invert);

// Fog and light uniforms shared by the 3D programs.
// They keep the state last sent, since a program keeps its uniforms.
struct SceneUniforms {
  GLint viewClip = -1;
  GLint view = -1;
  GLint fogOn = -1;
  GLint fogColour = -1;
  GLint fogRange = -1;
  bool sent = false;
  View3DState last;
};
void LocateSceneUniforms(GLuint program, SceneUniforms* out);
// Sends the camera, projection and fog of `view` to the program in use
// unless it holds them already.
void SetSceneUniforms(SceneUniforms* u, const View3DState& view);

GlProgram BuildGlProgram(const char* vertexSource, const char* fragmentSource, const char* what);

// The queues: at most one holds drawing at a time. Before a queue takes
// drawing it calls this, which sends what the other queues (the 2D sprites
// among them) hold.
enum class Queue3D { kModels, kPrimitives };
void TakeQueue(Queue3D queue);
void CountDrawCall();

// Models (sdlgl_model_render.cpp).
bool StartModelRenderer();
void StopModelRenderer();
void QueueModel(const ModelDrawItem& item, const View3DState& view);
void FlushModels();
void ForgetGpuModel(const ModelBase* base);

// GLSL shared by the 3D fragment programs: linear fog on the camera depth.
inline constexpr const char* kFogGlsl = R"(
uniform bool uFogOn;
uniform vec3 uFogColour;
uniform vec2 uFogRange;
vec3 ApplyFog(vec3 colour, float depth) {
  if (!uFogOn) return colour;
  float span = uFogRange.y - uFogRange.x;
  float f = span > 0.0 ? clamp((uFogRange.y - depth) / span, 0.0, 1.0) : (depth < uFogRange.y ? 1.0 : 0.0);
  return mix(uFogColour, colour, f);
}
)";
