#include "platform/sdlgl/sdlgl_3d.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kit_math.h"
#include "platform/kit_system.h"
#include "platform/sdlgl/sdlgl_3d_internal.h"
#include "platform/sdlgl/sdlgl_draw2d.h"
#include "platform/sdlgl/sdlgl_sprite_batch.h"

namespace {

// ---- Billboards and lines -------------------------------------------------

struct PrimVertex {
  float x, y, z;
  float u, v;
  uint8_t colour[4];
};
static_assert(sizeof(PrimVertex) == 24);

constexpr int kPrimQuads = 16384;

// What a batch of primitives shares; a change sends the batch.
struct PrimState {
  View3DState view;
  bool lines = false;
  GLuint texture = 0;
  bool textureAlpha = false;
  int blendMode = 0;
  int filter = 0;
  bool operator==(const PrimState&) const = default;
};

const char* const kPrimVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewClip;
uniform mat4 uView;
out vec2 vTexCoord;
out vec4 vColour;
out float vDepth;
void main() {
  gl_Position = uViewClip * vec4(aPosition, 1.0);
  vDepth = (uView * vec4(aPosition, 1.0)).z;
  vTexCoord = aTexCoord;
  vColour = aColour;
}
)";

const std::string kPrimFragmentShader = std::string(R"(#version 330 core
uniform sampler2D uTexture;
uniform bool uTextured;
uniform bool uTextureAlpha;
uniform bool uMultiply;
in vec2 vTexCoord;
in vec4 vColour;
in float vDepth;
out vec4 fragColour;
)") + kFogGlsl + R"(
void main() {
  vec4 t = uTextured ? texture(uTexture, vTexCoord) : vec4(1.0);
  float a = (uTextureAlpha ? t.a : 1.0) * vColour.a;
  if (uTextureAlpha && t.a <= 0.0) discard;
  vec3 c = ApplyFog(t.rgb * vColour.rgb, vDepth);
  fragColour = uMultiply ? vec4(mix(vec3(1.0), c, a), 1.0) : vec4(c, a);
}
)";

struct PrimBatch {
  GlProgram program;
  SceneUniforms scene;
  GLint textured = -1;
  GLint textureAlpha = -1;
  GLint multiply = -1;
  GlVertexArray vertexArray;
  GlBuffer vertices;
  GlBuffer indices;
  GlSampler samplers[2];
  PrimState state;
  std::vector<PrimVertex> queued;
};

struct State3DDevice {
  bool started = false;
  PrimBatch prims;
  bool takingSprites = false;  // a queue is sending the 2D sprites first
  uint64_t drawCalls = 0;
};

State3DDevice& Device() {
  static State3DDevice device;
  return device;
}

void FlushPrimitives() {
  PrimBatch& p = Device().prims;
  if (p.queued.empty()) return;
  const PrimState& s = p.state;
  glUseProgram(p.program.get());
  SetSceneUniforms(&p.scene, s.view);
  glUniform1i(p.textured, s.lines ? 0 : 1);
  glUniform1i(p.textureAlpha, s.textureAlpha ? 1 : 0);
  glUniform1i(p.multiply, ApplyKitBlendMode(s.blendMode) ? 1 : 0);
  // Billboards and lines are seen from both sides.
  ApplyRasterState(s.view.depthTest, s.view.depthWrite, 0, false);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, s.texture);
  glBindSampler(0, p.samplers[s.filter == 1 ? 1 : 0].get());
  glBindVertexArray(p.vertexArray.get());
  glBindBuffer(GL_ARRAY_BUFFER, p.vertices.get());
  // A fresh store of just the size needed: the driver may keep drawing from
  // the old one, and small batches (3D drawing interleaved with models)
  // stay cheap.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(p.queued.size() * sizeof(PrimVertex)), p.queued.data(),
               GL_STREAM_DRAW);
  if (s.lines) {
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(p.queued.size()));
  } else {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(p.queued.size() / 4 * 6), GL_UNSIGNED_INT, nullptr);
  }
  CountDrawCall();
  glBindVertexArray(0);
  p.queued.clear();
}

// The parts of a 3D state primitives use: lights and culling do not apply
// to them, so changing those keeps a batch going.
View3DState PrimitiveView(const View3DState& view) {
  View3DState v = view;
  const View3DState defaults;
  v.culling = 0;
  v.lightOn = defaults.lightOn;
  v.lightDirection = defaults.lightDirection;
  v.lightAmbient = defaults.lightAmbient;
  return v;
}

// Makes room in the primitive queue for `vertices` more of the given state.
void PreparePrimitives(const PrimState& state, size_t vertices) {
  PrimBatch& p = Device().prims;
  TakeQueue(Queue3D::kPrimitives);
  if (!(state == p.state) || p.queued.size() + vertices > static_cast<size_t>(kPrimQuads) * 4) {
    FlushPrimitives();
    p.state = state;
  }
}

