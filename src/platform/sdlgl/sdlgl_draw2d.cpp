/*
 * Keeps every texture and off-screen screen in one vector whose slot index plus one is the surface
 * id, with the back buffer as a separate surface that is the default draw target. Small textures
 * are placed in shared atlas pages; larger ones and screens get their own GL texture, and screens
 * also get framebuffers. 2D quads go through the sprite batcher using `state2d`, and queued quads
 * are flushed before the target changes, is cleared, is read or is released. A multisampled screen
 * is marked as needing a resolve whenever it is drawn to, and is blitted into its texture when it
 * is sampled or read. SdlGlDrawStart must run after the GL context exists and SdlGlDrawStop before
 * it goes; a present blits the back buffer's view rectangle, letterboxed and flipped, into the
 * window.
 */
#include "platform/sdlgl/sdlgl_draw2d.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/kit_system.h"
#include "platform/sdlgl/gl_objects.h"
#include "platform/sdlgl/sdlgl_driver_clock.h"
#include "platform/sdlgl/sdlgl_image_atlas.h"
#include "platform/sdlgl/sdlgl_sprite_batch.h"

namespace {

// A texture, or an off-screen screen. A small texture lives in an atlas
// page (`place`); a larger one and a screen have a texture of their own, which
// is what others sample;
// `framebuffer` renders into that texture. A multisampled screen renders into
// `msaaFramebuffer` instead and is resolved into the texture before its
// pixels are read.
struct Surface {
  // False for a released slot: Find rejects it and AddSurface reuses it, so ids come back after a
  // release.
  bool live = false;
  int width = 0;
  int height = 0;
  // Either 0 or at least 2: BuildScreen stores a request of 1 as 0, so every `samples > 1` test
  // means multisampled.
  int samples = 0;
  // Set by BindTarget, SdlGlClearTarget and SdlGlCaptureTarget whenever the multisampled
  // framebuffer may have changed; cleared only by Resolve.
  bool needsResolve = false;
  // A page of 0 or more marks an atlas placement; UpdateTexture, SdlGlSurfaceTexture and
  // SdlGlSurfaceRect then use the page instead of `texture`.
  AtlasPlace place;
  GlTexture texture;
  // Set only for screens and the back buffer; UpdateTexture refuses any surface that has one.
  GlFramebuffer framebuffer;
  GlFramebuffer msaaFramebuffer;
  GlRenderbuffer msaaColour;
  GlRenderbuffer depthStencil;
};

struct DrawState {
  bool started = false;
  std::vector<Surface> surfaces;  // surface id = index + 1
  Surface backBuffer;
  // An id that no longer finds a live surface is treated as the back buffer by Target().
  uint32_t target = 0;  // 0: the back buffer
  // The part of the back buffer shown in the window; SdlGlSetViewRect clamps it to the back buffer
  // and never leaves it empty.
  PixelRect viewRect{0, 0, 0, 0};
  // The batch state of 2D quads: the kit's blend mode and filter, the pixel
  // transform of the target, no depth. Other users of the batcher (3D
  // drawing) set their own; 2D quads set this one back.
  SpriteBatchState state2d;
};

DrawState& State() {
  static DrawState state;
  return state;
}

// Ids are 1-based: with three slots, id 3 reads slot 2, while id 0, id 4 and the id of a released
// slot all give null.
Surface* Find(uint32_t id) {
  DrawState& s = State();
  if (id == 0 || id > s.surfaces.size() || !s.surfaces[id - 1].live) return nullptr;
  return &s.surfaces[id - 1];
}

Surface& Target() {
  Surface* surface = Find(State().target);
  return surface ? *surface : State().backBuffer;
}

// A multisampled screen is drawn into its renderbuffer framebuffer; every other surface is drawn
// straight into the framebuffer of its texture.
GLuint DrawFramebufferOf(const Surface& surface) {
  return surface.samples > 1 ? surface.msaaFramebuffer.get() : surface.framebuffer.get();
}

// Copies the multisampled colour into the texture's framebuffer. The copy rebinds both framebuffer
// slots, so the current target's framebuffer is bound again afterwards.
void Resolve(Surface& surface) {
  if (surface.samples <= 1 || !surface.needsResolve) return;
  DriverTimeSection driver;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, surface.msaaFramebuffer.get());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, surface.framebuffer.get());
  glBlitFramebuffer(0, 0, surface.width, surface.height, 0, 0, surface.width, surface.height, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  surface.needsResolve = false;
  glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebufferOf(Target()));
}

