// The built narration packs: every narration key has a clip in every locale's pack, in both
// formats (MP3 in clips.bin, Ogg Opus in clips.opus.bin), and each manifest's offsets and sizes
// describe real clips of its format; the two manifests agree on keys and lengths.
#include <gtest/gtest.h>

#include <algorithm>

#include "ContentFiles.h"

namespace hg::contentcheck {
namespace {

// Checks each locale's built narration packs against their manifests and the key list. The fixture
// runs once per locale and test: SetUp reads the MP3 and the Opus pack into memory, and the tests
// then compare the clip entries with the raw bytes. A pack that is missing or malformed stops the
// test in SetUp, so the test bodies can rely on complete entries.
struct Clip {
  std::string name;
  // Byte position and byte count within the pack's data file.
  size_t offset = 0, size = 0;
  double length = 0;
};

struct Pack {
  json manifest;
  std::string clips;
  // In key order, not file order: a json object iterates its keys sorted.
  std::vector<Clip> entries;
};

// Reads <packs>/<code>/<manifestName> and its data file.
void ReadPack(const std::string& code, const char* manifestName, const char* dataName, Pack* pack) {
  const std::filesystem::path dir = PacksDir() / code;
  ASSERT_TRUE(std::filesystem::exists(dir / manifestName))
      << "narration pack " << (dir / manifestName).string()
      << " is missing: build the narration_packs target before the content check";
  pack->manifest = ReadJson(dir / manifestName);
  // A failed ASSERT leaves only this helper, so callers must check for a fatal failure themselves,
  // as SetUp does.
  ASSERT_TRUE(pack->manifest.is_object() && pack->manifest.contains("entries") &&
              pack->manifest["entries"].is_object())
      << manifestName << " of " << code << " is not a pack manifest";
  ASSERT_TRUE(ReadFile(dir / dataName, &pack->clips)) << dataName << " of " << code;
  const json& entries = pack->manifest["entries"];
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    const json& e = it.value();
    // Checked before the conversions below: a negative offset such as -1 is not an unsigned number
    // and fails here instead of wrapping to a huge size_t.
    ASSERT_TRUE(e.is_object() && e.contains("offset") && e["offset"].is_number_unsigned() &&
                e.contains("size") && e["size"].is_number_unsigned() && e.contains("length") &&
                e["length"].is_number())
        << it.key() << ": " << e.dump();
    pack->entries.push_back(
        {it.key(), e["offset"].get<size_t>(), e["size"].get<size_t>(), e["length"].get<double>()});
  }
}

class NarrationPack : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ReadPack(GetParam(), "manifest.json", "clips.bin", &mp3));
    ASSERT_NO_FATAL_FAILURE(ReadPack(GetParam(), "manifest.opus.json", "clips.opus.bin", &opus));
    // Copies of the MP3 pack's data, so a test that uses these bare members checks the MP3 format.
    manifest = mp3.manifest;
    clips = mp3.clips;
    entries = mp3.entries;
  }
  Pack mp3, opus;
  json manifest;
  std::string clips;
  std::vector<Clip> entries;
};

TEST_P(NarrationPack, NamesItsLocaleVoiceAndFormat) {
  for (const Pack* p : {&mp3, &opus}) {
    // A missing field reads as an empty string and so fails the comparison.
    EXPECT_EQ(p->manifest.value("locale", std::string()), GetParam());
    EXPECT_EQ(p->manifest.value("voice", std::string()), "male");
  }
  EXPECT_EQ(mp3.manifest.value("format", std::string()), "mp3");
  EXPECT_EQ(opus.manifest.value("format", std::string()), "opus");
}

// The app picks one format at run time; either must narrate the same keys for the same time.
TEST_P(NarrationPack, BothFormatsHaveTheSameClipsAndLengths) {
  // Fatal, because the loop indexes both lists with one counter. Pairing by index works since both
  // lists are sorted by key.
  ASSERT_EQ(mp3.entries.size(), opus.entries.size());
  for (size_t i = 0; i < mp3.entries.size(); ++i) {
    EXPECT_EQ(mp3.entries[i].name, opus.entries[i].name);
    // Compared without a tolerance, so both manifests must hold the very same number.
    EXPECT_EQ(mp3.entries[i].length, opus.entries[i].length) << mp3.entries[i].name;
  }
}

TEST_P(NarrationPack, OpusClipsAreWholeOggOpusStreamsInsideTheFile) {
  size_t end = 0;
  for (const Clip& c : opus.entries) {
    // The entries are walked in key order without sorting, so this also requires the clips to lie
    // in the file in that order. After a clip at offset 0 with size 100, the next may start at 100
    // but not at 99.
    ASSERT_GE(c.offset, end) << c.name << " overlaps the clip before it";
    ASSERT_LE(c.offset + c.size, opus.clips.size()) << c.name << " runs past the end";
    const std::string clip = opus.clips.substr(c.offset, c.size);
    // Comparing at most four bytes is fine for a shorter clip too: it just does not match.
    EXPECT_EQ(clip.compare(0, 4, "OggS"), 0) << c.name << " does not start with an Ogg page";
    EXPECT_NE(clip.find("OpusHead"), std::string::npos) << c.name << " has no Opus header";
    end = c.offset + c.size;
  }
}

TEST_P(NarrationPack, HasAClipForEveryNarrationKey) {
  std::set<std::string> names;
  for (const Clip& c : entries) names.insert(c.name);
  // Clip names carry the voice as a prefix, so a key "x" needs a clip named "male_x".
  for (const std::string& key : ReadKeyList().narration)
    EXPECT_TRUE(names.count("male_" + key)) << GetParam() << ": no clip for \"" << key << "\"";
}

TEST_P(NarrationPack, ClipsAreMp3FramesInsideTheFileWithoutOverlap) {
  std::vector<Clip> byOffset = entries;
  // The overlap check compares neighbours only, which is enough once the clips are in file order.
  std::sort(byOffset.begin(), byOffset.end(),
            [](const Clip& a, const Clip& b) { return a.offset < b.offset; });
  size_t end = 0;
  for (const Clip& c : byOffset) {
    EXPECT_GT(c.size, 0u) << c.name;
    EXPECT_GE(c.offset, end) << c.name << " overlaps the clip before it";
    // Fatal, because the lines below read the clip's bytes from the file.
    ASSERT_LE(c.offset + c.size, clips.size()) << c.name << " runs past the end of clips.bin";
    const auto b0 = static_cast<unsigned char>(clips[c.offset]);
    const auto b1 = static_cast<unsigned char>(clips[c.offset + 1]);
    // An MP3 frame starts with eleven set bits: all of the first byte and the top three of the
    // second. 0xFF 0xFB passes, since 0xFB & 0xE0 is 0xE0.
    EXPECT_TRUE(b0 == 0xFF && (b1 & 0xE0) == 0xE0) << c.name << " does not start with an MP3 frame";
    // Spoken clips last from a fraction of a second to some seconds.
    EXPECT_GT(c.length, 0.1) << c.name;
    EXPECT_LT(c.length, 30.0) << c.name;
    end = c.offset + c.size;
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, NarrationPack, ::testing::ValuesIn(LocaleCodes()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // Test names allow letters, digits and '_' only ("pt-BR").
                           std::string name = info.param;
                           // The results must stay unique, so two codes that differ only in '-'
                           // and '_' could not both be listed.
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace hg::contentcheck
