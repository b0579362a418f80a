/*
 * Collects textured quads into a CPU-side vertex list and draws them with one glDrawElements per
 * flush. StartSpriteBatch must run first with a current GL context: it links fragment programs for
 * 1, 2, 4 and 8 texture units, creates the two samplers and fills a fixed index buffer of two
 * triangles per quad. AddSpriteQuad gives each texture a unit slot and appends four vertices.
 * FlushSprites uploads them, lets ApplyState pick the smallest program covering the units in use
 * and set blending, depth and samplers from the current SpriteBatchState, then empties the queue
 * and the unit slots. All of these share the single BatchState returned by Batch().
 */
#include "platform/sdlgl/sdlgl_sprite_batch.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kit_system.h"
#include "platform/sdlgl/gl_objects.h"
#include "platform/sdlgl/sdlgl_driver_clock.h"

namespace {

// One corner as uploaded: the shader reads unit and textureAlpha together as attribute 3, a uvec2
// of two adjacent unsigned bytes, and the padding rounds the size to 28 (12 + 8 + 4 + 1 + 1 + 2),
// the stride given to every attribute pointer.
struct BatchVertex {
  float x, y, z;
  float u, v;
  uint8_t colour[4];
  uint8_t unit;
  uint8_t textureAlpha;
  uint8_t padding[2];
};
static_assert(sizeof(BatchVertex) == 28);

// GL blending of each kit blend mode: colour and alpha factors and
// equations, and whether the shader turns the texel into a multiplier.
struct BlendSetting {
  int mode;
  GLenum srcRgb, dstRgb, srcAlpha, dstAlpha;
  GLenum equationRgb, equationAlpha;
  bool multiply;
};

// Looked up by mode, not by index. Modes 0 and 1 blend alike; mode 11 multiplies the target colour
// by the fragment colour (GL_DST_COLOR, GL_ZERO) and leaves target alpha as it was (GL_ZERO,
// GL_ONE).
constexpr BlendSetting kBlendSettings[] = {
    {0, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD, GL_FUNC_ADD, false},
    {1, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD, GL_FUNC_ADD, false},
    {2, GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE, GL_FUNC_ADD, GL_FUNC_ADD, false},
    {3, GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE, GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD, false},
    {11, GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE, GL_FUNC_ADD, GL_FUNC_ADD, true},
};

// Linear search of the table; any mode not listed gets mode 0's alpha blending.
const BlendSetting& BlendFor(int mode) {
  for (const BlendSetting& b : kBlendSettings) {
    if (b.mode == mode) return b;
  }
  return kBlendSettings[0];
}

// Position goes through uTransform; the unit index is passed flat so it is not interpolated
// between corners, and the 0/1 textureAlpha byte becomes a float for the fragment mix.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColour;
layout(location = 3) in uvec2 aTexture;
uniform mat4 uTransform;
out vec2 vTexCoord;
out vec4 vColour;
flat out uint vUnit;
out float vTextureAlpha;
void main() {
  gl_Position = uTransform * vec4(aPosition, 1.0);
  vTexCoord = aTexCoord;
  vColour = aColour;
  vUnit = aTexture.x;
  vTextureAlpha = float(aTexture.y);
}
)";

// The fragment program for batches of up to `units` textures. The unit is
// chosen with constant indexes, as GLSL 3.30 requires; programs for fewer
// units branch less (which software renderers feel).
std::string FragmentShader(int units) {
  // Example for units = 4: cases 0u, 1u and 2u, then a default on sampler 3, so any unit of 3 or
  // more reads the last sampler; for units = 1 the loop adds nothing and only the default remains.
  std::string cases;
  for (int i = 0; i + 1 < units; ++i) {
    cases += "    case " + std::to_string(i) + "u: return texture(uTextures[" + std::to_string(i) + "], vTexCoord);\n";
  }
  cases += "    default: return texture(uTextures[" + std::to_string(units - 1) + "], vTexCoord);\n";
  // With textureAlpha 0 the texel alpha is ignored (mix gives 1.0); in multiply mode the tinted
  // colour is faded toward white by the alpha and written opaque, so a low alpha leaves the target
  // nearly unchanged under mode 11's blending.
  return R"(#version 330 core
uniform sampler2D uTextures[)" +
         std::to_string(units) + R"(];
uniform bool uMultiply;
in vec2 vTexCoord;
in vec4 vColour;
flat in uint vUnit;
in float vTextureAlpha;
out vec4 fragColour;
vec4 Texel() {
  switch (vUnit) {
)" + cases +
         R"(  }
}
void main() {
  vec4 t = Texel();
  float a = mix(1.0, t.a, vTextureAlpha) * vColour.a;
  vec3 c = t.rgb * vColour.rgb;
  fragColour = uMultiply ? vec4(mix(vec3(1.0), c, a), 1.0) : vec4(c, a);
}
)";
}

