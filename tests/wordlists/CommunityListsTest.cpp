// The community screens against a loopback service: the catalogue reconcile across fetches, the
// filters, opening, previewing and saving a list, and failed requests.
#include <gtest/gtest.h>

#include <mutex>
#include <set>

#include "ScreenRig.h"
#include "net/WordListsAPI.h"
#include "wordlists/CommunityListsSettingsState.h"
#include "wordlists/WordListWidgets.h"

namespace hg::test {
namespace {

using Names = std::vector<std::string>;

std::string Record(const std::string& dhuid, const std::string& name, const std::string& difficulty,
                   const std::string& category, const std::string& language,
                   const std::string& words = "") {
  return R"({"dhuid":")" + dhuid + R"(","listname":")" + name + R"(","authname":"Ann",)" +
         R"("difficulty":")" + difficulty + R"(","category":")" + category + R"(","Language":")" +
         language + R"(","wordlist":")" + words + R"("})";
}

class CommunityListsTest : public ScreenRig {
 protected:
  void SetUp() override {
    ScreenRig::SetUp();
    server.server.Get("/bridge.php", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex);
      const std::string rm = req.get_param_value("rm");
      ++counts[rm];
      if (failing.count(rm)) {
        res.status = 500;
        return;
      }
      if (rm == "meta")
        res.set_content(meta, "application/json");
      else if (rm == "search")
        res.set_content("[" + catalogue + "]", "application/json");
      else if (rm == "display")
        res.set_content("[" + lists[req.get_param_value("id")] + "]", "application/json");
    });
    server.Start();
    app.context.communityLists()->baseUrl = server.Url();
    SetCatalogue({Record("1", "Zoo", "3", "1", "en"), Record("2", "Tiere", "5", "1", "de"),
                  Record("3", "Snacks", "7", "2", "en"), Record("4", "Fromage", "9", "2", "fr")});
  }
  void SetCatalogue(const std::vector<std::string>& records) {
    std::lock_guard<std::mutex> lock(mutex);
    catalogue.clear();
    for (const std::string& r : records) catalogue += (catalogue.empty() ? "" : ",") + r;
  }
  void SetList(const std::string& dhuid, const std::string& record) {
    std::lock_guard<std::mutex> lock(mutex);
    lists[dhuid] = record;
  }
  void Fail(std::set<std::string> requests) {
    std::lock_guard<std::mutex> lock(mutex);
    failing = std::move(requests);
  }
  int Count(const std::string& rm) {
    std::lock_guard<std::mutex> lock(mutex);
    return counts[rm];
  }
  bool Loading() { return app.IsShown("loadingPanel"); }
  // Opens the catalogue from the word lists menu and waits for the fetch.
  void EnterCatalogue() {
    if (Current() != "WordListsSettingsState") Open("WordListsSettingsState");
    ASSERT_TRUE(app.Tap("communityListsButton"));
    EXPECT_TRUE(Loading());
    ASSERT_TRUE(RunUntilReal(app, [&] { return !Loading(); }));
  }
  Names Shown() { return ShownLists("communityListContent"); }
  void StepFilter(const std::string& button, int times) {
    for (int i = 0; i < times; ++i) ASSERT_TRUE(app.Tap(button));
  }
  void OpenList(const std::string& name) {
    ASSERT_TRUE(TapList("communityListContent", name));
    ASSERT_TRUE(RunUntilReal(app, [&] { return Current() == "CommunityListViewSettingsState"; }));
  }
  CommunityListsSettingsState* Catalogue() {
    return static_cast<CommunityListsSettingsState*>(
        fsm->stateDictionary.at("CommunityListsSettingsState"));
  }

  std::mutex mutex;
  std::string meta = R"([["en","de"],["All","English","Deutsch"],["All","Animals","Food"]])";
  std::string catalogue;
  std::map<std::string, std::string> lists;
  std::map<std::string, int> counts;
  std::set<std::string> failing;
};

