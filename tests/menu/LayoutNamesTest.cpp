// Layout names are checked where a scene is built: every element the menu's screens and the game
// scene name is in the shipped layouts, and a layout with one element taken out is reported by
// that name while the scene still builds and plays on.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "MenuFixture.h"

namespace hg {
namespace {

namespace fs = std::filesystem;

// A game started from the menu, run on until the Mayor, having tapped a card, is offered the
// words (the copies of the word button template) and has picked one (the partial word's tiles).
void PlayToTheMayorsWord(HeadlessApp& app) {
  ASSERT_TRUE(app.Tap("playButton"));
  ASSERT_TRUE(app.RunUntil([&] { return app.engine.activeScene() == "Game"; }, 5));
  for (int frame = 0; frame < 60 * 60 && !app.IsShown("magicWordButtonTemplate"); ++frame)
    if (!app.Tap("roleButtonTemplate")) app.Step();
  ASSERT_TRUE(app.Tap("magicWordButtonTemplate")) << "the Mayor was not offered the words";
  app.RunFor(1);
}

TEST_F(MenuTest, EveryMenuScreenAndTheGameFindEveryElementTheyName) {
  StartToMain();
  std::vector<std::string> screens;
  for (State* s : Hushgrove::Instance(app.engine)->fsm->states) screens.push_back(s->name());
  for (const std::string& screen : screens) {
    Show(screen);
    EXPECT_EQ(Current(), screen);
  }
  Show("MainState");
  PlayToTheMayorsWord(app);
  EXPECT_EQ(MissingLayoutNames(), std::vector<std::string>{});
}

struct BrokenCase {
  const char* layout;   // content/layouts/<layout>.json
  const char* element;  // taken out of it, with what it holds
  bool playGame;        // the element is looked up in the game scene
};
void PrintTo(const BrokenCase& c, std::ostream* os) {
  *os << c.layout << " without " << c.element;
}

// The shipped content copied with one element taken out of a layout, removed again afterwards.
struct BrokenContent {
  explicit BrokenContent(const BrokenCase& c)
      : root(fs::temp_directory_path() /
             // The process id keeps two test runs on one machine out of each other's copy.
             ("hushgrove-layout-" + std::string(c.layout) + "-" + c.element + "-" +
              std::to_string(::getpid()))) {
    fs::remove_all(root);
    fs::copy(DefaultContentRoot(), root, fs::copy_options::recursive);
    const fs::path file = root / "layouts" / (std::string(c.layout) + ".json");
    std::stringstream text;
    text << std::ifstream(file).rdbuf();
    nlohmann::json layout = nlohmann::json::parse(text.str(), nullptr, false);
    EXPECT_TRUE(Remove(&layout, c.element)) << c.element;
    std::ofstream(file) << layout.dump();
  }
  ~BrokenContent() { fs::remove_all(root); }
  static bool Remove(nlohmann::json* node, const std::string& name) {
    if (!node->contains("children")) return false;
    nlohmann::json& children = (*node)["children"];
    bool removed = false;
    for (auto it = children.begin(); it != children.end();) {
      if (it->value("name", "") == name) {
        it = children.erase(it);
        removed = true;
      } else {
        removed |= Remove(&*it, name);
        ++it;
      }
    }
    return removed;
  }
  HeadlessOptions Options() const {
    HeadlessOptions o;
    o.contentRoot = root.string();
    return o;
  }
  const fs::path root;
};

class BrokenLayout : private BrokenContent,
                     public MenuTest,
                     public ::testing::WithParamInterface<BrokenCase> {
 protected:
  BrokenLayout() : BrokenContent(GetParam()), MenuTest(Options()) { layoutComplete = false; }
};

TEST_P(BrokenLayout, IsReportedByTheMissingNameAndTheScenePlaysOn) {
  const BrokenCase& c = GetParam();
  StartToMain();
  if (c.playGame) PlayToTheMayorsWord(app);
  const std::vector<std::string> missing = MissingLayoutNames();
  EXPECT_EQ(std::set<std::string>(missing.begin(), missing.end()),
            std::set<std::string>{c.element});
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BrokenLayout,
    ::testing::Values(BrokenCase{"main", "narrationVolumeText", false},  // a settings screen
                      BrokenCase{"main", "playButtonText", false},       // the main screen
                      BrokenCase{"main", "nameText", false},             // in the copied role cards
                      BrokenCase{"wordlists", "saveToCustomListsButton", false},
                      BrokenCase{"game", "voteNowButton", true},
                      BrokenCase{"game", "textLabel", true},  // in the Mayor's word buttons
                      BrokenCase{"game", "partialWordRightTransform", true}),  // gets tiles
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
      return std::string(info.param.layout) + "_" + info.param.element;
    });

}  // namespace
}  // namespace hg
