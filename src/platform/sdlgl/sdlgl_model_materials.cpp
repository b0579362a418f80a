/*
 * Supplies GLSL sphere-map and toon-ramp functions for model fragment programs, plus the CPU side
 * that feeds them. ChooseGpuShading turns a material's shading into uniform modes and texture
 * indices, falling back to a built-in ramp when its toon texture is missing. StartShadingResources
 * uploads that ramp and a 1x1 white texture, makes two samplers and points the program's samplers
 * at their units. BindMeshShading then sets uniforms on the program in use, which must be the
 * program whose locations were read.
 */
#include "platform/sdlgl/sdlgl_model_materials.h"

// GLSL with no version line and no main, to be joined to a fragment shader's source.
const char* const kMaterialShadingGlsl = R"(
uniform sampler2D uToon;
uniform sampler2D uSphere;
uniform int uToonMode;    // 0 plain lighting, 1 a toon ramp
uniform int uSphereMode;  // 0 none, 1 multiply, 2 add
uniform mat4 uView;
// The light's share of the diffuse colour: with a toon ramp the colour is
// taken fully lit and the ramp does the shading; otherwise it fades with
// the light's angle.
float DiffuseShare(vec3 n, vec3 lightDirection) {
  return uToonMode != 0 ? 1.0 : max(dot(n, -lightDirection), 0.0);
}
// After the colour texture: the sphere map, read by the view-space normal
// (u = x * 0.5 + 0.5, v = 0.5 - y * 0.5: pictures sit top row first, so a
// normal pointing up reads the picture's top), multiplied (.sph) or added
// (.spa); then the toon ramp, read as MMD reads it: one coordinate from the
// angle between the normal and the direction toward the light, v = 0.5 -
// 0.5 (n . l), so a surface facing the light reads the top row, one edge-on
// to it the middle and one facing away the bottom row, always in the first
// column.
vec3 ApplySphereAndToon(vec3 c, vec3 n, bool lightOn, vec3 lightDirection) {
  if (uSphereMode != 0) {
    vec3 v = mat3(uView) * n;
    vec3 s = texture(uSphere, vec2(v.x * 0.5 + 0.5, 0.5 - v.y * 0.5)).rgb;
    c = uSphereMode == 1 ? c * s : min(c + s, vec3(1.0));
  }
  if (uToonMode != 0 && lightOn) {
    c *= texture(uToon, vec2(0.0, 0.5 - 0.5 * dot(n, -lightDirection))).rgb;
  }
  return c;
}
)";

