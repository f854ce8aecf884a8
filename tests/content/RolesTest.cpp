// Role cards and presets as the app loads them: each edition has its Mayor card and named cards
// with art, and every player count of an edition's range has a preset the main screen accepts.
#include <gtest/gtest.h>

#include "ContentFiles.h"
#include "backends/headless/HeadlessApp.h"
#include "model/Content.h"

namespace hg::contentcheck {
namespace {

// Loads the game content through a headless app afresh for each test and checks the cards and
// presets it yields. Most tests walk the table of editions and player ranges, using the edition's
// index to reach its Mayor, cards or presets. Cards are handled as pointers into the loaded
// content, so they are valid only while the fixture lives, and two entries are the same card when
// their pointers are equal.
class RoleContent : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessOptions options;
    options.contentRoot = ContentDir().string();
    app = std::make_unique<HeadlessApp>(options);
    content = GameContent::Load(app->files);
    // Runs after loading, so whatever was logged up to then fails the test. The failure is not
    // fatal, and the test body still runs.
    for (const LogLine& line : app->log)
      ADD_FAILURE() << "loading the content logged: " << line.text;
  }
  // Members are destroyed in reverse order, so the content goes before the app whose files it was
  // loaded from.
  std::unique_ptr<HeadlessApp> app;
  std::unique_ptr<GameContent> content;
};

// The main screen's rule for its Play button, over the selected cards.
bool IsValidSelection(const std::vector<const RoleData*>& selected) {
  bool werewolf = false, seer = false, villager = false;
  for (const RoleData* card : selected) {
    werewolf |= card->role == Role::Werewolf;
    // Either of the two roles fills the seer's place.
    seer |= card->role == Role::Seer || card->role == Role::FortuneTeller;
    villager |= card->role == Role::MaleVillager || card->role == Role::FemaleVillager;
  }
  // Two cards are enough when they are a werewolf and a seer, as there is no room for a villager.
  // From three cards on a villager is required: Werewolf, Seer and Mason are refused, while
  // Werewolf, Seer and MaleVillager pass.
  return werewolf && seer && (selected.size() == 2 || (selected.size() > 2 && villager));
}

struct EditionRange {
  Edition edition;
  int minPlayers, maxPlayers;
};

// Both ends are inclusive, so Classic needs presets for 4 through 11, eight counts in all. An
// edition without a row here is passed over by the tests that loop over this table.
const EditionRange kRanges[] = {
    {Edition::Classic, 4, 11},
    {Edition::Base, 4, 10},
    {Edition::Deluxe, 2, 20},
    {Edition::Pellacorn, 4, 11},
};

TEST_F(RoleContent, EveryEditionHasItsMayorAndItsCards) {
  for (const EditionRange& r : kRanges) {
    const int e = Index(r.edition);
    // Fatal, because the next line dereferences the pointer.
    ASSERT_NE(content->mayorRoleData[e], nullptr) << EditionName(r.edition);
    EXPECT_EQ(content->mayorRoleData[e]->role, Role::Mayor) << EditionName(r.edition);
    EXPECT_FALSE(content->roles[e].empty()) << EditionName(r.edition);
    for (const RoleData* card : content->roles[e])
      EXPECT_NE(card->role, Role::Mayor) << EditionName(r.edition) << " offers the Mayor as a card";
  }
}

TEST_F(RoleContent, CardsHaveCaptionsAndArt) {
  // Called on the spot, so each locale's table is read once rather than again for each card.
  const auto tables = [] {
    std::vector<std::map<std::string, std::string>> t;
    for (const std::string& code : LocaleCodes()) t.push_back(StringTable(code + ".json"));
    return t;
  }();
  for (const auto& card : content->cards) {
    for (const auto& table : tables)
      EXPECT_TRUE(table.count(card->localizedDisplayName)) << card->localizedDisplayName;
    for (const std::string& image : {card->portrait, card->background}) {
      EXPECT_FALSE(image.empty()) << RoleName(card->role);
      // An empty name would resolve to the content directory itself, which exists, so the
      // emptiness check above is needed as well.
      EXPECT_TRUE(std::filesystem::exists(ContentDir() / image)) << image;
    }
  }
}

TEST_F(RoleContent, EveryPlayerCountHasAValidPreset) {
  for (const EditionRange& r : kRanges) {
    const auto& presets = content->presets[Index(r.edition)];
    for (int players = r.minPlayers; players <= r.maxPlayers; ++players) {
      const RolePreset* preset = nullptr;
      for (const RolePreset& p : presets)
        if (p.PlayerCount() == players) {
          preset = &p;
          break;
        }
      ASSERT_NE(preset, nullptr) << EditionName(r.edition) << ": no preset for " << players;
      // The main screen selects each card of a preset once: a repeated card would leave fewer
      // cards selected than players counted.
      std::vector<const RoleData*> selected;
      // Compares pointers, not roles: two different Mason cards both count, while the same card
      // listed twice counts once.
      for (const RoleData* card : preset->roles)
        if (std::find(selected.begin(), selected.end(), card) == selected.end())
          selected.push_back(card);
      EXPECT_EQ(static_cast<int>(selected.size()), players)
          << EditionName(r.edition) << " " << players << ": a card is listed twice";
      EXPECT_TRUE(IsValidSelection(selected))
          << EditionName(r.edition) << " " << players << " players: the Play button would stay off";
    }
  }
}

TEST_F(RoleContent, PresetsNeverWakeALoneMason) {
  for (const EditionRange& r : kRanges)
    for (const RolePreset& p : content->presets[Index(r.edition)]) {
      int masons = 0;
      // Each comparison adds 0 or 1. No Mason passes, and so do two or more.
      for (const RoleData* card : p.roles) masons += card->role == Role::Mason;
      EXPECT_NE(masons, 1) << EditionName(r.edition) << " " << p.PlayerCount();
    }
}

TEST_F(RoleContent, DeluxeHasAVillagerForTwoPlayerGames) {
  bool villager = false;
  // Looks at the cards the edition offers rather than its presets, since the rule for two cards
  // does not ask for a villager.
  for (const RoleData* card : content->roles[Index(Edition::Deluxe)])
    villager |= card->role == Role::MaleVillager || card->role == Role::FemaleVillager;
  EXPECT_TRUE(villager);
}

TEST_F(RoleContent, DescriptionsPointAtCardsWithCaptions) {
  const json descriptions = ReadJson(ContentDir() / "roles" / "descriptions.json");
  ASSERT_TRUE(descriptions.is_array());
  const auto en = StringTable("en.json");
  for (const json& d : descriptions) {
    Edition edition;
    // The order matters: value() throws on anything but an object, and edition is set only by a
    // successful parse. The ASSERT leaves the test before an unset edition could be used as an
    // index.
    ASSERT_TRUE(d.is_object() && ParseEdition(d.value("edition", std::string()), &edition))
        << d.dump();
    // The card is a position in its edition's role list, and an entry without one means the first
    // card. With five cards, 4 is the last valid position.
    const size_t card = d.value("card", size_t(0));
    EXPECT_LT(card, content->roles[Index(edition)].size()) << d.dump();
    EXPECT_TRUE(en.count(d.value("description", std::string()))) << d.dump();
  }
}

}  // namespace
}  // namespace hg::contentcheck
