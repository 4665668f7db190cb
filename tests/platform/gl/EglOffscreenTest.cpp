/*
 * Renders into an offscreen context and reads pixels back, checking that rows count from the top
 * and that a pixel packs as red, green, blue, alpha from the highest byte down.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "platform/gl/EglOffscreen.h"

TEST(EglOffscreen, ClearColourReadsBackTopLeftOrigin) {
  gl::EglOffscreen ctx;
  ASSERT_TRUE(ctx.Create(64, 32)) << ctx.Error();
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // A red band over the top rows only: proves the read is not upside down.
  glEnable(GL_SCISSOR_TEST);
  // GL counts scissor rows from the bottom, so 28 to 31 are the top four, read back as rows 0 to
  // 3.
  glScissor(0, 32 - 4, 64, 4);
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  glFinish();
  EXPECT_EQ(ctx.PixelRGBA(10, 1), 0xFF0000FFu);
  EXPECT_EQ(ctx.PixelRGBA(10, 20), 0x0000FFFFu);
  auto img = ctx.ReadRGBA();
  ASSERT_EQ(img.size(), 64u * 32u * 4u);
  EXPECT_EQ(img[0], 255);                       // top-left red
  // Row 20, column 10: (1280 + 10) * 4 + 2 = 5162, the blue byte.
  EXPECT_EQ(img[(20 * 64 + 10) * 4 + 2], 255);  // lower pixel blue
}

TEST(EglOffscreen, FixedFunctionTriangleIsDrawn) {
  gl::EglOffscreen ctx;
  ASSERT_TRUE(ctx.Create(32, 32)) << ctx.Error();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(0, 1, 0);
  glBegin(GL_TRIANGLES);
  glVertex2f(-1, -1);
  glVertex2f(1, -1);
  glVertex2f(-1, 1);
  glEnd();
  glFinish();
  EXPECT_EQ(ctx.PixelRGBA(2, 29), 0x00FF00FFu);  // inside, lower left
  EXPECT_EQ(ctx.PixelRGBA(29, 2), 0x000000FFu);  // outside, upper right
}

TEST(EglOffscreen, RejectsEmptySize) {
  gl::EglOffscreen ctx;
  EXPECT_FALSE(ctx.Create(0, 10));
  // After a refused Create there is no image, and the pixel reads as 0.
  EXPECT_EQ(ctx.PixelRGBA(0, 0), 0u);
}