// Fills the first free slot, or else appends. With slots [live, free, live], the new surface takes
// slot 1 and gets id 2.
uint32_t AddSurface(Surface surface) {
  DrawState& s = State();
  surface.live = true;
  for (size_t i = 0; i < s.surfaces.size(); ++i) {
    if (!s.surfaces[i].live) {
      s.surfaces[i] = std::move(surface);
      return static_cast<uint32_t>(i + 1);
    }
  }
  s.surfaces.push_back(std::move(surface));
  return static_cast<uint32_t>(s.surfaces.size());
}

// Rejects zero or negative sizes and either side larger than the GL maximum texture size.
bool TextureSizeFits(int width, int height) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  return width > 0 && height > 0 && width <= maxSize && height <= maxSize;
}

// Gives the texture a single level (GL_TEXTURE_MAX_LEVEL 0) with nearest filtering, so it is
// complete without mipmaps. A null `rgba` reserves storage without filling it. The texture is left
// unbound.
GlTexture MakeTexture(int width, int height, const uint8_t* rgba) {
  GlTexture texture = MakeGlTexture();
  glBindTexture(GL_TEXTURE_2D, texture.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

// Fills a screen's GL objects; false when the framebuffer is incomplete.
bool BuildScreen(Surface* surface, int width, int height, int samples) {
  surface->width = width;
  surface->height = height;
  surface->texture = MakeTexture(width, height, nullptr);
  surface->framebuffer = MakeGlFramebuffer();
  surface->depthStencil = MakeGlRenderbuffer();
  glBindRenderbuffer(GL_RENDERBUFFER, surface->depthStencil.get());
  // The request is capped at GL_MAX_SAMPLES: if 16 samples are asked for and the maximum is 8, the
  // screen uses 8.
  if (samples > 1) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::min(samples, static_cast<int>(maxSamples));
  }
  surface->samples = samples > 1 ? samples : 0;
  if (surface->samples > 1) {
    // Depth and stencil share the colour's sample count on the multisampled framebuffer. The
    // resolve framebuffer holds only the texture, because Resolve copies only colour.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, surface->samples, GL_DEPTH24_STENCIL8, width, height);
    surface->msaaColour = MakeGlRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, surface->msaaColour.get());
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, surface->samples, GL_RGBA8, width, height);
    surface->msaaFramebuffer = MakeGlFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, surface->msaaFramebuffer.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface->msaaColour.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              surface->depthStencil.get());
    // Both framebuffers must be complete; each one is checked while it is bound.
    const bool msaaOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, surface->framebuffer.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->texture.get(), 0);
    const bool resolveOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The last framebuffer bound stays bound; callers rebind the current target afterwards.
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return msaaOk && resolveOk;
  }
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, surface->framebuffer.get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->texture.get(), 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, surface->depthStencil.get());
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Binds the current target and points the batcher at it.
void BindTarget() {
  // Binding a target means it is about to be drawn to, so a multisampled one is marked for a
  // resolve now. The pixel transform is recomputed for the target's size so 2D coordinates map to
  // its pixels.
  Surface& target = Target();
  DriverTimeSection driver;
  glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebufferOf(target));
  glViewport(0, 0, target.width, target.height);
  if (target.samples > 1) target.needsResolve = true;
  PixelTransform(target.width, target.height, State().state2d.transform);
}

// ---- KitDrawOps -----------------------------------------------------------

uint32_t CreateTexture(int width, int height, const uint8_t* rgba) {
  if (!State().started || !TextureSizeFits(width, height)) return 0;
  // Drains up to 16 already pending GL errors, so the check after the upload sees only errors from
  // this creation.
  for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
  }
  Surface surface;
  surface.width = width;
  surface.height = height;
  // An atlas page is tried first; only when the image cannot be placed does it get a texture of
  // its own.
  if (!PlaceInImageAtlas(width, height, rgba, &surface.place)) surface.texture = MakeTexture(width, height, rgba);
  if (glGetError() != GL_NO_ERROR) return 0;
  return AddSurface(std::move(surface));
}

