// Pieces shared by the sdlgl 3D files: the kit's camera and projection
// turned into GL matrices, raster state, program building and the order of
// the drawing queues.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/kit_3d.h"
#include "platform/kit_backend.h"
#include "platform/sdlgl/gl_objects.h"
#include "platform/sdlgl/sdlgl_draw_plan.h"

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

// Camera and fog-colour uniforms shared by the 3D programs. They keep the
// state last sent, since a program keeps its uniforms.
struct SceneUniforms {
  GLint viewClip = -1;
  GLint view = -1;
  GLint fogColour = -1;
  bool sent = false;
  View3DState last;
};
void LocateSceneUniforms(GLuint program, SceneUniforms* out);
// Sends the camera, projection and fog colour of `view` to the program in
// use unless it holds them already.
void SetSceneUniforms(SceneUniforms* u, const View3DState& view);

GlProgram BuildGlProgram(const char* vertexSource, const char* fragmentSource, const char* what);

// The same camera and projection (what a draw plan's depths are measured in).
bool SameCamera(const View3DState& a, const View3DState& b);

// ---- The draw plan ---------------------------------------------------------
// Queued 3D drawing of the current target (billboards, lines and models) is
// planned into batches (sdlgl_draw_plan.h) and sent when 2D drawing follows,
// the camera changes, or the pixels are needed.
inline constexpr int kPlanPrimitives = 0;
inline constexpr int kPlanModels = 1;

// Before a 3D draw is queued under `view`: sends the 2D sprites queued so
// far, and the plan when its camera differs. Answers the plan and the
// camera's matrices for footprints.
DrawPlan& Prepare3DDraw(const View3DState& view, const GlView** matrices);
// After a draw was queued (sends the plan at once in the strict order used
// by tests).
void Finish3DDraw();
// Sends every queued 3D draw in the plan's order.
void SendPlan();
void CountDrawCall();
// Whether the plan may hold `more` batches more.
bool PlanHasRoom(int more);

// Projects world points (the corners of a draw) into a footprint of the
// current target.
DrawFootprint ProjectFootprint(const GlView& view, const Vector3* points, int count, bool depthTested, bool opaque);

// A small model instance drawn as triangles among the billboards, so it
// keeps its place in their batches (sdlgl_3d.cpp). A mesh's triangles are
// three indexes each into the instance's vertices, which are in world
// space, the normal not normalised; material values as the model program
// computes them.
struct ModelTriangleCorner {
  Vector3 position;
  Vector3 normal;
  float u, v;
};
struct ModelTriangleMesh {
  const ModelTriangleCorner* vertices;  // shared by the instance's meshes
  const uint32_t* indices;              // each below the instance's vertex count
  int indexCount;
  GLuint texture;  // 0: untextured
  float diffuse[4];
  float ambient[4];   // the ambient term; alpha: the instance's opacity
  float emissive[4];  // the emissive term
};
// Whether `count` more triangles fit the queue now.
bool ModelTrianglesFit(int triangles);
void QueueModelTriangles(const ModelTriangleMesh* meshes, int meshCount, GLuint sampler, const View3DState& view,
                         bool depthTest, bool depthWrite, const DrawFootprint& footprint);

// Models (sdlgl_model_render.cpp).
bool StartModelRenderer();
void StopModelRenderer();
void QueueModel(const ModelDrawItem& item, const View3DState& view);
// Uploads the instances of every planned model batch; draws one batch.
void UploadModelBatches();
void DrawModelBatch(int index);
void ClearModelBatches();
void ForgetGpuModel(const ModelBase* base);

// GLSL shared by the 3D fragment programs: linear fog on the camera depth,
// with the fog's on flag, start and end given per draw (x, y, z).
inline constexpr const char* kFogGlsl = R"(
uniform vec3 uFogColour;
vec3 ApplyFog(vec3 colour, float depth, vec3 fog) {
  if (fog.x == 0.0) return colour;
  float span = fog.z - fog.y;
  float f = span > 0.0 ? clamp((fog.z - depth) / span, 0.0, 1.0) : (depth < fog.z ? 1.0 : 0.0);
  return mix(uFogColour, colour, f);
}
)";
