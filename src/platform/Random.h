// Uniform random integers from one seedable generator. The mapping to a range is our own, so a
// seed gives the same numbers on every backend.
#pragma once

#include <cstdint>

namespace hg {

class Random {
 public:
  explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull) { Seed(seed); }
  void Seed(uint64_t seed);
  // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  uint64_t Next();

 private:
  uint64_t s_[4];
};

}  // namespace hg