void UpdateTexture(uint32_t id, int x, int y, int width, int height, const uint8_t* rgba) {
  Surface* surface = Find(id);
  // Screens and rectangles not wholly inside the surface are ignored. On a 64-wide surface, x 60
  // with width 8 reaches 68 and is refused.
  if (!surface || surface->framebuffer || x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > surface->width ||
      y + height > surface->height) {
    return;
  }
  if (surface->place.page >= 0) {
    UpdateInImageAtlas(surface->place, surface->width, surface->height, x, y, width, height, rgba);
    return;
  }
  glBindTexture(GL_TEXTURE_2D, surface->texture.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// The unnamed bool parameter is not used.
uint32_t CreateScreen(int width, int height, bool, int samples) {
  if (!State().started || !TextureSizeFits(width, height)) return 0;
  Surface surface;
  const bool ok = BuildScreen(&surface, width, height, samples);
  // BuildScreen leaves its own framebuffer bound, so the current target's framebuffer is restored
  // whether or not the build worked.
  glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebufferOf(Target()));
  if (!ok) {
    KitLog("off-screen screen %d x %d (%d samples): framebuffer incomplete", width, height, samples);
    return 0;
  }
  return AddSurface(std::move(surface));
}

void ReleaseSurface(uint32_t id) {
  Surface* surface = Find(id);
  if (!surface) return;
  // Queued quads may still sample it.
  FlushSprites();
  // When the released surface is the current target, drawing falls back to the back buffer before
  // the slot is emptied.
  if (State().target == id) {
    State().target = 0;
    BindTarget();
  }
  // The atlas place is given back before the slot is reset to a default Surface, which is not
  // live, so the id can be reused.
  ReleaseFromImageAtlas(surface->place);
  *surface = Surface{};
}

void SelectTarget(uint32_t id) {
  // Queued quads are flushed first so they land in the old target. An unknown id selects the back
  // buffer.
  FlushSprites();
  State().target = Find(id) ? id : 0;
  BindTarget();
}

void SetBlendMode(int mode) { State().state2d.blendMode = mode; }

void SetTextureFilter(int filter) { State().state2d.filter = filter; }

void DrawQuads(const SpriteQuad* quads, int count) {
  SetSpriteBatchState(State().state2d);
  for (int i = 0; i < count; ++i) {
    // Quads whose surface is unknown give texture 0 and are skipped.
    const GLuint texture = SdlGlSurfaceTexture(quads[i].surface);
    if (texture == 0) continue;
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 1.0f;
    float v1 = 1.0f;
    SdlGlSurfaceRect(quads[i].surface, &u0, &v0, &u1, &v1);
    // Quads of surfaces with a texture of their own pass through unchanged; atlas surfaces need
    // their 0..1 coordinates mapped into their part of the page.
    if (u0 == 0.0f && v0 == 0.0f && u1 == 1.0f && v1 == 1.0f) {
      AddSpriteQuad(quads[i], texture);
      continue;
    }
    SpriteQuad mapped = quads[i];
    for (SpriteVertex& c : mapped.corners) {
      // Linear mapping: with u0 0.25 and u1 0.5, a corner at u 0.5 gets 0.25 + 0.5 * 0.25 = 0.375.
      c.u = u0 + c.u * (u1 - u0);
      c.v = v0 + c.v * (v1 - v0);
    }
    AddSpriteQuad(mapped, texture);
  }
}

uint64_t DrawCalls() { return SpriteDrawCalls(); }

struct TextEntryState {
  bool on = false;
  std::string typed;
};

TextEntryState& TextEntry() {
  static TextEntryState state;
  return state;
}

void TextInput(bool on) {
  TextEntryState& t = TextEntry();
  t.on = on;
  // The buffer is cleared both when turning on and when turning off, so text from one entry never
  // reaches the next.
  t.typed.clear();
  if (on) {
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

// Appends to what the caller already has, then empties the buffer, so each typed character is
// handed over once.
void TakeTypedText(std::string* out) {
  *out += TextEntry().typed;
  TextEntry().typed.clear();
}

const KitDrawOps kDrawOps = {
    .createTexture = CreateTexture,
    .updateTexture = UpdateTexture,
    .createScreen = CreateScreen,
    .releaseSurface = ReleaseSurface,
    .selectTarget = SelectTarget,
    .setBlendMode = SetBlendMode,
    .setTextureFilter = SetTextureFilter,
    .drawQuads = DrawQuads,
    .flush = FlushSprites,
    .drawCallCount = DrawCalls,
    .textInput = TextInput,
    .takeTypedText = TakeTypedText,
};

}  // namespace

bool SdlGlDrawStart(int width, int height) {
  DrawState& s = State();
  // Surfaces left from an earlier start are dropped and the atlas emptied, so ids start again from
  // 1.
  s.surfaces.clear();
  ResetImageAtlas();
  s.target = 0;
  s.state2d = SpriteBatchState{};
  s.viewRect = PixelRect{0, 0, width, height};
  // The back buffer is a plain screen with no multisampling, which SdlGlShowBackBuffer blits from
  // directly.
  if (!BuildScreen(&s.backBuffer, width, height, 0)) {
    KitLog("back buffer framebuffer incomplete");
    s.backBuffer = Surface{};
    return false;
  }
  if (!StartSpriteBatch()) {
    s.backBuffer = Surface{};
    return false;
  }
  s.started = true;
  // Makes the back buffer the bound target before any drawing.
  BindTarget();
  // Typed text (and the input method) is on only during a text entry, so
  // the game's keys never go to an input method.
  SDL_StopTextInput();
  TextEntry() = TextEntryState{};
  return true;
}

void SdlGlDrawStop() {
  DrawState& s = State();
  // The batcher is stopped before the surfaces and the back buffer release their GL objects, all
  // while the context is still current.
  StopSpriteBatch();
  s.surfaces.clear();
  ResetImageAtlas();
  s.backBuffer = Surface{};
  s.started = false;
}

void SdlGlClearTarget(ColorF colour) {
  // Does nothing before SdlGlDrawStart has succeeded.
  if (!State().started) return;
  FlushSprites();
  Surface& target = Target();
  DriverTimeSection driver;
  glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebufferOf(target));
  // Scissor is turned off and the colour and depth masks opened, so the clear covers the whole
  // target whatever state 3D drawing left behind.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glClearColor(colour.r, colour.g, colour.b, colour.a);
  glClearDepth(1.0);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (target.samples > 1) target.needsResolve = true;
}

void SdlGlSetViewRect(PixelRect rect) {
  DrawState& s = State();
  const int w = s.backBuffer.width;
  const int h = s.backBuffer.height;
  // Each edge is clamped on its own; a rectangle that ends up inverted or empty is replaced just
  // below.
  rect.left = std::clamp(rect.left, 0, w);
  rect.right = std::clamp(rect.right, 0, w);
  rect.top = std::clamp(rect.top, 0, h);
  rect.bottom = std::clamp(rect.bottom, 0, h);
  // An empty rectangle shows the whole back buffer.
  if (rect.right <= rect.left || rect.bottom <= rect.top) rect = PixelRect{0, 0, w, h};
  s.viewRect = rect;
}

void SdlGlShowBackBuffer(SDL_Window* window) {
  DrawState& s = State();
  if (!s.started) return;
  FlushSprites();
  int windowW = 0;
  int windowH = 0;
  SDL_GL_GetDrawableSize(window, &windowW, &windowH);
  const PixelRect& v = s.viewRect;
  const int viewW = v.right - v.left;
  const int viewH = v.bottom - v.top;
  // The largest rectangle of the view's aspect that fits, centred.
  int outW = windowW;
  // Fits by width first, then by height if too tall. For a 1920 x 1080 window and an 800 x 600
  // view: outH = 1440, which is over 1080, so outH = 1080, outW = 1440, outX = 240 and outY = 0.
  // The products are taken in 64 bits.
  int outH = static_cast<int>(static_cast<int64_t>(windowW) * viewH / viewW);
  if (outH > windowH) {
    outH = windowH;
    outW = static_cast<int>(static_cast<int64_t>(windowH) * viewW / viewH);
  }
  const int outX = (windowW - outW) / 2;
  const int outY = (windowH - outH) / 2;
  DriverTimeSection driver;
  // The whole window is cleared to black first, so the letterbox bars are black.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, windowW, windowH);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, s.backBuffer.framebuffer.get());
  // The back buffer keeps its top row first; the window's first row is its
  // bottom, so the blit turns the picture over.
  const bool sameSize = outW == viewW && outH == viewH;
  glBlitFramebuffer(v.left, v.top, v.right, v.bottom, outX, outY + outH, outX + outW, outY, GL_COLOR_BUFFER_BIT,
                    sameSize ? GL_NEAREST : GL_LINEAR);
  // The present blit changed the framebuffer bindings and the viewport, so the current target and
  // its viewport are restored for further drawing.
  glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebufferOf(Target()));
  glViewport(0, 0, Target().width, Target().height);
}

