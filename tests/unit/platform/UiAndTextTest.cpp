// The UI tree (layouts, templates, dirty set, input rules) and message formatting.
#include <gtest/gtest.h>

#include "platform/StringFormat.h"
#include "platform/Ui.h"

namespace hg {
namespace {

// Runs the message formatter and the UI tree through their public calls and compares the results
// with fixed expectations. The formatting tests feed tables of messages, arguments and locales to
// FormatMessage, PluralCategory and ValidateMessage. The tree tests make their own UiTree and
// watch it through TakeChanges, which hands over what changed or was removed since the previous
// call and empties that record. A test therefore calls it once before the step it wants to
// observe.
TEST(StringFormatTest, PlaceholdersAndSelects) {
  struct Case {
    const char* message;
    std::vector<std::string> args;
    const char* expected;
  };
  // Doubled braces outside a select give literal ones, so "{{0}}" becomes "{0}" and argument 0 is
  // not put in. Inside a select the same two characters open a branch and then the argument in it:
  // with "a" and "c" the outer select takes branch a, the inner one finds no branch c, and its
  // "other" gives "a-".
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
  // Refused are an unclosed select, a stray closing brace, a name in place of an index, an index
  // too big for an int, and 100. 99 passes although the validator is not told how many arguments
  // will come; FormatMessage leaves a placeholder without its argument as it stands.
  EXPECT_FALSE(ValidateMessage("{0, select, true {x}", &error));
  EXPECT_FALSE(ValidateMessage("text }", &error));
  EXPECT_FALSE(ValidateMessage("{name}", &error));
  EXPECT_FALSE(ValidateMessage("{2147483648}", &error));
  EXPECT_FALSE(ValidateMessage("{100}", &error));
  EXPECT_TRUE(ValidateMessage("{99}", &error));
  EXPECT_TRUE(ValidateMessage("{0} {1, select, a {b} other {c}}", &error));
}

// Plural forms pick the branch by the locale's rules: an exact "=n" first, then the category.
TEST(StringFormatTest, PluralsFollowTheLocale) {
  struct Case {
    const char* locale;
    const char* value;
    const char* category;
  };
  // Values are text, so fractions, signs, empty text and non-numbers can be tried too. In Polish
  // 22 and 104 are "few" by their last digit, while 12 and 112 are "many" because they end in 12,
  // and 21 is "many" since "one" is for 1 itself.
  const Case categories[] = {
      {"en", "1", "one"},        {"en", "0", "other"},  {"en", "2", "other"},
      {"en", "1.5", "other"},    {"de", "1", "one"},    {"de", "21", "other"},
      {"nl", "1", "one"},        {"nl", "0", "other"},  {"fr", "0", "one"},
      {"fr", "1", "one"},        {"fr", "1.5", "one"},  {"fr", "2", "other"},
      {"pt-BR", "0", "one"},     {"pt-BR", "1", "one"}, {"pt-BR", "2", "other"},
      {"es", "1", "one"},        {"es", "0", "other"},  {"it", "1", "one"},
      {"it", "11", "other"},     {"pl", "1", "one"},    {"pl", "2", "few"},
      {"pl", "4", "few"},        {"pl", "5", "many"},   {"pl", "11", "many"},
      {"pl", "12", "many"},      {"pl", "14", "many"},  {"pl", "21", "many"},
      {"pl", "22", "few"},       {"pl", "25", "many"},  {"pl", "112", "many"},
      {"pl", "104", "few"},      {"pl", "0", "many"},   {"pl", "1.5", "other"},
      {"en", "x", "other"},      {"pl", "", "other"},   {"en", "-1", "one"},
      {"fr", "1000000", "many"},
  };
  for (const Case& c : categories)
    EXPECT_EQ(PluralCategory(c.locale, c.value), c.category) << c.locale << " " << c.value;

  // 0 is "many" in Polish, so without the "=0" branch this message would give "0 słów" for it.
  const std::string pl =
      "{0, plural, =0 {brak} one {# słowo} few {# słowa} many {# słów} other {# słowa}}";
  EXPECT_EQ(FormatMessage(pl, {"0"}, "pl"), "brak");
  EXPECT_EQ(FormatMessage(pl, {"1"}, "pl"), "1 słowo");
  EXPECT_EQ(FormatMessage(pl, {"22"}, "pl"), "22 słowa");
  EXPECT_EQ(FormatMessage(pl, {"25"}, "pl"), "25 słów");
  const std::string fr = "{0, plural, one {# mot} other {# mots}}";
  EXPECT_EQ(FormatMessage(fr, {"0"}, "fr"), "0 mot");
  // Same message and number as before: only the locale turns 0 from "one" into "other".
  EXPECT_EQ(FormatMessage(fr, {"0"}, "en"), "0 mots");
  // "#" is the number only inside a plural branch, also in a select nested there.
  EXPECT_EQ(FormatMessage("#{0, plural, one {{1, select, a {# a} other {#}}} other {#s}}#",
                          {"1", "a"}, "de"),
            "#1 a#");
  EXPECT_EQ(FormatMessage("{0, select, 1 {#} other {x}}", {"1"}), "#");
  // Without its argument the plural speaks "other", with "#" as nothing.
  EXPECT_EQ(FormatMessage("{3, plural, one {# one} other {# many}}", {"1"}), " many");
  std::string error;
  EXPECT_FALSE(ValidateMessage("{0, plural, one {x}}", &error)) << "a plural needs other";
  // "single" is no plural category, so the branch could not be chosen by a value.
  EXPECT_FALSE(ValidateMessage("{0, plural, single {x} other {y}}", &error));
  EXPECT_TRUE(ValidateMessage("{0, plural, =0 {x} one {#} other {# {1}}}", &error)) << error;
}

TEST(UiTreeTest, LayoutTemplatesBindingsAndChanges) {
  UiTree tree;
  // Joins the key and the first argument, so a label's text proves both reached the resolver:
  // "hello" with "x" reads "hello:x".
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
  // A template is built and can be found by name, but stays inactive; only copies of it are meant
  // to show.
  Element* row = tree.Find("row");
  EXPECT_FALSE(row->ActiveInHierarchy());
  // Drops the changes made by loading, so that those taken next come from the copy.
  tree.TakeChanges();
  Element* copy = tree.Instantiate(*row, tree.Find("list"));
  EXPECT_TRUE(copy->ActiveInHierarchy());
  EXPECT_EQ(copy->FindChild("rowText")->text(), "row");
  auto changes = tree.TakeChanges();
  EXPECT_FALSE(changes.changed.empty());
  EXPECT_TRUE(tree.TakeChanges().changed.empty());
  int clicks = 0;
  copy->onClick.Add([&] { ++clicks; });
  copy->Click();
  // A click on an element that is not interactable runs no handler, so the count stays at 1.
  copy->SetInteractable(false);
  copy->Click();
  EXPECT_EQ(clicks, 1);
  // The id is read before Destroy, since the element is looked up by it afterwards.
  const int id = copy->id();
  copy->Destroy();
  EXPECT_EQ(tree.FindById(id), nullptr);
  EXPECT_EQ(tree.TakeChanges().removed.size(), 2u);  // the row and its label
  // An unknown type and broken JSON both give null and must leave the root with its one child, the
  // screen loaded first.
  EXPECT_EQ(tree.LoadLayout(R"({"type":"nope"})", tree.root()), nullptr);
  EXPECT_EQ(tree.LoadLayout("{", tree.root()), nullptr);
  EXPECT_EQ(tree.root()->children().size(), 1u);  // nothing left behind by the failed loads
}

TEST(UiTreeTest, AStandInIsFoundByIdButNeitherItNorWhatIsPutUnderItReachesTheBackend) {
  UiTree tree;
  Element* list = tree.root()->AddChild(ElementType::VGroup, "list");
  Element* row = tree.root()->AddChild(ElementType::Button, "row");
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
