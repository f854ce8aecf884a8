// hushgrove-sim: plays one game scene headlessly and prints what a player would see and hear.
//
//   hushgrove-sim [--seed N] [--clip-seconds S] [--frame-seconds F] SCENARIO.json
//
// Exit status 0 when the scenario ran to its end; 1 with a one-line reason on stderr when the
// scenario cannot be read or its actions do not fit the game; 2 for a bad command line.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "Scenario.h"
#include "SimRunner.h"

namespace {

int Usage(const std::string& problem) {
  std::fprintf(stderr, "hushgrove-sim: %s\n", problem.c_str());
  std::fprintf(stderr,
               "usage: hushgrove-sim [--seed N] [--clip-seconds S] [--frame-seconds F] "
               "SCENARIO.json\n");
  return 2;
}

bool ParseNumber(const char* text, double* out) {
  char* end = nullptr;
  *out = std::strtod(text, &end);
  return end && end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  hg::sim::SimOptions options;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--seed" || arg == "--clip-seconds" || arg == "--frame-seconds") {
      if (i + 1 >= argc) return Usage(arg + " needs a value");
      double value = 0;
      if (!ParseNumber(argv[++i], &value)) return Usage(arg + ": not a number: " + argv[i]);
      if (arg == "--seed") {
        if (value < 0 || value != static_cast<double>(static_cast<unsigned long long>(value)))
          return Usage("--seed must be a whole number >= 0");
        options.seed = static_cast<uint64_t>(value);
      } else if (arg == "--clip-seconds") {
        if (value < 0) return Usage("--clip-seconds must be >= 0");
        options.clipSeconds = static_cast<float>(value);
      } else {
        if (value <= 0 || value > 10)
          return Usage("--frame-seconds must be above 0 and at most 10");
        options.frameSeconds = static_cast<float>(value);
      }
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage("unknown option " + arg);
    } else if (path.empty()) {
      path = arg;
    } else {
      return Usage("only one scenario can be played");
    }
  }
  if (path.empty()) return Usage("no scenario given");

  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "hushgrove-sim: %s: cannot be read\n", path.c_str());
    return 1;
  }
  std::stringstream text;
  text << file.rdbuf();
  hg::sim::Scenario scenario;
  std::string error;
  if (!hg::sim::ParseScenario(text.str(), &scenario, &error)) {
    std::fprintf(stderr, "hushgrove-sim: %s: %s\n", path.c_str(), error.c_str());
    return 1;
  }
  hg::sim::SimRunner runner(scenario, options, [](const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
  });
  const int status = runner.Run(&error);
  std::fflush(stdout);
  if (status != 0) std::fprintf(stderr, "hushgrove-sim: %s: %s\n", path.c_str(), error.c_str());
  return status;
}