bool SdlGlCaptureTarget(CapturedPixels* out) {
  if (!State().started || !out) return false;
  FlushSprites();
  Surface& target = Target();
  // The target is resolved first, so a multisampled screen's texture framebuffer holds its latest
  // drawing.
  Resolve(target);
  out->width = target.width;
  out->height = target.height;
  std::vector<uint32_t> raw(static_cast<size_t>(target.width) * target.height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer.get());
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // BGRA with 8_8_8_8_REV stores each pixel as one 32-bit value, alpha in the top byte and blue in
  // the bottom.
  glReadPixels(0, 0, target.width, target.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, raw.data());
  glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebufferOf(target));
  // The target stays bound for drawing, so a multisampled one is marked for a resolve again.
  if (target.samples > 1) target.needsResolve = true;
  out->pixels = std::move(raw);
  // Any pending GL error, including earlier ones, makes the capture report failure.
  return glGetError() == GL_NO_ERROR;
}

bool SdlGlCaptureWindowPicture(SDL_Window* window, CapturedPixels* out) {
  if (!State().started || !window || !out) return false;
  // Draws into the window's back buffer as a present would, without swapping, so GL_BACK holds the
  // letterboxed picture to read.
  SdlGlShowBackBuffer(window);
  int w = 0;
  int h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  std::vector<uint32_t> raw(static_cast<size_t>(w) * h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, raw.data());
  glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebufferOf(Target()));
  out->width = w;
  out->height = h;
  out->pixels.resize(raw.size());
  // The window's rows run bottom to top.
  for (int y = 0; y < h; ++y) {
    // Output row y comes from raw row h - 1 - y; with h 600, row 0 is taken from row 599.
    std::memcpy(&out->pixels[static_cast<size_t>(y) * w], &raw[static_cast<size_t>(h - 1 - y) * w],
                sizeof(uint32_t) * static_cast<size_t>(w));
  }
  return glGetError() == GL_NO_ERROR;
}