void PushVertex(const Vertex3D& v, float u, float vv) {
  Device().prims.queued.push_back(PrimVertex{v.position.x,
                                             v.position.y,
                                             v.position.z,
                                             u,
                                             vv,
                                             {v.colour[0], v.colour[1], v.colour[2], v.colour[3]}});
}

// Sends every queued 3D draw (the 2D sprite batch calls this first).
void SpriteHook() {
  if (Device().takingSprites || !Device().started) return;
  FlushModels();
  FlushPrimitives();
}

bool StartPrimitives() {
  PrimBatch& p = Device().prims;
  p.program = BuildGlProgram(kPrimVertexShader, kPrimFragmentShader.c_str(), "3D primitive");
  if (!p.program) return false;
  p.scene = SceneUniforms{};
  LocateSceneUniforms(p.program.get(), &p.scene);
  p.textured = glGetUniformLocation(p.program.get(), "uTextured");
  p.textureAlpha = glGetUniformLocation(p.program.get(), "uTextureAlpha");
  p.multiply = glGetUniformLocation(p.program.get(), "uMultiply");
  glUseProgram(p.program.get());
  glUniform1i(glGetUniformLocation(p.program.get(), "uTexture"), 0);
  for (int i = 0; i < 2; ++i) {
    p.samplers[i] = MakeGlSampler();
    const GLint filter = i == 1 ? GL_LINEAR : GL_NEAREST;
    glSamplerParameteri(p.samplers[i].get(), GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(p.samplers[i].get(), GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(p.samplers[i].get(), GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(p.samplers[i].get(), GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  p.vertexArray = MakeGlVertexArray();
  p.vertices = MakeGlBuffer();
  p.indices = MakeGlBuffer();
  glBindVertexArray(p.vertexArray.get());
  glBindBuffer(GL_ARRAY_BUFFER, p.vertices.get());
  glBufferData(GL_ARRAY_BUFFER, sizeof(PrimVertex) * 4 * kPrimQuads, nullptr, GL_STREAM_DRAW);
  std::vector<GLuint> indices(static_cast<size_t>(kPrimQuads) * 6);
  for (GLuint q = 0; q < kPrimQuads; ++q) {
    const GLuint quad[6] = {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3};
    std::memcpy(&indices[q * 6], quad, sizeof quad);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, p.indices.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = sizeof(PrimVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PrimVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(PrimVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(PrimVertex, colour)));
  glBindVertexArray(0);
  p.queued.clear();
  p.queued.reserve(static_cast<size_t>(kPrimQuads) * 4);
  return true;
}

// ---- KitModelOps ----------------------------------------------------------

void DrawModel(const ModelDrawItem& item, const View3DState& view) {
  if (!Device().started) return;
  QueueModel(item, view);
}

void ForgetModel(const ModelBase* base) {
  if (!Device().started) return;
  ForgetGpuModel(base);
}

void DrawLines(const Vertex3D* vertices, int count, int blendMode, const View3DState& view) {
  if (!Device().started || !vertices || count < 2) return;
  PrimState state;
  state.view = PrimitiveView(view);
  state.lines = true;
  state.blendMode = blendMode;
  for (int i = 0; i + 1 < count; i += 2) {
    PreparePrimitives(state, 2);
    PushVertex(vertices[i], 0.0f, 0.0f);
    PushVertex(vertices[i + 1], 0.0f, 0.0f);
  }
}

void DrawQuads(const Vertex3D* corners, int quadCount, uint32_t surface, bool textureAlpha, int blendMode, int filter,
               const View3DState& view) {
  if (!Device().started || !corners || quadCount <= 0) return;
  const GLuint texture = SdlGlSurfaceTexture(surface);
  if (texture == 0) return;
  float u0 = 0.0f;
  float v0 = 0.0f;
  float u1 = 1.0f;
  float v1 = 1.0f;
  SdlGlSurfaceRect(surface, &u0, &v0, &u1, &v1);
  PrimState state;
  state.view = PrimitiveView(view);
  state.texture = texture;
  state.textureAlpha = textureAlpha;
  state.blendMode = blendMode;
  state.filter = filter;
  for (int q = 0; q < quadCount; ++q) {
    PreparePrimitives(state, 4);
    for (int k = 0; k < 4; ++k) {
      const Vertex3D& c = corners[q * 4 + k];
      PushVertex(c, u0 + c.u * (u1 - u0), v0 + c.v * (v1 - v0));
    }
  }
}

uint64_t DrawCallCount() { return Device().drawCalls; }

const KitModelOps kModelOps = {
    .drawModel = DrawModel,
    .forgetModel = ForgetModel,
    .drawLines = DrawLines,
    .drawQuads = DrawQuads,
    .drawCallCount = DrawCallCount,
};

}  // namespace

// ---- Shared pieces ----------------------------------------------------------

void MakeGlView(const View3DState& s, GlView* out) {
  const Matrix4 view = ViewMatrix3D(s);
  // Camera space to clip space (row vectors): x and y land on the kit's
  // screen pixels through the view centre, y running down the target's
  // storage; depth n..f lands on 0..1 of the depth range.
  const float yScale = 1.0f / std::tan(s.fovRadians * 0.5f);
  const float xScale = yScale * (kScreen3DHeight / kScreen3DWidth);
  const float n = s.nearClip;
  const float f = s.farClip;
  Matrix4 p{};
  p.m[0][0] = xScale;
  p.m[1][1] = -yScale;
  p.m[2][0] = s.centreX / (kScreen3DWidth * 0.5f) - 1.0f;
  p.m[2][1] = s.centreY / (kScreen3DHeight * 0.5f) - 1.0f;
  p.m[2][2] = 2.0f * f / (f - n) - 1.0f;
  p.m[2][3] = 1.0f;
  p.m[3][2] = -2.0f * f * n / (f - n);
  const Matrix4 viewClip = MultiplyMatrices(view, p);
  // A row-vector matrix stored row by row reads as its GL column-major
  // transpose, which is the same transform for column vectors.
  std::memcpy(out->viewClip, &viewClip.m[0][0], sizeof out->viewClip);
  std::memcpy(out->view, &view.m[0][0], sizeof out->view);
}

void ApplyRasterState(bool depthTest, bool depthWrite, int culling, bool invert) {
  if (depthTest) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
  glDisable(GL_SCISSOR_TEST);
  glFrontFace(GL_CCW);
  if (culling == 1 || culling == 2) {
    glEnable(GL_CULL_FACE);
    const bool back = (culling == 1) != invert;
    glCullFace(back ? GL_BACK : GL_FRONT);
  } else {
    glDisable(GL_CULL_FACE);
  }
}

void LocateSceneUniforms(GLuint program, SceneUniforms* out) {
  out->viewClip = glGetUniformLocation(program, "uViewClip");
  out->view = glGetUniformLocation(program, "uView");
  out->fogOn = glGetUniformLocation(program, "uFogOn");
  out->fogColour = glGetUniformLocation(program, "uFogColour");
  out->fogRange = glGetUniformLocation(program, "uFogRange");
}

void SetSceneUniforms(SceneUniforms* u, const View3DState& view) {
  if (u->sent && u->last == view) return;
  GlView gl;
  MakeGlView(view, &gl);
  glUniformMatrix4fv(u->viewClip, 1, GL_FALSE, gl.viewClip);
  glUniformMatrix4fv(u->view, 1, GL_FALSE, gl.view);
  glUniform1i(u->fogOn, view.fogOn ? 1 : 0);
  glUniform3f(u->fogColour, view.fogColour.r, view.fogColour.g, view.fogColour.b);
  glUniform2f(u->fogRange, view.fogStart, view.fogEnd);
  u->sent = true;
  u->last = view;
}

GlProgram BuildGlProgram(const char* vertexSource, const char* fragmentSource, const char* what) {
  auto compile = [what](GLenum type, const char* source) {
    GlShader shader(glCreateShader(type));
    glShaderSource(shader.get(), 1, &source, nullptr);
    glCompileShader(shader.get());
    GLint ok = 0;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
      char log[1024] = {};
      glGetShaderInfoLog(shader.get(), sizeof log, nullptr, log);
      KitLog("%s shader did not compile: %s", what, log);
      return GlShader();
    }
    return shader;
  };
  GlShader vertex = compile(GL_VERTEX_SHADER, vertexSource);
  GlShader fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
  if (!vertex || !fragment) return GlProgram();
  GlProgram program(glCreateProgram());
  glAttachShader(program.get(), vertex.get());
  glAttachShader(program.get(), fragment.get());
  glLinkProgram(program.get());
  GLint ok = 0;
  glGetProgramiv(program.get(), GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program.get(), sizeof log, nullptr, log);
    KitLog("%s shader did not link: %s", what, log);
    return GlProgram();
  }
  return program;
}

void TakeQueue(Queue3D queue) {
  State3DDevice& d = Device();
  if (queue == Queue3D::kModels) {
    FlushPrimitives();
  } else {
    FlushModels();
  }
  d.takingSprites = true;
  FlushSprites();
  d.takingSprites = false;
}

void CountDrawCall() { ++Device().drawCalls; }

bool SdlGl3DStart() {
  State3DDevice& d = Device();
  if (!StartPrimitives() || !StartModelRenderer()) {
    SdlGl3DStop();
    return false;
  }
  d.started = true;
  SetSpriteFlushHook(SpriteHook);
  return true;
}

void SdlGl3DStop() {
  State3DDevice& d = Device();
  SetSpriteFlushHook(nullptr);
  d.started = false;
  StopModelRenderer();
  d.prims = PrimBatch{};
}

const KitModelOps& SdlGlModelOps() { return kModelOps; }