TEST_F(CommunityListsTest, CatalogueKeepsButtonPlacesAcrossFetches) {
  EnterCatalogue();
  EXPECT_EQ(Shown(), (Names{"Zoo", "Tiere", "Snacks", "Fromage"}));
  EXPECT_EQ(Count("meta"), 1);
  EXPECT_EQ(Count("search"), 1);
  // Difficulty marks are on the app's scale.
  EXPECT_TRUE(Entry("communityListContent", "Snacks")->Find("difficultyHard")->active());

  // A renamed list keeps its place, a vanished one loses its button, a new one goes last.
  SetCatalogue({Record("5", "Brand new", "3", "1", "en"), Record("3", "Snacks 2", "7", "2", "en"),
                Record("1", "Zoo", "3", "1", "en"), Record("4", "Fromage", "9", "2", "fr")});
  app.Tap("backButton");
  app.log.clear();
  EnterCatalogue();
  EXPECT_EQ(Shown(), (Names{"Zoo", "Snacks 2", "Fromage", "Brand new"}));
  EXPECT_TRUE(app.LogContains("dhuids to destroy: 1"));
  EXPECT_TRUE(app.LogContains("communityListButtons.Count = 4"));
  EXPECT_EQ(Count("meta"), 1);  // the metadata only until it has once arrived
  EXPECT_EQ(Count("search"), 2);
}

// A catalogue of lists `first` to `last`, named by number.
std::vector<std::string> Numbered(int first, int last) {
  std::vector<std::string> records;
  for (int i = first; i <= last; ++i)
    records.push_back(Record(std::to_string(i), "List " + std::to_string(i), "3", "1", "en"));
  return records;
}

Names NumberedNames(std::vector<std::pair<int, int>> ranges) {
  Names names;
  for (auto [first, last] : ranges)
    for (int i = first; i <= last; ++i) names.push_back("List " + std::to_string(i));
  return names;
}

TEST_F(CommunityListsTest, ALargeCatalogueIsBuiltASliceAFrameAndALeftBuildGoesOn) {
  constexpr size_t kSlice = CommunityListsSettingsState::kNewButtonsPerFrame;
  const int lists = static_cast<int>(2 * kSlice + kSlice / 2);
  SetCatalogue(Numbered(1, lists));
  Open("WordListsSettingsState");
  ASSERT_TRUE(app.Tap("communityListsButton"));
  ASSERT_TRUE(RunUntilReal(app, [&] { return Catalogue()->IsReconciling(); }));
  // The frame that read the reply made no button; each later one at most a slice, in reply order,
  // under the loading panel.
  EXPECT_TRUE(Catalogue()->communityListButtons.empty());
  size_t frames = 0;
  while (Catalogue()->IsReconciling()) {
    const size_t before = Catalogue()->communityListButtons.size();
    EXPECT_TRUE(Loading());
    app.Step();
    EXPECT_LE(Catalogue()->communityListButtons.size() - before, kSlice);
    ASSERT_LT(++frames, 10u);
  }
  EXPECT_EQ(frames, 3u);
  app.Step();
  EXPECT_FALSE(Loading());
  EXPECT_EQ(Shown(), NumberedNames({{1, lists}}));
  EXPECT_TRUE(app.LogContains("communityListButtons.Count = " + std::to_string(lists)));

  // Left for the filter screen in the middle of a build, it goes on on return, without a fetch.
  SetCatalogue(Numbered(1, 2 * lists));
  app.Tap("backButton");
  app.Tap("communityListsButton");
  ASSERT_TRUE(RunUntilReal(app, [&] { return Catalogue()->communityListButtons.size() > lists; }));
  ASSERT_TRUE(app.Tap("filterButton"));
  app.Step();
  const size_t left = Catalogue()->communityListButtons.size();
  EXPECT_LT(left, 2u * lists);
  ASSERT_TRUE(app.Tap("applyButton"));
  ASSERT_TRUE(RunUntilReal(app, [&] { return !Catalogue()->IsReconciling() && !Loading(); }));
  EXPECT_EQ(Shown(), NumberedNames({{1, 2 * lists}}));
  EXPECT_EQ(Count("search"), 2);

  // Left for the menu in the middle of a build: the next fetch replaces what was left, and the
  // buttons already made of lists that are gone go too.
  SetCatalogue(Numbered(3 * lists, 4 * lists));
  app.Tap("backButton");
  app.Tap("communityListsButton");
  ASSERT_TRUE(
      RunUntilReal(app, [&] { return Catalogue()->communityListButtons.size() > 2 * lists; }));
  app.Tap("backButton");
  EXPECT_TRUE(Catalogue()->IsReconciling());
  // Kept: lists of the first fetch and of the one left; new: lists made by neither.
  auto kept = Numbered(4 * lists - 4, 4 * lists + 5);
  for (auto range : {Numbered(3 * lists, 3 * lists + 2), Numbered(1, 5)})
    kept.insert(kept.begin(), range.begin(), range.end());
  SetCatalogue(kept);
  EnterCatalogue();
  EXPECT_EQ(Shown(),
            NumberedNames({{1, 5}, {3 * lists, 3 * lists + 2}, {4 * lists - 4, 4 * lists + 5}}));
  EXPECT_EQ(Catalogue()->communityListButtons.size(), 18u);
}

