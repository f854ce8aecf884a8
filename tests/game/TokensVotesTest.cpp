// The Mayor's answer tokens on the day screen and the vote taken by the phone in a dealt game:
// tokens counting down, undo, a limited kind running out and ending the day as Out of tokens does;
// who was pointed at naming the winner of each hunt, skip, and every player's role at the end.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameRun.h"
#include "model/Session.h"
#include "night/Game.h"
#include "night/GamePanel.h"

namespace hg::test {
namespace {

using Keys = std::vector<std::string>;

GamePanel& Panel() {
  return *RunningGame()->gamePanel;
}

// A game that counts the tokens, with `counts` over the content's, the day's `tokens` steps and,
// unless the tokens end it, Correct after `correctAfter` seconds.
std::string TokenGame(const std::string& counts, const std::string& tokens,
                      double correctAfter = 30) {
  return Scenario(R"({"settings": {"answerTokens": true, "answerTokenCounts": )" + counts +
                  R"(}, "actions": {"DayState": {"press": "Correct", "after": )" +
                  std::to_string(correctAfter) + R"(, "tokens": )" + tokens + "}}}");
}

// What the day said once the guessing ended, up to the hunt.
std::string Outcome(const GameRun& run) {
  for (const std::string& key : run.NarrationIn("DayState"))
    if (key == "everyone_magicword" || key == "everyone_outoftokens" || key == "everyone_outoftime")
      return key;
  return "";
}

TEST(AnswerTokens, TapsCountDownAndTheLastLimitedTokenEndsTheDay) {
  struct Case {
    const char* story;
    const char* counts;
    const char* tokens;
    Keys events;  // "kind given left" of each tap and undo
    const char* outcome;
  };
  const Case cases[] = {
      {"three of three yes-no tokens run out",
       R"({"token_yes_no": 3})",
       R"([{"tap": "token_yes_no", "times": 3}])",
       {"token_yes_no 1 2", "token_yes_no 2 1", "token_yes_no 3 0"},
       "everyone_outoftokens"},
      {"an undo gives one back, so three taps leave one",
       R"({"token_yes_no": 3})",
       R"([{"tap": "token_yes_no", "times": 2}, {"undo": true}, {"tap": "token_yes_no"}])",
       {"token_yes_no 1 2", "token_yes_no 2 1", "token_yes_no 1 2", "token_yes_no 2 1"},
       "everyone_magicword"},
      {"a kind without a limit never runs out",
       R"({"token_yes_no": 2})",
       R"([{"tap": "token_maybe", "times": 5}, {"tap": "token_yes_no"}])",
       {"token_maybe 1 0", "token_maybe 2 0", "token_maybe 3 0", "token_maybe 4 0",
        "token_maybe 5 0", "token_yes_no 1 1"},
       "everyone_magicword"},
      {"the last of a limited kind set to one in the settings",
       R"({"token_so_close": 1})",
       R"([{"tap": "token_maybe"}, {"tap": "token_so_close"}])",
       {"token_maybe 1 0", "token_so_close 1 0"},
       "everyone_outoftokens"},
  };
  for (const Case& c : cases) {
    GameRun run(TokenGame(c.counts, c.tokens));
    ASSERT_EQ(run.Play(), 0) << c.story << ": " << run.error;
    Keys events;
    for (const json& e : run.Of("token"))
      events.push_back(e["kind"].get<std::string>() + " " + std::to_string(e["given"].get<int>()) +
                       " " + std::to_string(e["left"].get<int>()));
    EXPECT_EQ(events, c.events) << c.story;
    EXPECT_EQ(Outcome(run), c.outcome) << c.story;
    // Running out is Out of tokens: the village hunts the werewolf and the losses grow.
    const bool outOfTokens = std::string(c.outcome) == "everyone_outoftokens";
    const Keys said = run.NarrationIn("DayState");
    EXPECT_EQ(std::find(said.begin(), said.end(), "everyone_find") != said.end(), outOfTokens)
        << c.story;
  }
}

TEST(AnswerTokens, TheButtonsShowWhatIsLeftAndUndoOnlyAfterATap) {
  GameRun run(TokenGame(R"({"token_yes_no": 2})", "[]", 600));
  run.Start();
  ASSERT_TRUE(run.StepUntil(
      [] { return RunningGame() && Panel().answerTokensPanel->ActiveInHierarchy(); }));
  GamePanel& panel = Panel();
  const auto& buttons = panel.answerTokenButtons->children();
  const std::vector<TokenKind>& kinds = run.session().answerTokenKinds;
  ASSERT_EQ(buttons.size(), kinds.size());
  ASSERT_EQ(kinds[0].key, "token_yes_no");
  auto countOf = [&](size_t kind) {
    const Element* count = buttons[kind]->Find("tokenCountText");
    return count->textKey() + " " + count->textArgs().at(0);
  };
  EXPECT_EQ(buttons[0]->Find("tokenText")->textKey(), "token_yes_no");
  EXPECT_EQ(countOf(0), "game_tokens_left 2");
  EXPECT_EQ(countOf(1), "game_tokens_given 0");
  EXPECT_FALSE(panel.undoTokenButton->interactable());

  auto tap = [&](Element* e) {
    ASSERT_TRUE(e->AcceptsInput());
    const int id = e->id();
    UiTree* tree = &run.app().ui();
    run.app().engine.QueueInput([tree, id] {
      if (Element* x = tree->FindById(id)) x->Click();
    });
    run.app().Step();
  };
  tap(buttons[0].get());
  EXPECT_EQ(countOf(0), "game_tokens_left 1");
  EXPECT_TRUE(panel.undoTokenButton->interactable());
  tap(panel.undoTokenButton);
  EXPECT_EQ(countOf(0), "game_tokens_left 2");
  EXPECT_FALSE(panel.undoTokenButton->interactable());
  tap(buttons[1].get());
  EXPECT_EQ(countOf(1), "game_tokens_given 1");
  // The day's timer still runs: the tokens only end it once a limited kind is gone.
  EXPECT_TRUE(panel.magicWordTimerPanel->ActiveInHierarchy());
  tap(buttons[0].get());
  tap(buttons[0].get());
  EXPECT_TRUE(run.StepUntil([&] { return !panel.magicWordTimerPanel->ActiveInHierarchy(); }, 2));
}

// Play again starts a new day with every token back: the counts are the day's, not the session's.
TEST(AnswerTokens, PlayAgainGivesEveryTokenBack) {
  GameRun run(TokenGame(R"({"token_yes_no": 2})", R"([{"tap": "token_yes_no", "times": 2}])"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  ASSERT_EQ(run.runner().PlayAgain(&run.error), 0) << run.error;
  Keys lefts;
  for (const json& e : run.Of("token")) lefts.push_back(std::to_string(e["left"].get<int>()));
  EXPECT_EQ(lefts, (Keys{"1", "0", "1", "0"}));
  const Keys said = run.Narration();
  EXPECT_EQ(std::count(said.begin(), said.end(), "everyone_outoftokens"), 2);
}

TEST(AnswerTokens, OffTheDayScreenHasNoTokens) {
  GameRun run(Scenario(R"({"actions": {"DayState": {"press": "Correct", "after": 2}}})"));
  run.Start();
  ASSERT_TRUE(run.StepUntil(
      [] { return RunningGame() && Panel().magicWordTimerPanel->ActiveInHierarchy(); }));
  EXPECT_FALSE(Panel().answerTokensPanel->ActiveInHierarchy());
  EXPECT_TRUE(Panel().answerTokenButtons->children().empty());
  EXPECT_TRUE(run.session().answerTokenKinds.empty());
}

// A dealt game of `roles` for Anna, Ben and Cleo (one more name per extra card), the day ended
// with `press`, the vote's point `point` (a JSON value, or empty for none).
std::string DealtGame(const std::string& roles, const std::string& press, const std::string& point,
                      const std::string& extra = "{}") {
  json patch = json::parse(R"({"deal": {"players": ["Anna", "Ben", "Cleo", "Dan", "Eve"],
                                        "seed": 3}})");
  patch["roles"] = json::parse(roles);
  patch["deal"]["players"].get_ref<json::array_t&>().resize(patch["roles"].size());
  patch["settings"]["playerCount"] = patch["roles"].size();
  patch["actions"]["DayState"] = {{"press", press}};
  json vote = {{"press", "VoteNow"}, {"after", 1}};
  if (!point.empty()) vote["point"] = json::parse(point);
  patch["actions"]["vote"] = vote;
  patch.merge_patch(json::parse(extra));
  return Scenario(patch.dump());
}

TEST(DealtVotes, WhoWasPointedAtNamesTheWinner) {
  struct Case {
    const char* story;
    const char* roles;
    const char* press;
    const char* point;
    const char* winner;  // empty for none named
    const char* extra = "{}";
  };
  const Case cases[] = {
      {"the werewolf finds the Seer", R"(["Werewolf","Seer","MaleVillager"])", "Correct",
       R"({"role": "Seer"})", "werewolf_team"},
      {"the werewolf points at a villager", R"(["Werewolf","Seer","MaleVillager"])", "Correct",
       R"({"role": "MaleVillager"})", "village"},
      {"the werewolf points at the Seer but the table skips",
       R"(["Werewolf","Seer","MaleVillager"])", "Correct", R"("skip")", ""},
      {"a dealt vote that names nobody skips", R"(["Werewolf","Seer","MaleVillager"])", "Correct",
       "", ""},
      {"the word was found and nobody is hunted", R"(["Werewolf","Mason","MaleVillager"])",
       "Correct", "", "village"},
      {"the village votes out the werewolf", R"(["Werewolf","Seer","MaleVillager"])", "OutOfTokens",
       R"({"role": "Werewolf"})", "village"},
      {"the village votes out a villager", R"(["Werewolf","Minion","MaleVillager"])", "OutOfTokens",
       R"({"role": "MaleVillager"})", "werewolf_team"},
      {"the village votes out the Minion", R"(["Werewolf","Minion","MaleVillager"])", "OutOfTokens",
       R"({"role": "Minion"})", "werewolf_team"},
      {"the village votes out the Doppelganger that copied the werewolf",
       R"(["Werewolf","Doppelganger","MaleVillager","Seer"])", "OutOfTokens",
       R"({"role": "Doppelganger"})", "village",
       R"({"settings": {"edition": 2},
           "actions": {"DoppelgangerState": {"tap": "Werewolf"}}})"},
  };
  for (const Case& c : cases) {
    GameRun run(DealtGame(c.roles, c.press, c.point, c.extra));
    ASSERT_EQ(run.Play(), 0) << c.story << ": " << run.error;
    EXPECT_EQ(run.Field("winner", "team"), std::string(c.winner).empty() ? Keys{} : Keys{c.winner})
        << c.story;
    const Keys said = run.Narration();
    const std::string key = std::string(c.winner) + "_wins";
    EXPECT_EQ(std::count(said.begin(), said.end(), key), std::string(c.winner).empty() ? 0 : 1)
        << c.story;
    // Every player's role on the end screen, the Mayor marked, whoever won.
    const Deal& deal = run.session().deal;
    const auto& rows = Panel().dealtRoles->children();
    ASSERT_TRUE(Panel().dealtRolesPanel->ActiveInHierarchy()) << c.story;
    ASSERT_EQ(rows.size(), deal.players.size()) << c.story;
    for (size_t seat = 0; seat < rows.size(); ++seat) {
      const DealtPlayer& p = deal.players[seat];
      EXPECT_EQ(rows[seat]->Find("playerNameText")->text(), p.name) << c.story;
      EXPECT_EQ(rows[seat]->Find("playerRoleText")->textKey(),
                run.session().playerRoles[static_cast<size_t>(p.card)]->localizedDisplayName)
          << c.story;
      EXPECT_EQ(rows[seat]->Find("playerMayorText")->active(), static_cast<int>(seat) == deal.mayor)
          << c.story;
    }
    EXPECT_EQ(Panel().winnerText->active(), !std::string(c.winner).empty()) << c.story;
    // The end buttons come only once the phone has been told (or skipped).
    EXPECT_FALSE(Panel().votePickPanel->ActiveInHierarchy()) << c.story;
    EXPECT_TRUE(Panel().playAgainButton->ActiveInHierarchy()) << c.story;
  }
}

TEST(DealtVotes, WithoutADealThePhoneTakesNoVote) {
  GameRun run(Scenario(R"({"actions": {"DayState": {"press": "Correct"},
                                       "vote": {"press": "VoteNow", "point": "Anna"}}})"));
  ASSERT_EQ(run.Play(), 0) << run.error;
  EXPECT_TRUE(run.Of("pointed").empty());
  EXPECT_TRUE(run.Of("winner").empty());
  EXPECT_FALSE(Panel().dealtRolesPanel->ActiveInHierarchy());
}

TEST(DealtVotes, APointAtNobodyAtTheTableIsTheScenariosFault) {
  GameRun run(DealtGame(R"(["Werewolf","Seer","MaleVillager"])", "Correct", R"("Zed")"));
  EXPECT_EQ(run.Play(), 1);
  EXPECT_EQ(run.error, "actions.vote[0].point: nobody at the table is called Zed");
}

}  // namespace
}  // namespace hg::test
