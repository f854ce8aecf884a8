// The session's roles, losses and play-again, and the magic-word selection.
#include <gtest/gtest.h>

#include <set>

#include "SettingsRecords.h"
#include "backends/headless/HeadlessApp.h"
#include "model/AppRecords.h"
#include "model/ChosenWords.h"
#include "model/RoleTable.h"
#include "model/Session.h"
#include "model/Settings.h"
#include "model/wordlists/CustomListsDatastore.h"

namespace hg {
namespace {

// A session over two small built-in lists in "en" and a custom list, with a fresh history.
class SessionTest : public ::testing::Test {
 protected:
  HeadlessApp app;
  Settings settings;
  // The records own the content once SetContent has taken it. A test that puts in other content
  // has to set this pointer again, or Card would go on using the old one.
  GameContent* content = nullptr;

  // Each list gives its words as one comma-separated text per difficulty, from Easy to Ridiculous.
  // The repeated cat, and dog and otter shared with Food, are there to show that duplicates are
  // dropped.
  void SetUp() override {
    auto c = std::make_unique<GameContent>();
    content = c.get();
    c->builtinLists.push_back({"en",
                               "Animals",
                               {"cat,dog,Paris,7up,cat", "horse,otter", "", "yak"},
                               true,
                               std::vector<std::string>{"7up", "Paris"}});
    // Written as German writes nouns: only the list's mark tells the name.
    c->builtinLists.push_back(
        {"en", "Capitals", {"Katze,Berlin,Hund"}, false, std::vector<std::string>{"Berlin"}});
    // Has the same name as the English list, so a lookup by name alone would mix Katze and Hund
    // into the English words.
    c->builtinLists.push_back({"de", "Animals", {"Katze,Hund", "", "", ""}, true});
    c->builtinLists.push_back({"en", "Food", {"dog,pear", "apple,otter"}, false});
    records().SetContent(std::move(c));
    app.Step();  // the localization service starts ("en")
  }
  AppRecords& records() { return app.context.records; }
  Session& session() { return records().session; }
  // Initialize copies the settings into the session, so a test changes them first and then calls
  // Start.
  void Start(std::vector<std::string> builtin, Difficulty d = Difficulty::Easy) {
    settings.enabledBuiltinLists = std::move(builtin);
    settings.SetDifficulty(d);
    session().Initialize(settings, records());
  }
  const RoleData* Card(Role r) { return content->AddCard(Edition::Base, r); }
};

TEST_F(SessionTest, RolesAreSortedByWhatTheyDo) {
  Start({"Animals"});
  // The Mayor's card switches the Mayor on but isn't filed with the players: eight cards go in and
  // playerRoles holds seven.
  session().AddRole(Card(Role::Mayor));
  const RoleData* seer1 = Card(Role::Seer);
  const RoleData* seer2 = Card(Role::Seer);
  for (const RoleData* r : {Card(Role::Werewolf), Card(Role::Mason), Card(Role::Werewolf),
                            Card(Role::Mason), Card(Role::Werewolf), seer1, seer2})
    session().AddRole(r);
  EXPECT_TRUE(session().IsMayorEnabled());
  EXPECT_EQ(session().WerewolfCount(), 3);
  EXPECT_EQ(session().MasonCount(), 2);
  EXPECT_EQ(session().playerRoles.size(), 7u);
  // With two cards of the role, the one added last is kept here. The session stores the pointer it
  // was given, so the content has to stay alive as long as the session uses its cards.
  EXPECT_EQ(session().seerRole, seer2);
  for (const RoleData* r : session().playerRoles) EXPECT_NE(r->role, Role::Mayor);
  session().mayorsSecretRole = seer1;
  session().magicWord = "cat";
  // Playing again forgets the word and the Mayor's secret role but keeps the cards on the table.
  session().PlayAgain();
  EXPECT_FALSE(session().magicWord.has_value());
  EXPECT_EQ(session().mayorsSecretRole, nullptr);
  EXPECT_EQ(session().playerRoles.size(), 7u);
}

// Each row of the role table: two cards of the role put it in play by its row's test (one mason
// alone has nobody to see), the card a turn shows is one of them, and a new start clears them.
TEST_F(SessionTest, EveryRolesCardsAreFoundWhereItsRowFilesThem) {
  for (const RoleFacts& row : kRoleTable) {
    Start({});
    // The row holds a pointer to a Session member that tells whether the role is in play; a row
    // without one counts as in play.
    auto inPlay = [&] { return !row.inPlay || (session().*row.inPlay)(); };
    // Rows without a test are left out here, since for them inPlay is true even with no cards.
    EXPECT_FALSE(row.inPlay && inPlay()) << row.name;
    const RoleData* first = Card(row.role);
    const RoleData* second = Card(row.role);
    session().AddRole(first);
    session().AddRole(second);
    EXPECT_TRUE(inPlay()) << row.name;
    const RoleData* shown = session().CardOf(row.role);
    EXPECT_TRUE(shown == first || shown == second) << row.name;
    // Both cards are in playerRoles when the row marks the role as a player's card, and neither is
    // otherwise.
    EXPECT_EQ(session().playerRoles.size(), row.isPlayerCard ? 2u : 0u) << row.name;
    Start({});
    EXPECT_EQ(session().CardOf(row.role), nullptr) << row.name;
    EXPECT_TRUE(session().playerRoles.empty()) << row.name;
  }
}

TEST_F(SessionTest, StartCopiesEverySettingTheGameReads) {
  // The values come from a shared helper, not from the fixture's settings. A setting that
  // Initialize starts to copy needs its own line below.
  session().Initialize(EveryFieldChanged(), records());
  EXPECT_EQ(session().edition, Edition::Pellacorn);
  EXPECT_EQ(session().playerCount, 20);
  EXPECT_EQ(session().difficulty, Difficulty::Ridiculous);
  EXPECT_FALSE(session().narrationEnabled);
  // Numbers are copied as they stand: the negative volume here and the largest and smallest int
  // further down arrive unclamped.
  EXPECT_EQ(session().narrationVolume, -3);
  EXPECT_EQ(session().backgroundAudio, 12);
  EXPECT_EQ(session().backgroundAudioVolume, 1);
  EXPECT_EQ(session().daytimeMusic, 0);
  EXPECT_EQ(session().daytimeMusicVolume, 10);
  EXPECT_FALSE(session().gameTimerEnabled);
  EXPECT_EQ(session().gameTimer, 2147483647);
  EXPECT_FALSE(session().oneMinWarningEnabled);
  EXPECT_FALSE(session().thirtySecWarningEnabled);
  EXPECT_EQ(session().roleTimer, 30);
  EXPECT_TRUE(session().speedwordsEnabled);
  EXPECT_EQ(session().numberOfWords, 5);
  EXPECT_EQ(session().wordChoice, WordChoice::OnlyProperNouns);
  EXPECT_TRUE(session().colorCodeWordsEnabled);
  EXPECT_EQ(session().randomWordNotes, 0);
  EXPECT_EQ(session().randomCongrats, 100);
  // The smallest int is written as a difference because 2147483648 doesn't fit an int literal, and
  // the minus sign is applied after the literal.
  EXPECT_EQ(session().randomFail, -2147483647 - 1);
  EXPECT_EQ(session().fortuneTellerLetters, 7);
  EXPECT_FALSE(session().lettersAutoIncreaseEnabled);
  EXPECT_EQ(session().enabledBuiltinLists, (std::vector<std::string>{"Animals", "Wörter"}));
  EXPECT_EQ(session().enabledCustomLists,
            (std::vector<std::string>{"say \"hi\"\\-2", "tab\there-0"}));
  // Starts equal to the game's difficulty; the secret role may shift it later, when the candidates
  // are drawn.
  EXPECT_EQ(session().sessionDifficulty, Difficulty::Ridiculous);
}

TEST_F(SessionTest, LossesCountOnlyWithAutoIncrease) {
  settings.SetLettersAutoIncreaseEnabled(false);
  Start({});
  // With auto-increase off the loss is ignored, not stored for later.
  session().AddLoss();
  EXPECT_EQ(session().lossesInARow, 0);
  settings.SetLettersAutoIncreaseEnabled(true);
  // The session works on its own copy of the switch, so it has to be started again to see the
  // change.
  Start({});
  for (int i = 0; i < 3; ++i) session().AddLoss();
  EXPECT_EQ(session().lossesInARow, 3);
  session().ResetLosses();
  EXPECT_EQ(session().lossesInARow, 0);
}

TEST_F(SessionTest, WordListsFollowTheLocaleTheHistoryAndTheProperNounRule) {
  // No list is called Missing; it adds nothing and the other two are still read.
  Start({"Animals", "Food", "Missing"});
  // Lists are joined in the order they are enabled and a word keeps its first place: the second
  // cat and Food's dog are dropped, so only pear is added after Animals.
  EXPECT_EQ(session().wordLists[0],
            (std::vector<std::string>{"cat", "dog", "Paris", "7up", "pear"}));
  EXPECT_EQ(session().wordLists[1], (std::vector<std::string>{"horse", "otter", "apple"}));
  EXPECT_TRUE(session().wordLists[2].empty());  // the empty history holds the empty word
  settings.SetWordChoice(static_cast<int>(WordChoice::NoProperNouns));
  Start({"Animals"});
  EXPECT_EQ(session().wordLists[0], (std::vector<std::string>{"cat", "dog"}));
  EXPECT_TRUE(app.LogContains("wordChoice: NoProperNouns, skipping word Paris"));
  settings.SetWordChoice(static_cast<int>(WordChoice::OnlyProperNouns));
  Start({"Animals"});
  // The order is that of the list's text, not of its marks, which name 7up before Paris.
  EXPECT_EQ(session().wordLists[0], (std::vector<std::string>{"Paris", "7up"}));
  // Built-in words: the list's mark decides, not the capital letter.
  Start({"Capitals"});
  // By the capital letter Katze and Hund would pass as names too; the mark leaves Berlin alone.
  EXPECT_EQ(session().wordLists[0], (std::vector<std::string>{"Berlin"}));
  settings.SetWordChoice(static_cast<int>(WordChoice::NoProperNouns));
  Start({"Capitals"});
  EXPECT_EQ(session().wordLists[0], (std::vector<std::string>{"Katze", "Hund"}));
  // Choice 0 filters nothing, so names and common words come together again.
  settings.SetWordChoice(0);
  // Setting the word also writes it to the history, which the next Start reads: dog is then
  // missing from both Animals and Food.
  session().SetMagicWord("dog");
  Start({"Animals", "Food"});
  EXPECT_EQ(session().wordLists[0], (std::vector<std::string>{"cat", "Paris", "7up", "pear"}));
  EXPECT_EQ(app.memoryPrefs.GetString("ChosenWords", "?"), ",dog");
}

// A list that marks no word is read by its marks; one without marks at all (made at run time, as
// the simulator's) by the first letter, or "only proper nouns" would leave it without a word.
TEST_F(SessionTest, ABuiltinListWithoutMarksTellsItsNamesByTheFirstLetter) {
  // An empty set of marks is still a set of marks: no word is a name, so asking for names gives
  // nothing.
  content->builtinLists.push_back(
      {"en", "MarksNone", {"Katze,dog,7up"}, false, std::vector<std::string>{}});
  // Here the marks are left out altogether, which is a different case from an empty set.
  content->builtinLists.push_back({"en", "Unmarked", {"Katze,dog,7up"}, false});
  struct Case {
    const char* list;
    WordChoice rule;
    std::vector<std::string> words;
  };
  for (const Case& c : {
           // By the first letter 7up goes with the names, as Katze does; dog alone counts as a
           // common word. With an empty set of marks all three are common words.
           Case{"MarksNone", WordChoice::OnlyProperNouns, {}},
           Case{"MarksNone", WordChoice::NoProperNouns, {"Katze", "dog", "7up"}},
           Case{"Unmarked", WordChoice::OnlyProperNouns, {"Katze", "7up"}},
           Case{"Unmarked", WordChoice::NoProperNouns, {"dog"}},
       }) {
    settings.SetWordChoice(static_cast<int>(c.rule));
    Start({c.list});
    EXPECT_EQ(session().wordLists[0], c.words) << c.list << " " << WordChoiceName(c.rule);
  }
}

TEST_F(SessionTest, EmptyHistoryHoldsOneEmptyWordUntilCleared) {
  EXPECT_TRUE(records().chosenWords.Contains(""));
  EXPECT_EQ(app.memoryPrefs.GetString("ChosenWords", "?"), "");
  records().chosenWords.Clear();
  EXPECT_FALSE(records().chosenWords.Contains(""));
  Start({"Animals"});
  EXPECT_EQ(session().wordLists[2], (std::vector<std::string>{""}));
}

TEST_F(SessionTest, NumberOfCandidatesAndTheSecretRoleShift) {
  struct Case {
    Difficulty difficulty;
    int numberOfWords;
    Role secret;
    Difficulty expectedSession;
    size_t expectedCount;
  };
  // A word count of 0 lets the difficulty decide: Easy draws 2 and Medium 3. A Seer as the secret
  // role makes the session one step easier, Medium to Easy, and a Werewolf one step harder, Hard
  // to Ridiculous; at either end the difficulty stays put.
  const Case cases[] = {
      {Difficulty::Easy, 0, Role::MaleVillager, Difficulty::Easy, 2},
      {Difficulty::Medium, 0, Role::Seer, Difficulty::Easy, 3},
      {Difficulty::Easy, 0, Role::Seer, Difficulty::Easy, 2},
      {Difficulty::Ridiculous, 0, Role::Werewolf, Difficulty::Ridiculous, 1},
      // Hard has no word (its empty word is in the history): every draw takes from Ridiculous.
      {Difficulty::Hard, 0, Role::Werewolf, Difficulty::Ridiculous, 1},
      {Difficulty::Easy, 1, Role::FortuneTeller, Difficulty::Easy, 1},
      {Difficulty::Easy, 5, Role::Thing, Difficulty::Easy, 5},
  };
  for (const Case& c : cases) {
    settings.SetNumberOfWords(c.numberOfWords);
    Start({"Animals", "Food"}, c.difficulty);
    // Set before the draw, because SetMagicWordChoices reads it to shift the difficulty.
    session().mayorsSecretRole = Card(c.secret);
    session().SetMagicWordChoices();
    EXPECT_EQ(session().sessionDifficulty, c.expectedSession) << DifficultyName(c.difficulty);
    size_t total = 0;
    std::set<std::string> distinct;
    for (int d = 0; d < kDifficultyCount; ++d) {
      // Candidates may come from the game's difficulty and the shifted one; the other lists have
      // to stay empty.
      if (d != Index(c.difficulty) && d != Index(c.expectedSession))
        EXPECT_TRUE(session().magicWordChoices[d].empty());
      total += session().magicWordChoices[d].size();
      distinct.insert(session().magicWordChoices[d].begin(), session().magicWordChoices[d].end());
    }
    EXPECT_EQ(total, c.expectedCount) << DifficultyName(c.difficulty);
    // No word is offered twice, neither within a difficulty nor across the two. In the last case
    // this takes all five Easy words: cat, dog, Paris, 7up and pear.
    EXPECT_EQ(distinct.size(), total);
  }
}

TEST_F(SessionTest, DrawingEndsWhenListsShareWordsOrTheGameDifficultyIsEmpty) {
  // Medium and Hard share every word: fewer distinct words than the count says.
  auto c = std::make_unique<GameContent>();
  c->builtinLists.push_back({"en", "Same", {"", "a,b", "a,b", ""}, false});
  // Taken before the move, which leaves c empty.
  content = c.get();
  records().SetContent(std::move(c));
  settings.SetNumberOfWords(4);
  Start({"Same"}, Difficulty::Medium);
  session().mayorsSecretRole = Card(Role::Werewolf);
  session().SetMagicWordChoices();
  // Four words are asked for, but Medium and the shifted Hard hold just a and b between them. The
  // draw has to stop at two instead of looking for a third.
  EXPECT_EQ(session().magicWordChoices[1].size() + session().magicWordChoices[2].size(), 2u);
  // The game's difficulty has no words but the shifted one does: every draw takes a word.
  auto c2 = std::make_unique<GameContent>();
  c2->builtinLists.push_back({"en", "HardOnly", {"", "", "x,y,z", ""}, false});
  content = c2.get();
  records().SetContent(std::move(c2));
  settings.SetNumberOfWords(3);
  Start({"HardOnly"}, Difficulty::Medium);
  session().mayorsSecretRole = Card(Role::Werewolf);
  session().SetMagicWordChoices();
  // The Werewolf shifts Medium to Hard, so x, y and z all come from there and the count of three
  // is still met.
  EXPECT_EQ(session().magicWordChoices[2].size(), 3u);
  EXPECT_TRUE(session().magicWordChoices[1].empty());
}

TEST_F(SessionTest, CustomListsByKeyAndABadDifficultyIsSkippedWithAWarning) {
  records().customLists = CustomListsDatastore::Load(app.memoryPrefs, app.files);
  CustomListsDatastore& store = *records().customLists;
  auto good = std::make_shared<WordListData>();
  good->listname = "Mine";
  good->difficulty = "1";
  good->wordlist = "kiwi,lime,kiwi";
  auto bad = std::make_shared<WordListData>();
  bad->listname = "Odd";
  bad->difficulty = "7";
  bad->wordlist = "zebra";
  ASSERT_TRUE(store.SaveCustomList(good, false));
  // Saving accepts the difficulty 7; it is when the word lists are built that the list is skipped.
  ASSERT_TRUE(store.SaveCustomList(bad, false));
  // A key is the list's name, a dash and its difficulty. Gone-0 matches no stored list and adds no
  // warning of its own, so the count below stays at one.
  settings.enabledCustomLists = {"Mine-1", "Odd-7", "Gone-0"};
  Start({});
  // Difficulty 1 is Medium, and the repeated kiwi is dropped as in the built-in lists.
  EXPECT_EQ(session().wordLists[1], (std::vector<std::string>{"kiwi", "lime"}));
  EXPECT_EQ(app.LogCount(LogLevel::Warning), 1);
  for (int d = 0; d < kDifficultyCount; ++d)
    for (const auto& w : session().wordLists[d]) EXPECT_NE(w, "zebra");
}

TEST_F(SessionTest, PlayAgainDuringAGameStillReadsTheCustomLists) {
  // No menu root exists while the game scene runs; the store loaded by the splash stays.
  records().customLists = CustomListsDatastore::Load(app.memoryPrefs, app.files);
  auto list = std::make_shared<WordListData>();
  list->listname = "Mine";
  list->difficulty = "0";
  list->wordlist = "kiwi,lime";
  ASSERT_TRUE(records().customLists->SaveCustomList(list, false));
  settings.enabledCustomLists = {"Mine-0"};
  Start({});
  // PlayAgain builds the word lists anew, so the custom list has to be found in the store a second
  // time. No word was chosen in between, so both words are still there.
  session().PlayAgain();
  EXPECT_EQ(session().wordLists[0], (std::vector<std::string>{"kiwi", "lime"}));
}

}  // namespace
}  // namespace hg