TEST_F(CommunityListsTest, FiltersStepWrapAndApplyOnReturnWithoutAFetch) {
  EnterCatalogue();
  ASSERT_TRUE(app.Tap("filterButton"));
  ASSERT_EQ(Current(), "CommunityListsFilterSettingsState");
  EXPECT_FALSE(app.IsShown("backButton"));
  EXPECT_FALSE(app.IsShown("mainButton"));

  StepFilter("difficultyFilterButton", 3);  // -1 -> Easy -> Medium -> Hard
  EXPECT_EQ(Catalogue()->difficultyFilter, 2);
  EXPECT_EQ(app.FindShown("difficultyFilterText")->textArgs(), (Names{"true", "Hard"}));
  EXPECT_EQ(app.FindShown("filterSummaryText")->textArgs(),
            (Names{"true", "false", "All", "false", "All", "true", "Hard"}));
  ASSERT_TRUE(app.Tap("applyButton"));
  EXPECT_EQ(Current(), "CommunityListsSettingsState");
  EXPECT_EQ(Shown(), Names{"Snacks"});  // service difficulty "7"
  EXPECT_EQ(Count("search"), 1);

  app.Tap("filterButton");
  StepFilter("difficultyFilterButton", 2);  // Hard -> Ridiculous -> all
  EXPECT_EQ(Catalogue()->difficultyFilter, -1);
  StepFilter("languageFilterButton", 1);  // English
  EXPECT_EQ(app.FindShown("languageFilterText")->textArgs(), (Names{"true", "English"}));
  app.Tap("applyButton");
  EXPECT_EQ(Shown(), (Names{"Zoo", "Snacks"}));  // "fr" is in no language filter

  app.Tap("filterButton");
  StepFilter("languageFilterButton", 2);  // Deutsch, then past the last: all
  EXPECT_EQ(Catalogue()->languageFilter, 0);
  StepFilter("categoryFilterButton", 2);  // Food
  app.Tap("applyButton");
  EXPECT_EQ(Shown(), (Names{"Snacks", "Fromage"}));

  app.Tap("filterButton");
  app.Tap("resetButton");
  EXPECT_EQ(app.FindShown("filterSummaryText")->textArgs()[0], "false");
  app.Tap("applyButton");
  EXPECT_EQ(Shown().size(), 4u);
  EXPECT_EQ(Count("search"), 1);
}

// A category reads in the interface's language wherever it is shown; one the string tables do not
// know by its id reads as the service wrote it.
struct CategoryCase {
  std::string locale;
  int category;
  std::string name;
  std::string shown;  // the list view's and the filter's category text
};

void PrintTo(const CategoryCase& c, std::ostream* os) {
  *os << c.locale << ", category " << c.category;
}

