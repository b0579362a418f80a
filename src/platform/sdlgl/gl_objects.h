// Owners of OpenGL object names: each deletes its object when it goes away
// (while the context that made it is current).
#pragma once

#include <epoxy/gl.h>

#include <utility>

// Holds one GL name and deletes it through Deleter when it is replaced or destroyed. Copies are
// deleted and a move zeroes its source, so each name is deleted by its single holder; 0 means
// nothing is held.
template <class Deleter>
class GlObject {
 public:
  GlObject() = default;
  explicit GlObject(GLuint id) : id_(id) {}
  ~GlObject() { reset(); }
  GlObject(const GlObject&) = delete;
  GlObject& operator=(const GlObject&) = delete;
  // The source is left at 0 so its destructor deletes nothing.
  GlObject(GlObject&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  GlObject& operator=(GlObject&& other) noexcept {
    // A self-move is skipped: resetting first would delete the very name about to be taken back.
    if (this != &other) {
      reset();
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }

  GLuint get() const { return id_; }
  explicit operator bool() const { return id_ != 0; }
  // Deletes the held name, if any, before taking `id`; reset() with no argument leaves the object
  // holding nothing.
  void reset(GLuint id = 0) {
    if (id_ != 0) Deleter{}(id_);
    id_ = id;
  }

 private:
  GLuint id_ = 0;
};

struct GlBufferDeleter {
  void operator()(GLuint id) const { glDeleteBuffers(1, &id); }
};
struct GlTextureDeleter {
  void operator()(GLuint id) const { glDeleteTextures(1, &id); }
};
struct GlFramebufferDeleter {
  void operator()(GLuint id) const { glDeleteFramebuffers(1, &id); }
};
struct GlRenderbufferDeleter {
  void operator()(GLuint id) const { glDeleteRenderbuffers(1, &id); }
};
struct GlVertexArrayDeleter {
  void operator()(GLuint id) const { glDeleteVertexArrays(1, &id); }
};
struct GlSamplerDeleter {
  void operator()(GLuint id) const { glDeleteSamplers(1, &id); }
};
struct GlShaderDeleter {
  // Shaders and programs are deleted with single-name calls, while the other objects use the array
  // forms with a count of 1.
  void operator()(GLuint id) const { glDeleteShader(id); }
};
struct GlProgramDeleter {
  void operator()(GLuint id) const { glDeleteProgram(id); }
};

using GlBuffer = GlObject<GlBufferDeleter>;
using GlTexture = GlObject<GlTextureDeleter>;
using GlFramebuffer = GlObject<GlFramebufferDeleter>;
using GlRenderbuffer = GlObject<GlRenderbufferDeleter>;
using GlVertexArray = GlObject<GlVertexArrayDeleter>;
using GlSampler = GlObject<GlSamplerDeleter>;
using GlShader = GlObject<GlShaderDeleter>;
using GlProgram = GlObject<GlProgramDeleter>;

// Each Make* function generates one name and returns its owner by value, so the name is deleted
// when the last holder it is moved into goes away.
inline GlBuffer MakeGlBuffer() {
  GLuint id = 0;
  glGenBuffers(1, &id);
  return GlBuffer(id);
}
inline GlTexture MakeGlTexture() {
  GLuint id = 0;
  glGenTextures(1, &id);
  return GlTexture(id);
}
inline GlFramebuffer MakeGlFramebuffer() {
  GLuint id = 0;
  glGenFramebuffers(1, &id);
  return GlFramebuffer(id);
}
inline GlRenderbuffer MakeGlRenderbuffer() {
  GLuint id = 0;
  glGenRenderbuffers(1, &id);
  return GlRenderbuffer(id);
}
inline GlVertexArray MakeGlVertexArray() {
  GLuint id = 0;
  glGenVertexArrays(1, &id);
  return GlVertexArray(id);
}
inline GlSampler MakeGlSampler() {
  GLuint id = 0;
  glGenSamplers(1, &id);
  return GlSampler(id);
}
