// The built narration packs: every narration key has a clip in every locale's pack, and the
// manifest's offsets and sizes describe real MP3 data inside clips.bin.
#include <gtest/gtest.h>

#include <algorithm>

#include "ContentFiles.h"

namespace hg::contentcheck {
namespace {

// One manifest entry, flattened: the JSON key becomes name, offset and size count bytes in
// clips.bin, and length is in seconds.
struct Clip {
  std::string name;
  size_t offset = 0, size = 0;
  double length = 0;
};

class NarrationPack : public ::testing::TestWithParam<std::string> {
 protected:
  // The checks are ASSERTs because a fatal failure here makes the test body be skipped, so the
  // tests below may use manifest, clips and entries without checking them again.
  void SetUp() override {
    const std::filesystem::path dir = PacksDir() / GetParam();
    ASSERT_TRUE(std::filesystem::exists(dir / "manifest.json"))
        << "narration pack " << dir.string()
        << " is missing: build the narration_packs target before the content check";
    manifest = ReadJson(dir / "manifest.json");
    ASSERT_TRUE(manifest.is_object() && manifest.contains("entries") &&
                manifest["entries"].is_object())
        << "manifest.json of " << GetParam() << " is not a pack manifest";
    ASSERT_TRUE(ReadFile(dir / "clips.bin", &clips)) << "clips.bin of " << GetParam();
    for (auto it = manifest["entries"].begin(); it != manifest["entries"].end(); ++it) {
      const json& e = it.value();
      // The types are checked before get<> converts them. Requiring unsigned numbers rejects an
      // offset of -1, which would otherwise turn into a huge size_t.
      ASSERT_TRUE(e.is_object() && e.contains("offset") && e["offset"].is_number_unsigned() &&
                  e.contains("size") && e["size"].is_number_unsigned() && e.contains("length") &&
                  e["length"].is_number())
          << it.key() << ": " << e.dump();
      entries.push_back({it.key(), e["offset"].get<size_t>(), e["size"].get<size_t>(),
                         e["length"].get<double>()});
    }
  }
  json manifest;
  std::string clips;
  std::vector<Clip> entries;
};

TEST_P(NarrationPack, NamesItsLocaleAndVoice) {
  // A missing field yields an empty string and fails the comparison instead of throwing.
  EXPECT_EQ(manifest.value("locale", std::string()), GetParam());
  EXPECT_EQ(manifest.value("voice", std::string()), "male");
}

TEST_P(NarrationPack, HasAClipForEveryNarrationKey) {
  std::set<std::string> names;
  // Clip names carry the voice as a prefix, so the key "everyone_wake" needs a clip named
  // "male_everyone_wake". Clips beyond the listed keys are not reported.
  for (const Clip& c : entries) names.insert(c.name);
  for (const std::string& key : ReadKeyList().narration)
    EXPECT_TRUE(names.count("male_" + key)) << GetParam() << ": no clip for \"" << key << "\"";
}

TEST_P(NarrationPack, ClipsAreMp3FramesInsideTheFileWithoutOverlap) {
  // Sorting a copy by offset lets each clip be compared with its predecessor alone, whatever the
  // order in the manifest.
  std::vector<Clip> byOffset = entries;
  std::sort(byOffset.begin(), byOffset.end(),
            [](const Clip& a, const Clip& b) { return a.offset < b.offset; });
  size_t end = 0;
  for (const Clip& c : byOffset) {
    EXPECT_GT(c.size, 0u) << c.name;
    // Gaps are allowed, overlaps are not: after a clip at 0 with size 100, the next may start at
    // 100 but not at 99.
    EXPECT_GE(c.offset, end) << c.name << " overlaps the clip before it";
    // Fatal, because the reads below index clips at this offset.
    ASSERT_LE(c.offset + c.size, clips.size()) << c.name << " runs past the end of clips.bin";
    const auto b0 = static_cast<unsigned char>(clips[c.offset]);
    const auto b1 = static_cast<unsigned char>(clips[c.offset + 1]);
    // An MP3 frame opens with eleven set bits: a full 0xFF and the top three bits of the next
    // byte. 0xFF 0xFB passes, since 0xFB & 0xE0 is 0xE0; a file tag starting with "ID3" does not.
    EXPECT_TRUE(b0 == 0xFF && (b1 & 0xE0) == 0xE0) << c.name << " does not start with an MP3 frame";
    // Spoken clips last from a fraction of a second to some seconds.
    EXPECT_GT(c.length, 0.1) << c.name;
    EXPECT_LT(c.length, 30.0) << c.name;
    end = c.offset + c.size;
  }
}

// The locale code is the test's name suffix. GoogleTest accepts only letters, digits and
// underscores there, so a code with a hyphen would need converting first.
INSTANTIATE_TEST_SUITE_P(Locales, NarrationPack, ::testing::ValuesIn(LocaleCodes()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });

}  // namespace
}  // namespace hg::contentcheck
