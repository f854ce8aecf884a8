// The shared widgets of the menu screens: hold and long-press timing, toggle and checkmark looks,
// the message panel's actions, the loading pulse and the background logo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/Hushgrove.h"
#include "backends/headless/HeadlessApp.h"
#include "frame/Bootstrapper.h"
#include "presentation/Background.h"
#include "presentation/CheckmarkButton.h"
#include "presentation/DifficultyColors.h"
#include "presentation/HoldTimeButton.h"
#include "presentation/LoadingIndicator.h"
#include "presentation/LongClickButton.h"
#include "presentation/MessagePanel.h"
#include "presentation/RedirectURL.h"
#include "presentation/ToggleButton.h"

namespace hg {
namespace {

// The fixture loads no scene: a test adds components to `host`, hangs their elements under `ui`,
// and wires the two together itself.
struct WidgetsTest : ::testing::Test {
  HeadlessApp app;
  Object* host = nullptr;
  Element* ui = nullptr;
  void SetUp() override {
    host = app.engine.CreateObject("Widgets");
    ui = app.ui().root()->AddChild(ElementType::Panel, "widgets");
  }
  Element* Button(const std::string& name) { return ui->AddChild(ElementType::Button, name); }
  template <class T>
  T* Add() {
    T* t = host->AddComponent<T>();
    return t;
  }
  // Call this after the test has added and configured its components, since `host` is instantiated
  // only here. The extra step gives them one frame before the first check.
  void Start() {
    app.engine.Instantiate(host);
    app.Step();
  }
};

TEST_F(WidgetsTest, HoldTimeButtonRaisesOncePerPressAndOnlyWhileHeld) {
  struct Case {
    float holdSeconds;
    int holds;
  };
  // The hold times bracket the default limit: 0.9 s is too short, 1.2 s is enough, and 3 s still
  // counts once, so the event does not repeat while the button stays down.
  for (const Case c : {Case{0.9f, 0}, Case{1.2f, 1}, Case{3.0f, 1}}) {
    // A separate app for each case keeps the button state and the clock of one hold out of the
    // next.
    HeadlessApp fresh;
    Object* o = fresh.engine.CreateObject("o");
    auto* hold = o->AddComponent<HoldTimeButton>();
    Element* b = fresh.ui().root()->AddChild(ElementType::Button, "b");
    hold->SetButton(b);
    int holds = 0, clicks = 0;
    hold->onHoldTimeExpired.Add([&] { ++holds; });
    b->onClick.Add([&] { ++clicks; });
    fresh.engine.Instantiate(o);
    fresh.Step();
    fresh.Hold("b", c.holdSeconds);
    EXPECT_EQ(holds, c.holds) << c.holdSeconds;
    fresh.Tap("b");  // a short tap after the hold is an ordinary click and no hold
    EXPECT_EQ(holds, c.holds) << c.holdSeconds;
    // One click in total, and it belongs to the tap: the hold before it adds none, not even the
    // 0.9 s one that was too short to raise the event.
    EXPECT_EQ(clicks, 1);
  }
}

TEST_F(WidgetsTest, HoldTimeOfZeroNeverRaises) {
  auto* hold = Add<HoldTimeButton>();
  // A limit of zero switches the hold off rather than making it expire at once, so two seconds of
  // pressing raise nothing.
  hold->holdTime = 0;
  hold->SetButton(Button("b"));
  int holds = 0;
  hold->onHoldTimeExpired.Add([&] { ++holds; });
  Start();
  app.Hold("b", 2);
  EXPECT_EQ(holds, 0);
}

TEST_F(WidgetsTest, LongClickRaisesOnceUntilPressedAgain) {
  auto* longClick = Add<LongClickButton>();
  longClick->SetButton(Button("logo"));
  int n = 0;
  longClick->onLongClick.Add([&] { ++n; });
  Start();
  app.Hold("logo", 3);
  EXPECT_EQ(n, 1);
  // `n` is a running total. This press is too short and leaves it at 1; the next, at 1.1 s, is a
  // new press that passes the limit and makes it 2.
  app.Hold("logo", 0.5f);
  EXPECT_EQ(n, 1);
  app.Hold("logo", 1.1f);
  EXPECT_EQ(n, 2);
}

TEST_F(WidgetsTest, ToggleKeepsColourAndSwitchesImageAndOpacity) {
  ToggleButton toggle;
  toggle.button = Button("t");
  toggle.enabledSprite = "on.svg";
  toggle.disabledSprite = "off.svg";
  EXPECT_EQ(toggle.button->checked(), -1);  // not yet a two-state control
  toggle.SetToggleButtonState(false);
  EXPECT_EQ(toggle.button->checked(), 0);
  EXPECT_EQ(toggle.button->sprite(), "off.svg");
  EXPECT_EQ(toggle.button->color(), (Color{1, 1, 1, 0.4f}));
  EXPECT_FALSE(toggle.IsOn());
  // Red at the off state's opacity shows which parts the toggle writes: switching on lifts alpha
  // from 0.4 to 1 and leaves the red, green and blue set here alone.
  toggle.button->SetColor({1, 0, 0, 0.4f});
  toggle.SetToggleButtonState(true);
  EXPECT_EQ(toggle.button->color(), (Color{1, 0, 0, 1}));
  EXPECT_TRUE(toggle.IsOn());
  EXPECT_EQ(toggle.button->checked(), 1);
}

// WCAG's contrast of two opaque colours.
double Contrast(const Color& a, const Color& b) {
  // Each channel is made linear before weighting, with a straight segment for very dark values and
  // a power curve above it. The weights add up to 1, so white gives 1 and black 0.
  auto luminance = [](const Color& c) {
    auto lin = [](double v) {
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
  };
  const double la = luminance(a), lb = luminance(b);
  // Dividing the lighter by the darker makes the argument order irrelevant and the result at least
  // 1. The 0.05 keeps black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The difficulty colours are text on the Mayor's dark word buttons and fills under Play's dark
// text: both ways they read at 4.5:1, and none is a pure screen primary.
TEST(DifficultyColorsTest, ReadAsTextOnDarkAndUnderDarkTextAndAreMuted) {
  const Color wordButton = ColorFromRgb(0x0c121b), darkText = ColorFromRgb(0x111111);
  for (Difficulty d :
       {Difficulty::Easy, Difficulty::Medium, Difficulty::Hard, Difficulty::Ridiculous}) {
    const Color c = DifficultyColor(d);
    // Names the difficulty in a failure message, which the channel checks below would otherwise
    // not tell apart.
    SCOPED_TRACE(static_cast<int>(d));
    EXPECT_GE(Contrast(c, wordButton), 4.5);
    EXPECT_GE(Contrast(c, darkText), 4.5);
    // The bounds are strict, so a single channel at 0x00 or 0xff is enough to fail a colour.
    for (float channel : {c.r, c.g, c.b}) {
      EXPECT_GT(channel, 0.0f);
      EXPECT_LT(channel, 1.0f);
    }
  }
}

TEST_F(WidgetsTest, CheckmarkDrawsOnlyWhenCheckedAndColoursMarkAndLabel) {
  CheckmarkButton check;
  // A row as the list screens build it: the mark and the label inside the button a player taps.
  Element* row = Button("row");
  check.checkmarkImage = row->AddChild(ElementType::Image, "mark");
  check.labelText =
      row->AddChild(ElementType::Panel, "caption")->AddChild(ElementType::Label, "label");
  check.checkedColor = {0, 1, 0, 1};
  check.uncheckedColor = {0.5f, 0.5f, 0.5f, 1};
  check.SetCheckmarkState(true);
  EXPECT_TRUE(check.IsChecked());
  // `check` was given only the mark and the label, never the row, so the checked state has to
  // reach the button through the elements' parents.
  EXPECT_EQ(row->checked(), 1);
  EXPECT_EQ(check.labelText->color(), check.checkedColor);
  check.SetCheckmarkState(false);
  EXPECT_EQ(row->checked(), 0);
  EXPECT_FALSE(check.checkmarkImage->active());
  EXPECT_EQ(check.labelText->color(), check.uncheckedColor);
  // The mark takes the unchecked colour even though it is inactive now.
  EXPECT_EQ(check.checkmarkImage->color(), check.uncheckedColor);
}

TEST_F(WidgetsTest, MessagePanelRunsTheActionOfShowAndHideDetachesIt) {
  auto* panel = Add<MessagePanel>();
  panel->panel = ui->AddChild(ElementType::Panel, "messagePanel");
  panel->okButton = panel->panel->AddChild(ElementType::Button, "okButton");
  panel->cancelButton = panel->panel->AddChild(ElementType::Button, "cancelButton");
  panel->message = panel->panel->AddChild(ElementType::Label, "message");
  // Hidden before the start, so the panel seen below was brought up by `Show`.
  panel->panel->SetActive(false);
  Start();
  int oks = 0;
  panel->Show(
      "VolumeNotification",
      [&] {
        ++oks;
        // The action closes the panel while its own click is still being handled, so `Hide` has to
        // cope with being called from inside the handler it detaches.
        panel->Hide();
      },
      nullptr, true, false);
  EXPECT_TRUE(app.IsShown("messagePanel"));
  EXPECT_TRUE(app.IsShown("okButton"));
  EXPECT_FALSE(app.IsShown("cancelButton"));
  EXPECT_EQ(panel->message->textKey(), "VolumeNotification");
  ASSERT_TRUE(app.Tap("okButton"));
  EXPECT_EQ(oks, 1);
  EXPECT_FALSE(app.IsShown("messagePanel"));
  int cancels = 0;
  // With no OK action the panel stays open after a tap on OK: closing is up to the actions. Had
  // the first handler survived, `oks` would reach 2.
  panel->Show(
      "ConfirmResetChosen", nullptr, [&] { ++cancels; }, true, true);
  app.Tap("okButton");  // the first action is gone; OK now does nothing
  EXPECT_EQ(oks, 1);
  EXPECT_TRUE(app.IsShown("messagePanel"));
  app.Tap("cancelButton");
  EXPECT_EQ(cancels, 1);
}

TEST_F(WidgetsTest, LoadingIndicatorPulsesBetweenItsScalesWhileShown) {
  auto* pulse = Add<LoadingIndicator>();
  pulse->mark = ui->AddChild(ElementType::Image, "mark");
  pulse->scaleMin = 0.5f;
  pulse->scaleMax = 1.0f;
  pulse->speed = 1.0f;  // half a second from one end to the other
  Start();
  const double start = app.engine.time().time;
  // The exact comparison works only if the pulse stops right on its limit; a scale that overshot
  // 0.5 would never equal it.
  ASSERT_TRUE(app.RunUntil([&] { return pulse->mark->scale() == 0.5f; }, 2));
  EXPECT_NEAR(app.engine.time().time - start, 0.5, 0.05);
  app.Step();
  EXPECT_GT(pulse->mark->scale(), 0.5f);  // turned back at the bottom
  ASSERT_TRUE(app.RunUntil([&] { return pulse->mark->scale() == 1.0f; }, 2));
  // Measured from the same start: 0.5 s down from 1.0 to 0.5 and 0.5 s back up.
  EXPECT_NEAR(app.engine.time().time - start, 1.0, 0.05);
  pulse->mark->SetActive(false);
  const float hiddenAt = pulse->mark->scale();
  app.RunFor(0.3f);
  EXPECT_EQ(pulse->mark->scale(), hiddenAt);
}

// The background logo and the link need the menu root's settings.
struct MenuRootWidgetsTest : WidgetsTest {
  Hushgrove* root = nullptr;
  // The base set-up comes first because it makes `host` and `ui`. The bootstrapper is instantiated
  // before the menu root, and the state machine is added to the root's object ahead of
  // `Hushgrove`.
  void SetUp() override {
    WidgetsTest::SetUp();
    Object* boot = app.engine.CreateObject("Bootstrapper");
    boot->AddComponent<Bootstrapper>();
    app.engine.Instantiate(boot);
    Object* o = app.engine.CreateObject("Hushgrove");
    o->AddComponent<FiniteStateMachine>();
    root =
        o->AddComponent<Hushgrove>(app.context.records, &app.audio, &app.localization, &app.device);
    app.engine.Instantiate(o);
  }
};

TEST_F(MenuRootWidgetsTest, BackgroundLogoFollowsEditionAndLanguage) {
  auto* background = Add<Background>();
  background->logoImage = ui->AddChild(ElementType::Image, "logo");
  // Entries are chosen by position, so their order matters: base is 1, deluxe 2, Polish 3 and
  // Hungarian 4.
  background->logoSprites = {"classic", "base", "deluxe", "pellacorn", "hu"};
  background->settings = &root->settings;
  // A plain assignment is enough before the start, as the logo is first read then. Later changes
  // go through the setters, and the sprite follows at once, without a step in between.
  root->settings.languageCode = "en";
  Start();
  EXPECT_EQ(background->logoImage->sprite(), "base");
  root->settings.SetEdition(Edition::Deluxe);
  EXPECT_EQ(background->logoImage->sprite(), "deluxe");
  root->settings.SetLanguageCode("hu", root->builtinLists());  // also switches to Base
  EXPECT_EQ(background->logoImage->sprite(), "hu");
  // The edition is Base at this point, yet the sprite is not "base": for Polish, as for Hungarian,
  // the language decides before the edition.
  root->settings.SetLanguageCode("pl", root->builtinLists());
  EXPECT_EQ(background->logoImage->sprite(), "pellacorn");
}

TEST_F(MenuRootWidgetsTest, LinkOpensThePolishPageOnlyForPolish) {
  auto* link = Add<RedirectURL>();
  link->URL = "https://example.org/en";
  link->PL_URL = "https://example.org/pl";
  link->settings = &root->settings;
  link->device = &app.device;
  Start();
  // German has no page of its own and gets the general one. English after Polish shows that the
  // choice is made afresh on each call.
  for (const char* language : {"de", "pl", "en"}) {
    root->settings.languageCode = language;
    link->Redirect();
  }
  // Comparing the whole list also checks that each call opens exactly one page, in order.
  EXPECT_EQ(app.device.openedUrls,
            (std::vector<std::string>{"https://example.org/en", "https://example.org/pl",
                                      "https://example.org/en"}));
}

}  // namespace
}  // namespace hg
