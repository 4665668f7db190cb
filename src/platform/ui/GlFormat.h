#pragma once
// The surface every GL widget of the program asks for: the renderer uses
// the fixed-function pipeline, with depth and stencil buffers.
#include <QOpenGLWidget>
#include <QSurfaceFormat>

inline void SetzeFestfunktionsformat(QOpenGLWidget& widget) {
  QSurfaceFormat f = widget.format();
  f.setRenderableType(QSurfaceFormat::OpenGL);
  f.setProfile(QSurfaceFormat::CompatibilityProfile);
  f.setVersion(2, 1);
  f.setDepthBufferSize(24);
  f.setStencilBufferSize(8);
  widget.setFormat(f);
}