// Programs for 1, 2, 4 and 8 texture units.
constexpr int kProgramUnits[] = {1, 2, 4, 8};
constexpr int kProgramCount = 4;
// The largest program must cover every slot UnitFor can hand out, or a full set of textures would
// have no program.
static_assert(kProgramUnits[kProgramCount - 1] == kSpriteTextureUnits);

struct SpriteProgram {
  GlProgram program;
  GLint transformLocation = -1;
  GLint multiplyLocation = -1;
};

// The one shared batcher: queued holds four vertices per quad in order, and
// textures[0..textureCount) lists the GL names given units for the quads queued now; FlushSprites
// empties both together.
struct BatchState {
  SpriteProgram programs[kProgramCount];
  GlVertexArray vertexArray;
  GlBuffer vertices;
  GlBuffer indices;
  GlSampler samplers[2];
  SpriteBatchState state;
  std::vector<BatchVertex> queued;
  GLuint textures[kSpriteTextureUnits] = {};
  int textureCount = 0;
  uint64_t drawCalls = 0;
  void (*flushHook)() = nullptr;
};

BatchState& Batch() {
  static BatchState batch;
  return batch;
}

// On a compile error the log goes through KitLog and an empty shader is returned, which
// LinkProgram tests before linking.
GlShader CompileShader(GLenum type, const char* source) {
  GlShader shader(glCreateShader(type));
  glShaderSource(shader.get(), 1, &source, nullptr);
  glCompileShader(shader.get());
  GLint ok = 0;
  glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader.get(), sizeof log, nullptr, log);
    KitLog("sprite shader did not compile: %s", log);
    return GlShader();
  }
  return shader;
}

GlProgram LinkProgram(int units) {
  // Both shaders are compiled before either is tested, so an error in each one is logged.
  GlShader vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader);
  const std::string fragmentSource = FragmentShader(units);
  GlShader fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource.c_str());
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
    KitLog("sprite shader did not link: %s", log);
    return GlProgram();
  }
  return program;
}

// Returns the slot of texture, giving it the next free slot on first sight; -1 only when all
// kSpriteTextureUnits slots hold other textures, which AddSpriteQuad answers by flushing.
int UnitFor(GLuint texture) {
  BatchState& b = Batch();
  for (int i = 0; i < b.textureCount; ++i) {
    if (b.textures[i] == texture) return i;
  }
  if (b.textureCount == kSpriteTextureUnits) return -1;
  b.textures[b.textureCount] = texture;
  return b.textureCount++;
}

void ApplyState() {
  BatchState& b = Batch();
  const SpriteBatchState& s = b.state;
  const BlendSetting& blend = BlendFor(s.blendMode);
  int chosen = 0;
  while (kProgramUnits[chosen] < b.textureCount) ++chosen;
  const SpriteProgram& program = b.programs[chosen];
  glUseProgram(program.program.get());
  glUniformMatrix4fv(program.transformLocation, 1, GL_FALSE, s.transform);
  glUniform1i(program.multiplyLocation, blend.multiply ? 1 : 0);
  // Every piece of GL state the draw depends on is set on each flush rather than assumed from the
  // previous one, so drawing done between flushes does not change how the batch renders.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(blend.srcRgb, blend.dstRgb, blend.srcAlpha, blend.dstAlpha);
  glBlendEquationSeparate(blend.equationRgb, blend.equationAlpha);
  if (s.depthTest) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  // filter 1 selects the linear sampler; any other value gets nearest.
  const GLuint sampler = b.samplers[s.filter == 1 ? 1 : 0].get();
  for (int i = 0; i < b.textureCount; ++i) {
    glActiveTexture(GL_TEXTURE0 + i);
    glBindTexture(GL_TEXTURE_2D, b.textures[i]);
    glBindSampler(i, sampler);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(b.vertexArray.get());
}

}  // namespace

