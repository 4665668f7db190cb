/*
 * Sets up an OpenGL context that needs no window and reads its picture back. Create opens the
 * display, makes a context current without any surface and builds a framebuffer object as the
 * drawing target; Destroy undoes this in reverse and also cleans up after a Create that stopped
 * halfway. PixelRGBA and ReadRGBA read from the framebuffer of the current context, so after work
 * with another context MakeCurrent has to come first.
 */
#include "platform/gl/EglOffscreen.h"

#define EGL_EGLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>

namespace gl {

EglOffscreen::~EglOffscreen() { Destroy(); }

bool EglOffscreen::Create(int width, int height) {
  Destroy();
  if (width <= 0 || height <= 0) {
    error_ = "invalid size";
    return false;
  }
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  EGLDisplay dpy = EGL_NO_DISPLAY;
  if (getPlatformDisplay) dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (dpy == EGL_NO_DISPLAY) {
    error_ = "no surfaceless EGL display";
    return false;
  }
  if (!eglInitialize(dpy, nullptr, nullptr)) {
    error_ = "eglInitialize failed";
    return false;
  }
  // Stored as soon as the display is initialised, because Destroy terminates it only through this
  // field; the failures below rely on that.
  display_ = dpy;
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error_ = "desktop OpenGL not available through EGL";
    Destroy();
    return false;
  }
  const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  eglChooseConfig(dpy, configAttribs, &config, 1, &count);
  const EGLint ctxAttribs[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  // The framebuffer object brings its own colour and depth formats, so the context can do without
  // a config when none matches.
  EGLContext ctx = eglCreateContext(dpy, count > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, ctxAttribs);
  if (ctx == EGL_NO_CONTEXT) {
    error_ = "eglCreateContext failed";
    Destroy();
    return false;
  }
  context_ = ctx;
  if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
    error_ = "eglMakeCurrent failed";
    Destroy();
    return false;
  }
  width_ = width;
  height_ = height;
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glGenRenderbuffers(1, &colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  // One packed depth and stencil buffer serves both attachment points.
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error_ = "framebuffer incomplete";
    Destroy();
    return false;
  }
  glViewport(0, 0, width, height);
  return true;
}

bool EglOffscreen::MakeCurrent() {
  if (!context_) return false;
  if (!eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                      static_cast<EGLContext>(context_)))
    return false;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return true;
}

void EglOffscreen::Destroy() {
  auto dpy = static_cast<EGLDisplay>(display_);
  if (context_) {
    // The framebuffer and renderbuffer names belong to this context, so it must be current while
    // they are deleted. It is released before eglDestroyContext, which would otherwise put off the
    // destruction while the context is current.
    eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_));
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(dpy, static_cast<EGLContext>(context_));
  }
  if (display_) eglTerminate(dpy);
  // With all fields back at zero a second Destroy does nothing, and Create can start afresh.
  fbo_ = colour_ = depth_ = 0;
  context_ = nullptr;
  display_ = nullptr;
  width_ = height_ = 0;
}

uint32_t EglOffscreen::PixelRGBA(int x, int y) const {
  if (!context_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  unsigned char p[4] = {0, 0, 0, 0};
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  // GL counts rows from the bottom: with height 100, y = 0 reads row 99. The result has red in the
  // top byte, so the bytes 11 22 33 44 (hex) give 0x11223344. Outside the image it is 0, the same
  // value as transparent black.
  glReadPixels(x, height_ - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

std::vector<uint8_t> EglOffscreen::ReadRGBA() const {
  std::vector<uint8_t> img;
  if (!context_) return img;
  img.resize(size_t(width_) * size_t(height_) * 4);
  std::vector<uint8_t> row(size_t(width_) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, img.data());
  // GL reads bottom-up; turn it the way a screenshot looks.
  for (int y = 0; y < height_ / 2; ++y) {
    // Row y changes places with its mirror row: with height 5 the pairs are 0 and 4, 1 and 3, and
    // row 2 stays.
    uint8_t* a = img.data() + size_t(y) * row.size();
    uint8_t* b = img.data() + size_t(height_ - 1 - y) * row.size();
    std::memcpy(row.data(), a, row.size());
    std::memcpy(a, b, row.size());
    std::memcpy(b, row.data(), row.size());
  }
  return img;
}

}  // namespace gl
