// Entry point of the browser build.
#include <emscripten.h>

#include "frame/Engine.h"

int main() {
  static hg::Engine engine;
  engine.Step(0.016f);
  EM_ASM({ console.log("hushgrove up"); });
  return 0;
}