GLuint SdlGlSurfaceTexture(uint32_t id) {
  Surface* surface = Find(id);
  if (!surface) return 0;
  if (surface->place.page >= 0) return ImageAtlasTexture(surface->place.page);
  // A multisampled screen that is not the current target is resolved now. The current target keeps
  // `needsResolve`, since drawing into it continues.
  if (surface->needsResolve && State().target != id) Resolve(*surface);
  return surface->texture.get();
}

void SdlGlSurfaceRect(uint32_t id, float* u0, float* v0, float* u1, float* v1) {
  const Surface* surface = Find(id);
  if (!surface || surface->place.page < 0) {
    *u0 = 0.0f;
    *v0 = 0.0f;
    *u1 = 1.0f;
    *v1 = 1.0f;
    return;
  }
  // Coordinates are the atlas place in page pixels times one texel. A place at x 128 of width 64
  // spans 128 to 192 texels.
  constexpr float kTexel = 1.0f / kImageAtlasPageSize;
  *u0 = static_cast<float>(surface->place.x) * kTexel;
  *v0 = static_cast<float>(surface->place.y) * kTexel;
  *u1 = static_cast<float>(surface->place.x + surface->width) * kTexel;
  *v1 = static_cast<float>(surface->place.y + surface->height) * kTexel;
}

// With no screen selected, this is the back buffer's size.
void SdlGlTargetSize(int* width, int* height) {
  *width = Target().width;
  *height = Target().height;
}

void SdlGlTextEntryEvent(const SDL_Event& event) {
  TextEntryState& t = TextEntry();
  if (!t.on) return;
  if (event.type == SDL_TEXTINPUT) {
    // SDL delivers text as UTF-8, which is appended unchanged.
    t.typed += event.text.text;
  } else if (event.type == SDL_KEYDOWN) {
    // Editing keys are added as control characters (backspace 0x08, either enter key 0x0D, escape
    // 0x1B) in the same buffer as the typed text, keeping their order.
    switch (event.key.keysym.sym) {
      case SDLK_BACKSPACE:
        t.typed += '\b';
        break;
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        t.typed += '\r';
        break;
      case SDLK_ESCAPE:
        t.typed += '\x1b';
        break;
      default:
        break;
    }
  }
}

const KitDrawOps& SdlGlDrawOps() { return kDrawOps; }
