// A dealt game with every player's phone at the table (the in-process relay): each phone shows
// its own card, the night's private things reach only the phones of the players allowed to see
// them and only while their role is awake, the Mayor picks on their own phone, and the shared
// screen shows none of it.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "GameRun.h"
#include "night/GameState.h"
#include "room/RoomHost.h"

namespace hg::test {
namespace {

const char* kPhones = R"({
  "settings": {"edition": 2, "roleTimer": 3},
  "roles": ["Seer", "FortuneTeller", "Werewolf", "Werewolf", "Minion"],
  "words": {"Easy": ["lantern", "castle", "teapot"]},
  "deal": {"players": ["Ana", "Ben", "Cleo", "Dan", "Eve"], "mayor": "Eve", "seed": 3,
           "phones": true},
  "actions": {"MayorState": {"pick": 1}}
})";

TEST(PhonesTest, EachPhoneShowsOnlyWhatItsPlayerMaySeeAndTheSharedScreenNone) {
  GameRun run(Scenario(kPhones));
  run.Start();
  // The shared screen, sampled every frame of the night.
  bool sharedShowedWord = false, sharedShowedLetters = false, sharedShowedChoices = false,
       sharedShowedCard = false;
  ASSERT_TRUE(run.StepUntil([&] {
    // The players look on their own phones: the shared one is not passed round.
    sharedShowedCard = sharedShowedCard || run.app().IsShown("passPanel");
    sharedShowedWord = sharedShowedWord || run.app().IsShown("magicWordTextLeft");
    sharedShowedLetters = sharedShowedLetters || run.app().IsShown("partialWord");
    sharedShowedChoices = sharedShowedChoices || run.app().IsShown("magicWordChoicesPanel");
    return run.Pushed("DayState");
  })) << run.error;
  EXPECT_FALSE(sharedShowedCard);
  EXPECT_FALSE(sharedShowedWord);
  EXPECT_FALSE(sharedShowedLetters);
  EXPECT_FALSE(sharedShowedChoices);

  const Session& session = run.session();
  ASSERT_TRUE(session.magicWord.has_value());
  const std::string word = *session.magicWord;
  std::map<std::string, Role> roleOf;
  for (const DealtPlayer& p : session.deal.players) roleOf[p.name] = p.role;

  std::set<std::string> sawWord, sawLetters, sawChoices, wereAwake;
  for (const json& e : run.Of("phone")) {
    const std::string name = e["player"];
    const json& view = e["view"];
    const std::string text = view.dump();
    if (view["screen"] == "card") {
      EXPECT_EQ(view["role"], RoleName(roleOf[name])) << name;
      EXPECT_EQ(view["mayor"], name == "Eve") << name;
    }
    if (view["screen"] == "awake") wereAwake.insert(name);
    if (text.find(word) != std::string::npos) sawWord.insert(name);
    if (view.contains("letters")) sawLetters.insert(name);
    if (view.contains("choices")) sawChoices.insert(name);
    if (view["screen"] == "awake" && view["turn"] == "Werewolf")
      EXPECT_EQ(view["fellows"].size(), 1u) << name << " " << text;
    if (view["screen"] == "awake" && view["turn"] == "Minion")
      EXPECT_EQ(view["fellows"].size(), 2u) << text;
  }
  std::set<std::string> wordKnowers;
  std::string fortuneTeller;
  for (const auto& [name, role] : roleOf) {
    if (role == Role::Seer || role == Role::Werewolf || name == "Eve") wordKnowers.insert(name);
    if (role == Role::FortuneTeller) fortuneTeller = name;
  }
  EXPECT_EQ(sawWord, wordKnowers);
  EXPECT_EQ(sawLetters, std::set<std::string>{fortuneTeller});
  EXPECT_EQ(sawChoices, std::set<std::string>{"Eve"});
  EXPECT_EQ(wereAwake.size(), 5u);
  // The Mayor's phone picked the second candidate it was shown.
  EXPECT_EQ(word, session.magicWordChoices[0][1]);

  // The day's timer reaches every phone, and nothing private stays on any.
  ASSERT_TRUE(run.StepUntil([&] { return !run.Of("timer").empty(); })) << run.error;
  run.StepSeconds(2);
  std::map<std::string, json> last;
  for (const json& e : run.Of("phone")) last[e["player"]] = e["view"];
  for (const auto& [name, view] : last) {
    EXPECT_EQ(view["screen"], "day") << name;
    EXPECT_GT(view["secondsLeft"].get<int>(), 0) << name;
  }
}

}  // namespace
}  // namespace hg::test

