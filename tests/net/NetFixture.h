// The network tests' frame: a headless app whose HTTP client is the real libcurl backend, and a
// loopback server the test fills with handlers.
#pragma once

#include <gtest/gtest.h>

#include "LoopbackServer.h"
#include "backends/headless/HeadlessApp.h"
#include "backends/native/CurlHttp.h"

namespace hg::test {

class NetFixture : public ::testing::Test {
 protected:
  NetFixture() : app(Options(&http)) {}
  static HeadlessOptions Options(Http* http) {
    HeadlessOptions o;
    o.http = http;
    return o;
  }
  template <class T>
  T* Create(const std::string& name) {
    Object* o = app.engine.CreateObject(name);
    T* t = o->AddComponent<T>();
    app.engine.Instantiate(o);
    return t;
  }
  bool RunUntil(const std::function<bool()>& done, double realSeconds = 10) {
    return RunUntilReal(app, done, realSeconds);
  }

  CurlHttp http;
  LoopbackServer server;
  HeadlessApp app;
};

}  // namespace hg::test
