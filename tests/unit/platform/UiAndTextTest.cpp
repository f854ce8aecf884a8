// The UI tree (layouts, templates, dirty set, input rules) and message formatting.
#include <gtest/gtest.h>

#include "platform/StringFormat.h"
#include "platform/Ui.h"

namespace hg {
namespace {

// Checks FormatMessage and ValidateMessage on literal messages, then drives a UiTree with no
// backend attached. The tree tests build elements from JSON or by hand, alter them, and read what
// a backend would be told through TakeChanges. That call empties the pending set, so where it
// stands between the steps decides which changes a later check sees.
TEST(StringFormatTest, PlaceholdersAndSelects) {
  struct Case {
    const char* message;
    std::vector<std::string> args;
    const char* expected;
  };
  // In the nested case the first brace after "a" opens the branch and the second opens a select
  // inside it, while "{{" in plain text stands for one literal brace. Argument 0 is "a", so that
  // branch is taken; argument 1 is "c", which has no branch, so its other text "a-" results.
  const Case cases[] = {
      {"Hello {0}, {1}!", {"a", "b"}, "Hello a, b!"},
      {"{0, select, true {Tap} false {Do not tap} other {?}} now", {"true"}, "Tap now"},
      {"{0, select, true {Tap} false {Do not tap} other {?}}", {"maybe"}, "?"},
      {"{0, select, werewolf_one {one wolf {1}} other {wolves}}",
       {"werewolf_one", "x"},
       "one wolf x"},
      {"{0,select,a{{1, select, b {ab} other {a-}}} other {z}}", {"a", "c"}, "a-"},
      {"Missing {3}", {"a"}, "Missing {3}"},
      {"Braces {{0}}", {"a"}, "Braces {0}"},
      {"Last {99}", {"a"}, "Last {99}"},
      // Numbers that overflow an int, or wrap to 0 in 32 bits, are refused: the text stays as it
      // is.
      {"Big {2147483648}", {"a"}, "Big {2147483648}"},
      {"Wrap {4294967296}", {"a"}, "Wrap {4294967296}"},
      {"{99999999999999999999, select, a {x} other {y}}",
       {"a"},
       "{99999999999999999999, select, a {x} other {y}}"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatMessage(c.message, c.args), c.expected) << c.message;
  std::string error;
  EXPECT_FALSE(ValidateMessage("{0, select, true {x}", &error));
  EXPECT_FALSE(ValidateMessage("text }", &error));
  EXPECT_FALSE(ValidateMessage("{name}", &error));
  EXPECT_FALSE(ValidateMessage("{2147483648}", &error));
  // The highest index accepted is 99, whatever arguments a message later gets; formatting "{99}"
  // with a single argument leaves the text as written.
  EXPECT_FALSE(ValidateMessage("{100}", &error));
  EXPECT_TRUE(ValidateMessage("{99}", &error));
  EXPECT_TRUE(ValidateMessage("{0} {1, select, a {b} other {c}}", &error));
}

TEST(UiTreeTest, LayoutTemplatesBindingsAndChanges) {
  UiTree tree;
  // Makes the lookup visible in the text: key "hello" with argument "x" must come out as
  // "hello:x".
  tree.SetResolver([](const std::string& key, const std::vector<std::string>& args) {
    return key + (args.empty() ? "" : ":" + args[0]);
  });
  Element* top = tree.LoadLayout(R"({"name":"screen","children":[
      {"type":"label","name":"title","key":"hello","args":["x"]},
      {"type":"vgroup","name":"list"},
      {"type":"button","name":"row","template":true,"children":[{"type":"label","name":"rowText","text":"row"}]}]})",
                                 tree.root());
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(tree.Find("title")->text(), "hello:x");
  Element* row = tree.Find("row");
  EXPECT_FALSE(row->ActiveInHierarchy());
  // Drops the changes from loading, so the next take holds only what Instantiate caused.
  tree.TakeChanges();
  // The template itself stays inactive; its copy is active and brings its own rowText child.
  Element* copy = tree.Instantiate(*row, tree.Find("list"));
  EXPECT_TRUE(copy->ActiveInHierarchy());
  EXPECT_EQ(copy->FindChild("rowText")->text(), "row");
  auto changes = tree.TakeChanges();
  EXPECT_FALSE(changes.changed.empty());
  EXPECT_TRUE(tree.TakeChanges().changed.empty());
  int clicks = 0;
  copy->onClick.Add([&] { ++clicks; });
  copy->Click();
  // The second click must not reach the handler, so the count stays at 1.
  copy->SetInteractable(false);
  copy->Click();
  EXPECT_EQ(clicks, 1);
  // Taken before Destroy, so the lookup afterwards needs nothing from the element.
  const int id = copy->id();
  copy->Destroy();
  EXPECT_EQ(tree.FindById(id), nullptr);
  EXPECT_EQ(tree.TakeChanges().removed.size(), 2u);  // the row and its label
  EXPECT_EQ(tree.LoadLayout(R"({"type":"nope"})", tree.root()), nullptr);
  EXPECT_EQ(tree.LoadLayout("{", tree.root()), nullptr);
  EXPECT_EQ(tree.root()->children().size(), 1u);  // nothing left behind by the failed loads
}

TEST(UiTreeTest, AStandInIsFoundByIdButNeitherItNorWhatIsPutUnderItReachesTheBackend) {
  UiTree tree;
  Element* list = tree.root()->AddChild(ElementType::VGroup, "list");
  Element* row = tree.root()->AddChild(ElementType::Button, "row");
  // Clears the two AddChild entries; otherwise row would show up in the exact comparison below.
  tree.TakeChanges();
  Element* standIn = tree.CreateStandIn("missingList");
  EXPECT_EQ(tree.FindById(standIn->id()), standIn);
  EXPECT_EQ(tree.Find("missingList"), nullptr);  // not in the tree a player sees
  Element* copy = tree.Instantiate(*row, standIn);
  standIn->SetActive(false);
  copy->SetText("x");
  list->SetText("shown");  // the tree itself still reports its changes
  EXPECT_EQ(tree.TakeChanges().changed, std::vector<int>{list->id()});
  const int copyId = copy->id();
  copy->Destroy();
  EXPECT_EQ(tree.FindById(copyId), nullptr);
}

}  // namespace
}  // namespace hg