// Returns false as soon as one program fails to link; programs linked before it stay until
// StopSpriteBatch.
bool StartSpriteBatch() {
  BatchState& b = Batch();
  for (int p = 0; p < kProgramCount; ++p) {
    SpriteProgram& program = b.programs[p];
    program.program = LinkProgram(kProgramUnits[p]);
    if (!program.program) return false;
    program.transformLocation = glGetUniformLocation(program.program.get(), "uTransform");
    program.multiplyLocation = glGetUniformLocation(program.program.get(), "uMultiply");
    // Sampler uniform i is pointed at texture unit i once here; the value stays with the program,
    // so ApplyState only binds textures and samplers to units.
    glUseProgram(program.program.get());
    for (int i = 0; i < kProgramUnits[p]; ++i) {
      const std::string name = "uTextures[" + std::to_string(i) + "]";
      glUniform1i(glGetUniformLocation(program.program.get(), name.c_str()), i);
    }
  }
  for (int i = 0; i < 2; ++i) {
    b.samplers[i] = MakeGlSampler();
    const GLint filter = i == 1 ? GL_LINEAR : GL_NEAREST;
    glSamplerParameteri(b.samplers[i].get(), GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(b.samplers[i].get(), GL_TEXTURE_MAG_FILTER, filter);
    glSamplerParameteri(b.samplers[i].get(), GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(b.samplers[i].get(), GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  b.vertexArray = MakeGlVertexArray();
  b.vertices = MakeGlBuffer();
  b.indices = MakeGlBuffer();
  glBindVertexArray(b.vertexArray.get());
  glBindBuffer(GL_ARRAY_BUFFER, b.vertices.get());
  // Quad q uses vertices 4q..4q+3 as triangles (4q, 4q+1, 4q+2) and (4q, 4q+2, 4q+3); for q = 2
  // that is 8, 9, 10 and 8, 10, 11. The buffer never changes, and a flush draws only its first
  // indexCount entries.
  std::vector<GLuint> indices(static_cast<size_t>(kSpriteBatchQuads) * 6);
  for (GLuint q = 0; q < kSpriteBatchQuads; ++q) {
    const GLuint quad[6] = {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3};
    std::memcpy(&indices[q * 6], quad, sizeof quad);
  }
  // Bound while the vertex array is bound, so the index buffer becomes part of it and ApplyState
  // needs only glBindVertexArray.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices.get());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = sizeof(BatchVertex);
  glEnableVertexAttribArray(0);
  // Each attribute records the vertices buffer bound above; colour bytes are normalised to 0..1,
  // while attribute 3 stays integer through glVertexAttribIPointer.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(BatchVertex, colour)));
  glEnableVertexAttribArray(3);
  glVertexAttribIPointer(3, 2, GL_UNSIGNED_BYTE, stride, reinterpret_cast<void*>(offsetof(BatchVertex, unit)));
  glBindVertexArray(0);
  b.queued.clear();
  // With the full batch reserved, push_back does not reallocate before AddSpriteQuad's size check
  // forces a flush.
  b.queued.reserve(static_cast<size_t>(kSpriteBatchQuads) * 4);
  b.textureCount = 0;
  b.state = SpriteBatchState{};
  // An 800 x 600 pixel space until a caller sets another state.
  PixelTransform(800, 600, b.state.transform);
  return true;
}

// Drops queued quads without drawing them and releases the GL objects; flushHook and drawCalls are
// kept.
void StopSpriteBatch() {
  BatchState& b = Batch();
  b.queued.clear();
  b.textureCount = 0;
  for (SpriteProgram& program : b.programs) program = SpriteProgram{};
  b.vertexArray.reset();
  b.vertices.reset();
  b.indices.reset();
  for (GlSampler& s : b.samplers) s.reset();
}

void SetSpriteBatchState(const SpriteBatchState& state) {
  BatchState& b = Batch();
  // Whole-struct comparison, transform included; queued quads are drawn under the old state before
  // the new one is stored.
  if (state == b.state) return;
  FlushSprites();
  b.state = state;
}

const SpriteBatchState& CurrentSpriteBatchState() { return Batch().state; }

void AddSpriteQuad(const SpriteQuad& quad, GLuint texture) {
  BatchState& b = Batch();
  // Silently ignored before StartSpriteBatch succeeds, or for texture 0.
  if (!b.programs[0].program || texture == 0) return;
  // The hook runs when a new batch begins, so drawing held elsewhere is sent before these quads.
  if (b.queued.empty() && b.flushHook) b.flushHook();
  // A full buffer (kSpriteBatchQuads quads, 65536 vertices) is drawn before more are added,
  // keeping every index inside the prebuilt index buffer.
  if (b.queued.size() >= static_cast<size_t>(kSpriteBatchQuads) * 4) FlushSprites();
  int unit = UnitFor(texture);
  // A ninth distinct texture: the flush empties the slots, and the retry then gets slot 0.
  if (unit < 0) {
    FlushSprites();
    unit = UnitFor(texture);
  }
  for (const SpriteVertex& c : quad.corners) {
    b.queued.push_back(BatchVertex{c.x,
                                   c.y,
                                   c.z,
                                   c.u,
                                   c.v,
                                   {c.colour[0], c.colour[1], c.colour[2], c.colour[3]},
                                   static_cast<uint8_t>(unit),
                                   static_cast<uint8_t>(quad.textureAlpha ? 1 : 0),
                                   {0, 0}});
  }
}

// Calls the hook even with nothing queued, and always frees the texture slots, so the next quad
// starts with all units free.
void FlushSprites() {
  BatchState& b = Batch();
  if (b.flushHook) b.flushHook();
  if (b.queued.empty()) {
    b.textureCount = 0;
    return;
  }
  DriverTimeSection driver;
  ApplyState();
  glBindBuffer(GL_ARRAY_BUFFER, b.vertices.get());
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(b.queued.size() * sizeof(BatchVertex));
  // A fresh store of just the bytes queued: the driver may keep drawing
  // from the old one, and a flush of a few quads uploads only those.
  glBufferData(GL_ARRAY_BUFFER, bytes, b.queued.data(), GL_STREAM_DRAW);
  // Four vertices become six indices: 3 quads queued give 12 vertices and 18 indices.
  const GLsizei indexCount = static_cast<GLsizei>(b.queued.size() / 4 * 6);
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
  ++b.drawCalls;
  // Unbinding the vertex array keeps later GL calls from changing the batch's attribute and index
  // setup.
  glBindVertexArray(0);
  b.queued.clear();
  b.textureCount = 0;
}

uint64_t SpriteDrawCalls() { return Batch().drawCalls; }

void SetSpriteFlushHook(void (*hook)()) { Batch().flushHook = hook; }

// Uses the same table as ApplyState, so unknown modes here also fall back to mode 0.
bool ApplyKitBlendMode(int mode) {
  const BlendSetting& blend = BlendFor(mode);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(blend.srcRgb, blend.dstRgb, blend.srcAlpha, blend.dstAlpha);
  glBlendEquationSeparate(blend.equationRgb, blend.equationAlpha);
  return blend.multiply;
}

// Example for 800 x 600: pixel (400, 150) gives clip x = 400 * 2/800 - 1 = 0 and y = 150 * 2/600 -
// 1 = -0.5; z passes through unchanged.
void PixelTransform(int width, int height, float out[16]) {
  // x: 0..width -> -1..1; y: 0..height -> -1..1, so the top row of the
  // picture is the first row of the target's storage.
  std::memset(out, 0, sizeof(float) * 16);
  out[0] = 2.0f / static_cast<float>(width);
  out[5] = 2.0f / static_cast<float>(height);
  out[10] = 1.0f;
  out[12] = -1.0f;
  out[13] = -1.0f;
  out[15] = 1.0f;
}
