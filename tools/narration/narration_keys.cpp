// Prints the narration keys of the game scripts, one per line, sorted: the keys they speak (each
// needs a clip), or with --all also the keys they only show. The narration build speaks exactly
// the keys the scripts compose.
#include <cstdio>
#include <cstring>

#include "night/NarrationKeys.h"

int main(int argc, char** argv) {
  const bool all = argc > 1 && std::strcmp(argv[1], "--all") == 0;
  for (const std::string& key : all ? hg::AllNarrationKeys() : hg::SpokenNarrationKeys())
    std::printf("%s\n", key.c_str());
  return 0;
}
