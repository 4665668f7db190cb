#pragma once
// A headless OpenGL context: EGL on Mesa's surfaceless platform with an FBO
// as the render target. Used by the render tests and benchmarks, where no X
// server exists. Compatibility profile, so the fixed-function pipeline works.

#include <cstdint>
#include <string>
#include <vector>

namespace gl {

class EglOffscreen {
 public:
  EglOffscreen() = default;
  ~EglOffscreen();
  EglOffscreen(const EglOffscreen&) = delete;
  EglOffscreen& operator=(const EglOffscreen&) = delete;

  // Creates the context and a width × height colour+depth FBO and makes
  // both current. False with a reason in Error() when no GL is available.
  bool Create(int width, int height);
  void Destroy();

  bool MakeCurrent();
  unsigned Framebuffer() const { return fbo_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Error() const { return error_; }

  // RGBA of one pixel, origin top left as on screen.
  uint32_t PixelRGBA(int x, int y) const;
  // The whole image, rows top to bottom, RGBA bytes.
  std::vector<uint8_t> ReadRGBA() const;

 private:
  void* display_ = nullptr;
  void* context_ = nullptr;
  unsigned fbo_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  std::string error_;
};

}  // namespace gl