namespace hg::test {
namespace {

// Play again deals the table anew: every phone is shown its new card before the second night.
TEST(PhonesTest, PlayAgainShowsEveryPhoneItsNewCard) {
  GameRun run(Scenario(R"({
    "settings": {"edition": 2, "roleTimer": 3},
    "roles": ["Seer", "Werewolf", "Werewolf", "MaleVillager", "FemaleVillager"],
    "words": {"Easy": ["lantern", "castle", "teapot", "mitten", "walnut", "parsnip"]},
    "deal": {"players": ["Ana", "Ben", "Cleo", "Dan", "Eve"], "seed": 4, "phones": true},
    "actions": {"MayorState": {"pick": 0}, "DayState": {"press": "Correct"},
                "vote": {"press": "VoteNow"}}
  })"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  const size_t firstGame = run.events.size();
  ASSERT_EQ(run.runner().PlayAgain(&run.error), 0) << run.error;
  std::map<std::string, std::string> cards;
  for (size_t i = firstGame; i < run.events.size(); ++i) {
    const json& e = run.events[i];
    if (e["ev"] == "phone" && e["view"]["screen"] == "card")
      cards[e["player"].get<std::string>()] = e["view"]["role"].get<std::string>();
  }
  ASSERT_EQ(cards.size(), 5u) << "every phone is shown its card again";
  for (const DealtPlayer& p : run.session().deal.players)
    EXPECT_EQ(cards[p.name], RoleName(p.role)) << p.name;
}

// Speed words: the werewolves pick their letter on their own phones, among the word's letters,
// and the shared screen shows no tile of the word while they do.
TEST(PhonesTest, TheWerewolvesPickTheirLetterOnTheirPhones) {
  GameRun run(Scenario(R"({
    "settings": {"edition": 2, "roleTimer": 3, "speedwordsEnabled": true},
    "roles": ["Seer", "Werewolf", "Werewolf", "MaleVillager", "FemaleVillager"],
    "words": {"Easy": ["lantern", "castle", "teapot"]},
    "deal": {"players": ["Ana", "Ben", "Cleo", "Dan", "Eve"], "seed": 4, "phones": true},
    "actions": {"MayorState": {"pick": 0}, "WerewolfState": {"letter": 2}}
  })"));
  run.Start();
  bool sharedShowedTiles = false;
  ASSERT_TRUE(run.StepUntil([&] {
    sharedShowedTiles = sharedShowedTiles || run.app().IsShown("partialWord");
    return run.Pushed("DayState");
  })) << run.error;
  EXPECT_FALSE(sharedShowedTiles);
  const Session& session = run.session();
  ASSERT_TRUE(session.magicWord.has_value());
  // The third distinct letter of the word the phones offered.
  std::string distinct;
  for (char c : *session.magicWord)
    if (distinct.find(c) == std::string::npos) distinct += c;
  EXPECT_EQ(session.speedwordsCharacter, std::string(1, distinct[2]));
  std::set<std::string> offeredLetters;
  for (const json& e : run.Of("phone")) {
    const json& view = e["view"];
    if (view["screen"] == "awake" && view["turn"] == "Werewolf" && view.contains("choices"))
      offeredLetters.insert(e["player"].get<std::string>());
  }
  std::set<std::string> werewolves;
  for (const DealtPlayer& p : session.deal.players)
    if (p.role == Role::Werewolf) werewolves.insert(p.name);
  EXPECT_EQ(offeredLetters, werewolves);
}

}  // namespace
}  // namespace hg::test