namespace {

GlTexture UploadPicture(int width, int height, const uint8_t* rgba, bool mipmaps) {
  GlTexture texture = MakeGlTexture();
  glBindTexture(GL_TEXTURE_2D, texture.get());
  // Rows are read tightly packed, so widths that are not a multiple of four, such as the 1-texel
  // ramp, upload correctly.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

GlSampler ClampedSampler(GLint minFilter) {
  GLuint id = 0;
  glGenSamplers(1, &id);
  glSamplerParameteri(id, GL_TEXTURE_MIN_FILTER, minFilter);
  glSamplerParameteri(id, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamping keeps the ramp's column and the sphere map's edges from wrapping to the opposite side
  // under linear filtering.
  glSamplerParameteri(id, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(id, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return GlSampler(id);
}

bool Uploaded(int texture, const std::vector<GlTexture>& textures) {
  // An index counts as uploaded when it is in range and its slot holds a non-empty texture.
  return texture >= 0 && texture < static_cast<int>(textures.size()) && textures[static_cast<size_t>(texture)];
}

}  // namespace

std::vector<uint8_t> BuiltInToonRamp() {
  std::vector<uint8_t> rgba;
  constexpr int kHalf = kBuiltInRampRows / 2;
  for (int row = 0; row < kBuiltInRampRows; ++row) {
    // Rows 0..15 white; rows 16..31 step down evenly to the grey at row 31.
    const int below = row < kHalf ? 0 : row - kHalf + 1;
    // With 32 rows (kHalf 16), row 16 gives below 1 and 255 - (255 - grey) / 16, while row 31
    // gives below 16, exactly the grey.
    const int value = 255 - (255 - kBuiltInRampGrey) * below / kHalf;
    const uint8_t v = static_cast<uint8_t>(value);
    rgba.insert(rgba.end(), {v, v, v, 255});
  }
  return rgba;
}

GpuShading ChooseGpuShading(const MaterialShading& shading, const std::vector<GlTexture>& textures) {
  GpuShading out;
  out.ramp = shading.toon;
  if (shading.toon == ToonRamp::kTexture) {
    if (Uploaded(shading.toonTexture, textures)) {
      out.toonTexture = shading.toonTexture;
    } else {
      // A toon texture that is not uploaded falls back to the built-in ramp rather than to plain
      // lighting.
      out.ramp = ToonRamp::kBuiltIn;
    }
  }
  out.toonMode = out.ramp == ToonRamp::kNone ? 0 : 1;
  // A sphere map without an uploaded texture is dropped, and sphereMode stays as GpuShading starts
  // it.
  if (shading.sphere != SphereBlend::kNone && Uploaded(shading.sphereTexture, textures)) {
    out.sphereMode = shading.sphere == SphereBlend::kMultiply ? 1 : 2;
    out.sphereTexture = shading.sphereTexture;
  }
  return out;
}

void ShadingTextures(const MaterialShading& shading, int textureCount, std::vector<int>* out) {
  // The indices are only range-checked, not checked for upload, and the toon texture comes first.
  if (shading.toon == ToonRamp::kTexture && shading.toonTexture >= 0 && shading.toonTexture < textureCount) {
    out->push_back(shading.toonTexture);
  }
  if (shading.sphere != SphereBlend::kNone && shading.sphereTexture >= 0 && shading.sphereTexture < textureCount) {
    out->push_back(shading.sphereTexture);
  }
}

bool StartShadingResources(GLuint program, ShadingResources* out) {
  *out = ShadingResources{};
  const std::vector<uint8_t> ramp = BuiltInToonRamp();
  out->ramp = UploadPicture(1, kBuiltInRampRows, ramp.data(), false);
  const uint8_t white[4] = {255, 255, 255, 255};
  out->white = UploadPicture(1, 1, white, false);
  out->toonSampler = ClampedSampler(GL_LINEAR);
  out->sphereSampler = ClampedSampler(GL_LINEAR_MIPMAP_LINEAR);
  out->toonMode = glGetUniformLocation(program, "uToonMode");
  out->sphereMode = glGetUniformLocation(program, "uSphereMode");
  // Sampler uniforms are set once here, which needs the program in use; it stays in use after the
  // call returns.
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "uToon"), kToonUnit);
  glUniform1i(glGetUniformLocation(program, "uSphere"), kSphereUnit);
  // True only if both textures and both samplers were made; uniform locations are not checked.
  return out->ramp && out->white && out->toonSampler && out->sphereSampler;
}

void StopShadingResources(ShadingResources* r) { *r = ShadingResources{}; }

void BindShadingSamplers(const ShadingResources& r) {
  glBindSampler(kToonUnit, r.toonSampler.get());
  glBindSampler(kSphereUnit, r.sphereSampler.get());
}

void BindMeshShading(const ShadingResources& r, const GpuShading& shading, const std::vector<GlTexture>& textures) {
  glUniform1i(r.toonMode, shading.toonMode);
  glUniform1i(r.sphereMode, shading.sphereMode);
  GLuint toon = r.white.get();  // unread in plain lighting
  if (shading.ramp == ToonRamp::kBuiltIn) toon = r.ramp.get();
  // ChooseGpuShading keeps kTexture and a sphere mode only for uploaded textures, so these lookups
  // stay in range.
  if (shading.ramp == ToonRamp::kTexture) toon = textures[static_cast<size_t>(shading.toonTexture)].get();
  glActiveTexture(GL_TEXTURE0 + kToonUnit);
  glBindTexture(GL_TEXTURE_2D, toon);
  glActiveTexture(GL_TEXTURE0 + kSphereUnit);
  glBindTexture(GL_TEXTURE_2D,
                shading.sphereMode != 0 ? textures[static_cast<size_t>(shading.sphereTexture)].get() : r.white.get());
  // Unit 0 is made active again, so later texture binds do not land on the sphere unit.
  glActiveTexture(GL_TEXTURE0);
}
