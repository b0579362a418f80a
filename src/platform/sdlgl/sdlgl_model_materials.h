// Toon and sphere-map shading of model materials: the piece of the model
// fragment program that does it, the kit's built-in toon ramp, and the
// per-mesh choice of pictures and modes (made once, when a model is
// uploaded).
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "kitformats/model_base.h"
#include "platform/sdlgl/gl_objects.h"

// Texture units of the toon ramp and the sphere map (0 is the colour
// texture, 1 the instance buffer).
inline constexpr int kToonUnit = 2;
inline constexpr int kSphereUnit = 3;

// GLSL for the model fragment program: its uniforms and
//   vec3 ShadeToonBase(...)  and  vec3 ApplySphereAndToon(...)
// (see the source for what each takes).
extern const char* const kMaterialShadingGlsl;

// The built-in toon ramp as RGBA8 rows, top row first, one texel wide:
// white over the upper half (surfaces turned toward the light), then
// stepping evenly down to a light grey (204) at the bottom row (surfaces
// turned away).
inline constexpr int kBuiltInRampRows = 32;
inline constexpr uint8_t kBuiltInRampGrey = 204;
std::vector<uint8_t> BuiltInToonRamp();

// How one mesh is shaded: the material's shading with its pictures checked
// against what was uploaded (a toon picture that is not there shades by the
// built-in ramp, a sphere map that is not there is left out).
struct GpuShading {
  int toonMode = 0;      // 0 plain lighting, 1 a toon ramp
  int toonTexture = -1;  // kTexture: a model texture index; -1 the ramp below
  ToonRamp ramp = ToonRamp::kNone;
  int sphereMode = 0;      // 0 none, 1 multiply, 2 add
  int sphereTexture = -1;  // a model texture index
};
GpuShading ChooseGpuShading(const MaterialShading& shading, const std::vector<GlTexture>& textures);

// The model textures a material's shading names (to upload with the model).
void ShadingTextures(const MaterialShading& shading, int textureCount, std::vector<int>* out);

// Shared GL objects: the ramp and white pictures and the two samplers.
struct ShadingResources {
  GlTexture ramp;
  GlTexture white;
  GlSampler toonSampler;    // clamped, no mipmaps: a ramp row is read exactly
  GlSampler sphereSampler;  // clamped
  GLint toonMode = -1;
  GLint sphereMode = -1;
};
bool StartShadingResources(GLuint program, ShadingResources* out);
void StopShadingResources(ShadingResources* r);

// Binds the mesh's toon picture and sphere map and sets its modes (the
// model program in use; leaves texture unit 0 active).
void BindMeshShading(const ShadingResources& r, const GpuShading& shading, const std::vector<GlTexture>& textures);
// Binds the samplers of the two units (once per batch).
void BindShadingSamplers(const ShadingResources& r);
