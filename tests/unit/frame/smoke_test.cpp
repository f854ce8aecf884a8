/*
 * Steps a headless app once and expects frame number 1.
 */
#include <gtest/gtest.h>

#include "platform/headless/HeadlessApp.h"
TEST(Smoke, Builds) {
  hg::HeadlessApp app;
  app.Step();
  EXPECT_EQ(app.engine.time().frameCount, 1u);
}