class CommunityCategoryTest : public CommunityListsTest,
                              public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(CommunityCategoryTest, CategoryIsNamedInTheInterfacesLanguage) {
  const CategoryCase& c = GetParam();
  {
    std::lock_guard<std::mutex> lock(mutex);
    meta = R"([["en","de","pl"],["All","English","Deutsch","Polski"],)"
           R"(["All / Alle","Animals / Tiere","Food / Essen","3","4","5","6","7","8","9","10",)"
           R"("Space / Weltraum"]])";
  }
  const std::string record = Record("1", "Zoo", "3", std::to_string(c.category), "en", "cow");
  SetCatalogue({record});
  SetList("1", record);
  app.localization.SetSelectedLocale(c.locale);
  app.Step();
  ASSERT_EQ(app.localization.SelectedLocale(), c.locale);
  EnterCatalogue();

  OpenList("Zoo");
  EXPECT_EQ(app.TextOf("listViewCategoryText"), c.shown);
  app.Tap("closeButton");
  ASSERT_TRUE(app.Tap("filterButton"));
  StepFilter("categoryFilterButton", c.category);
  EXPECT_EQ(app.TextOf("categoryFilterText"), c.shown);
  const std::string summary = app.TextOf("filterSummaryText");
  EXPECT_NE(summary.find(": " + c.name), std::string::npos) << summary;
}

INSTANTIATE_TEST_SUITE_P(
    Locales, CommunityCategoryTest,
    ::testing::Values(CategoryCase{"en", 1, "Animals", "Category: Animals"},
                      CategoryCase{"de", 1, "Tiere", "Kategorie: Tiere"},
                      CategoryCase{"pl", 1, "Zwierzęta", "Kategoria: Zwierzęta"},
                      CategoryCase{"pl", 2, "Jedzenie i picie", "Kategoria: Jedzenie i picie"},
                      CategoryCase{"en", 11, "Space / Weltraum", "Category: Space / Weltraum"},
                      CategoryCase{"de", 11, "Space / Weltraum", "Kategorie: Space / Weltraum"}));

TEST_F(CommunityListsTest, ListViewShowsPreviewsAndSaves) {
  SetList("3", Record("3", "Snacks", "7", "2", "en", "chips\\npopcorn\\nnuts\\npretzel\\ncandy"));
  EnterCatalogue();
  OpenList("Snacks");
  EXPECT_EQ(app.TextOf("listViewNameText"), "Snacks");
  EXPECT_EQ(app.FindShown("listViewDifficultyText")->textArgs(), Names{"2"});
  EXPECT_EQ(app.FindShown("listViewCategoryText")->textArgs(), Names{"Food and drink"});
  EXPECT_EQ(app.FindShown("listViewLanguageText")->textArgs(), Names{"English"});
  EXPECT_EQ(app.FindShown("listViewWordCountText")->textArgs(), Names{"5"});
  EXPECT_FALSE(app.IsShown("backButton"));
  EXPECT_TRUE(app.IsShown("closeButton"));
  EXPECT_FALSE(app.IsShown("previewText"));

  app.Tap("previewButton");
  EXPECT_EQ(app.TextOf("previewText"), "chips, popcorn, nuts, pretzel, candy");
  EXPECT_FALSE(app.IsShown("previewButton"));

  app.Tap("saveToCustomListsButton");
  EXPECT_EQ(Message(), "community_list_save_success");
  EXPECT_EQ(app.FindShown("message")->textArgs(), Names{"true"}) << "it says the list is on";
  app.Tap("okButton");
  const WordListData* saved = store->GetCustomList("Snacks-2");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->dhuid, "3");
  EXPECT_EQ(saved->authname, "Ann");
  EXPECT_EQ(saved->Language, "en");
  EXPECT_EQ(saved->wordlist, "chips,popcorn,nuts,pretzel,candy");
  EXPECT_EQ(settings().enabledCustomLists, Names{"Snacks-2"}) << "saved with its switch on";
  app.Tap("saveToCustomListsButton");
  EXPECT_EQ(Message(), "community_list_save_failed");
  app.Tap("okButton");

  // Back to the catalogue without a fetch.
  app.Tap("closeButton");
  EXPECT_EQ(Current(), "CommunityListsSettingsState");
  EXPECT_TRUE(app.IsShown("backButton"));
  EXPECT_EQ(Count("search"), 1);
}

// The view's "Use in games" switch: before a save it says what the save does (on unless switched
// off), and the message after the save says which it was; once saved it switches the list in the
// settings at once. A list of one's own that only shares the name and difficulty is not the one
// it switches.
TEST_F(CommunityListsTest, TheViewsSwitchPutsTheSavedListInPlayOrNot) {
  auto on = [this] {
    return app.FindShown("listViewUseInGamesButton")->sprite() == "images/ui/toggle_on.svg";
  };
  SetList("3", Record("3", "Snacks", "7", "2", "en", "chips,popcorn,nuts,pretzel,candy"));
  auto own = SaveList("Zoo", "0");  // the key a community list "Zoo" at "3" would get
  SetList("1", Record("1", "Zoo", "3", "1", "en", "lion,tiger,bear,wolf,seal"));
  EnterCatalogue();

  OpenList("Zoo");
  EXPECT_TRUE(on()) << "the own list under the key is not this one";
  app.Tap("listViewUseInGamesButton");
  EXPECT_FALSE(on());
  EXPECT_FALSE(settings().IsCustomListEnabled(*own)) << "the own list is left alone";
  app.Tap("closeButton");

  OpenList("Snacks");
  EXPECT_TRUE(on()) << "a new list's switch starts on";
  app.Tap("listViewUseInGamesButton");
  EXPECT_FALSE(on());
  EXPECT_TRUE(settings().enabledCustomLists.empty()) << "not stored yet: nothing switched";
  app.Tap("saveToCustomListsButton");
  EXPECT_EQ(Message(), "community_list_save_success");
  EXPECT_EQ(app.FindShown("message")->textArgs(), Names{"false"}) << "it says the list is off";
  app.Tap("okButton");
  ASSERT_NE(store->GetCustomList("Snacks-2"), nullptr);
  EXPECT_TRUE(settings().enabledCustomLists.empty());
  // Stored now: the switch acts at once, and says so again when the list is opened later.
  app.Tap("listViewUseInGamesButton");
  EXPECT_TRUE(on());
  EXPECT_EQ(settings().enabledCustomLists, Names{"Snacks-2"});
  app.Tap("closeButton");
  settings().ToggleCustomList(*store->GetCustomList("Snacks-2"));  // off on My lists
  OpenList("Snacks");
  EXPECT_FALSE(on());
  app.Tap("listViewUseInGamesButton");
  EXPECT_EQ(settings().enabledCustomLists, Names{"Snacks-2"});
}

// A preview breaks only between words and says "…" only when words are missing from it.
TEST(PreviewWordsTest, WholeWordsAndAnEllipsisOnlyForWordsLeftOut) {
  const struct {
    const char* words;
    size_t maxChars;
    const char* preview;
  } cases[] = {
      {"cat,mouse,dog", 255, "cat, mouse, dog"},
      {"chips\npopcorn\r\nnuts", 255, "chips, popcorn, nuts"},
      {" cat , ,dog ,", 255, "cat, dog"},  // blanks and empty pieces
      {"cat,mouse", 10, "cat, mouse"},     // exactly full: nothing left out
      {"cat,mouse,dog", 12, "cat, mouse\u2026"},
      {"cat,mouse,dog", 9, "cat\u2026"},       // never "cat, mo"
      {"hippopotamus,cat", 5, "hippo\u2026"},  // a first word longer than the preview
      {"\u017c\u00f3\u0142w,kot", 9, "\u017c\u00f3\u0142w, kot"},  // characters, not bytes
      {"", 255, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PreviewWords(c.words, c.maxChars), c.preview) << c.words << " / " << c.maxChars;
}

TEST_F(CommunityListsTest, ListsThatCannotBeSavedAndShortPreviews) {
  const struct {
    const char* name;
    const char* words;
    const char* message;
    const char* preview;
  } cases[] = {
      {"Four", "a,b,c,d", "community_list_validate_failed", "a, b, c, d"},
      {"X", "a,b,c,d,e", "community_list_validate_failed", "a, b, c, d, e"},
      {"Fine", "a,b,c,d,e", "community_list_save_success", "a, b, c, d, e"},
  };
  for (const auto& c : cases) {
    SetList("1", Record("1", c.name, "3", "1", "en", c.words));
    if (Current() != "CommunityListsSettingsState") EnterCatalogue();
    OpenList("Zoo");
    app.Tap("previewButton");
    EXPECT_EQ(app.TextOf("previewText"), c.preview);
    app.Tap("saveToCustomListsButton");
    EXPECT_EQ(Message(), c.message) << c.name;
    app.Tap("okButton");
    app.Tap("closeButton");
  }
  EXPECT_EQ(store->listKeys, Names{"Fine-0"});
}

TEST_F(CommunityListsTest, FailedRequestsAreShownAndTheLoadingPanelGoes) {
  Fail({"meta", "search"});
  Open("WordListsSettingsState");
  app.Tap("communityListsButton");
  ASSERT_TRUE(RunUntilReal(app, [&] { return !Loading(); }));
  EXPECT_EQ(Message(), CommunityListsSettingsState::kRequestFailedKey);
  EXPECT_TRUE(app.LogContains("TODO: implement error handler: HTTP error 500"));
  EXPECT_TRUE(Shown().empty());
  app.Tap("okButton");

  // The metadata is asked for again on the next entry; the old buttons stay when a fetch fails.
  Fail({});
  app.Tap("backButton");
  EnterCatalogue();
  EXPECT_EQ(Count("meta"), 2);
  EXPECT_EQ(Shown().size(), 4u);
  Fail({"search", "display"});
  app.Tap("backButton");
  EnterCatalogue();
  EXPECT_EQ(Shown().size(), 4u);
  app.Tap("okButton");

  // A failed list request still opens the view, with nothing to save.
  OpenList("Zoo");
  EXPECT_EQ(Message(), CommunityListsSettingsState::kRequestFailedKey);
  app.Tap("okButton");
  app.Tap("saveToCustomListsButton");
  EXPECT_EQ(Message(), "");
  EXPECT_EQ(store->ListCount(), 0);
}

TEST_F(CommunityListsTest, LeavingDuringAFetchLeavesNoLoadingPanelBehind) {
  Open("WordListsSettingsState");
  app.Tap("communityListsButton");
  ASSERT_TRUE(Loading());
  app.Tap("filterButton");  // leaves before the reply
  app.Tap("applyButton");
  EXPECT_EQ(Current(), "CommunityListsSettingsState");
  EXPECT_FALSE(Loading());
  RunUntilReal(app, [&] { return Count("search") == 1; });
}

// A reply that arrives while the screen is left is worked through on the next visit; a visit
// whose own fetch fails still ends with the panel gone.
TEST_F(CommunityListsTest, AReplyAfterLeavingNeverLeavesTheLoadingPanelUp) {
  EnterCatalogue();
  SetCatalogue({Record("1", "Zoo", "3", "1", "en"), Record("9", "Late", "3", "1", "en")});
  app.Tap("backButton");
  app.Tap("communityListsButton");
  ASSERT_TRUE(Loading());
  app.keys.SetDown(Key::Back, true);  // leaves while the search is in flight
  app.Step();
  app.keys.SetDown(Key::Back, false);
  app.Step();
  ASSERT_EQ(Current(), "WordListsSettingsState");
  // The reply reaches the screen's handler while the screen is not shown.
  ASSERT_TRUE(RunUntilReal(app, [&] { return Catalogue()->IsReconciling(); }));

  Fail({"search"});
  app.Tap("communityListsButton");
  EXPECT_TRUE(Loading());
  EXPECT_TRUE(RunUntilReal(app, [&] { return !Loading(); }));
  EXPECT_EQ(Message(), CommunityListsSettingsState::kRequestFailedKey);
  EXPECT_EQ(Shown(), (Names{"Zoo", "Late"}));  // the late reply, not lost
}

}  // namespace
}  // namespace hg::test
