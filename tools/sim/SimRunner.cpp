// The simulator's game: session set-up, the players' actions, and the event lines.
#include "SimRunner.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/GameScene.h"
#include "day/DayState.h"
#include "frame/Bootstrapper.h"
#include "model/ChosenWords.h"
#include "model/Session.h"
#include "night/DealState.h"
#include "night/DoppelgangerState.h"
#include "night/Game.h"
#include "night/GamePanel.h"
#include "night/MayorState.h"
#include "night/WerewolfState.h"
#include "presentation/PartialWord.h"
#include "room/RoomPlayer.h"

namespace hg::sim {

using nlohmann::json;

namespace {

// A run with no event for this many simulated seconds counts as ended, not failed, so a scenario
// that leaves the game waiting for a tap still returns 0 from Play.
constexpr double kIdleSeconds = 30;
// Measured from playStart_, which Play sets anew, so each replay gets the full span. The message
// in Step spells out the hours and has to change with this value.
constexpr double kLongestGame = 6 * 3600;
// SetUpSession removes lists of this name before adding its own, so a repeated set-up does not
// leave two.
constexpr const char* kScenarioList = "(scenario)";

// A control a player can use: on screen, interactable, and something listens to it.
bool Ready(Element* e) {
  return e && e->AcceptsInput() && e->onClick.Count() > 0;
}

// Yields a quoted, escaped JSON string. The replace handler puts a substitute character where the
// UTF-8 is broken; the default handler would throw in the middle of a run.
std::string Text(const std::string& s) {
  return json(s).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string Texts(const std::vector<std::string>& list) {
  return json(list).dump(-1, ' ', false, json::error_handler_t::replace);
}

// Starts with a comma so that fields can be chained behind the head written by Emit. The value
// must already be JSON: "given" with "3" becomes ,"given":3, while text has to go through Text
// first.
std::string Field(const char* name, const std::string& value) {
  return std::string(",\"") + name + "\":" + value;
}

std::string Bool(bool b) {
  return b ? "true" : "false";
}

}  // namespace

// Null until the Game component exists and has started, so Drive and PlayAgain do not touch a
// half-built panel.
Game* RunningGame(const Engine& engine) {
  Game* game = engine.FindComponent<Game>();
  return game && game->started() ? game : nullptr;
}

// What the players have done so far and since when each control has been waiting.
struct SimRunner::Impl {
  // Values of Now(); -1 means the control is not waiting. PressAfter sets and clears them.
  double mayorTapSince = -1, mayorPickSince = -1, doppelgangerTapSince = -1, letterSince = -1,
         confirmSince = -1, daySince = -1, voteSince = -1;
  // Set once the input is queued and kept for the rest of the game, so each action happens once.
  // PlayAgain replaces the whole Impl, which makes the next game play the same actions again.
  bool mayorTapped = false, mayorPicked = false, doppelgangerTapped = false, letterPicked = false,
       confirmed = false, dayPressed = false;
  // Index into scenario_.votes; -1 until the first hunt begins.
  int hunt = -1;
  bool huntShown = false, votePressed = false;
  // The pass-the-phone round: 0 waits to hold, 1 holds the card up, 2 waits to tap Next.
  int lookStep = 0;
  // Shared by the three look steps, so each step has to leave it at -1 for the next.
  double lookSince = -1;
  size_t tokenStep = 0;
  int tokenTaps = 0;  // of the current step
  double tokenSince = -1, pointSince = -1;
  bool pointShown = false;
  // Pauses run in list order, one at a time; one whose start falls inside the previous pause has
  // to wait for that pause to end.
  size_t pauseIndex = 0;
  bool paused = false;
  double pausedAt = 0;
};

// Kept behind a unique_ptr so that its address stays put when phones_ grows. Members are destroyed
// in reverse order, so the player goes before the preferences it was built with.
struct SimRunner::Phone {
  MemoryPreferences prefs;
  std::unique_ptr<RoomPlayer> player;
  std::string shown;  // the view last reported
};

// Builds the headless app and hooks the log, the session trace and scene loading up to this
// object; the game itself begins in Start. The relay has to be created before HeadlessApp, because
// the options carry its pointer.
SimRunner::SimRunner(const Scenario& scenario, const SimOptions& options, LineSink out)
    : scenario_(scenario), options_(options), out_(std::move(out)), impl_(new Impl) {
  HeadlessOptions o;
  if (scenario.deal && scenario.deal->phones) {
    relay_ = std::make_unique<RoomRelay>(options.seed);
    o.room = relay_.get();
  }
  o.seed = options.seed;
  o.clipSeconds = options.clipSeconds;
  o.locale = scenario.settings.languageCode;
  app_ = std::make_unique<HeadlessApp>(o);
  app_->frameSeconds = options.frameSeconds;
  log::SetSink([this](LogLevel level, const std::string& text) {
    // Event() also refreshes the idle clock, so a log line counts as activity.
    if (Event()) Emit("log", Field("level", Text(LogLevelName(level))) + Field("text", Text(text)));
  });
  app_->context.records.session.trace = this;

  Engine& engine = app_->engine;
  engine.onSceneLoadStarted = [this](const std::string& name) {
    if (name == "Game") ended_ = false;  // Play again: a new game begins
    if (Event()) Emit("scene", Field("name", Text(name)));
  };
  engine.RegisterScene("Bootstrapper", [](Engine& e) {
    Object* o = e.CreateObject("Bootstrapper");
    o->AddComponent<Bootstrapper>()->sceneToLoad = "Game";
    e.Instantiate(o);
  });
  RegisterGameScene(engine, app_->context);
  // The menu is not part of the simulation: Stop and Main land in an empty scene.
  engine.RegisterScene("Main", [](Engine& e) { e.Instantiate(e.CreateObject("Main")); });
}

// The log sink captures this, so it is cleared before anything is torn down. The phones go next,
// while the app and the relay they were built on still exist.
SimRunner::~SimRunner() {
  log::SetSink({});
  phones_.clear();
  app_.reset();
}

// Opens the room under the dealt names, then joins one phone per player and claims a seat for
// each. It does nothing without a room host or a completed deal.
void SimRunner::SeatPhones() {
  RoomHost* host = app_->context.tableRoom();
  const Deal& deal = app_->context.records.session.deal;
  if (!host || !deal.IsDealt()) return;
  std::vector<std::string> names;
  for (const DealtPlayer& p : deal.players) names.push_back(p.name);
  host->SetNames(names, false);
  host->Open();
  // The relay delivers on the next poll: a few rounds open the room, seat and place every phone.
  auto settle = [&] {
    // Each round polls the host and then the phones, so messages can go back and forth several
    // times. Updating by 0 lets no time pass for either side.
    for (int round = 0; round < 8; ++round) {
      host->Update(0);
      for (auto& phone : phones_) phone->player->Update(0);
    }
  };
  // No phones exist yet, so this only drives the host, before its code is read for the joins
  // below.
  settle();
  for (size_t i = 0; i < names.size(); ++i) {
    auto phone = std::make_unique<Phone>();
    phone->player = std::make_unique<RoomPlayer>(*relay_, phone->prefs);
    phone->player->Join(host->code());
    phones_.push_back(std::move(phone));
  }
  settle();
  // Phone i claims seat i. UpdatePhones and Drive rely on this when they use one index for both
  // phones_ and deal.players.
  for (size_t i = 0; i < phones_.size(); ++i) phones_[i]->player->Claim(static_cast<int>(i));
  settle();
  TableMoment dealt;
  dealt.phase = TableMoment::Phase::Deal;
  host->Show(deal, dealt);
}

// Advances each phone by one frame and reports its view only when it differs from the last one
// reported, so an unchanged screen gives no event and does not hold off the idle end.
void SimRunner::UpdatePhones() {
  const Deal& deal = app_->context.records.session.deal;
  for (size_t i = 0; i < phones_.size(); ++i) {
    RoomPlayer& player = *phones_[i]->player;
    player.Update(static_cast<float>(options_.frameSeconds));
    // Serves both as the key for comparison and as the event's value; being JSON already, it goes
    // into Field without Text.
    const std::string view = ViewMessage(player.view()).dump();
    if (view == phones_[i]->shown) continue;
    phones_[i]->shown = view;
    // A player looks at their card as soon as their phone shows it.
    if (player.view().screen == SeatScreen::Card) player.Looked();
    if (Event() && i < deal.players.size())
      Emit("phone", Field("player", Text(deal.players[i].name)) + Field("view", view));
  }
}

// Prepares the records in the order they depend on each other: word lists, chosen words, settings,
// session, cards, deal and at last the phones, which need a finished deal.
void SimRunner::SetUpSession() {
  // The string tables are ready before the session looks up the word lists of the locale.
  app_->localization.Tick();
  const std::string locale = app_->localization.SelectedLocale();
  Settings settings = scenario_.settings;
  AppRecords& records = app_->context.records;
  GameContent& content = records.content();
  auto& lists = content.builtinLists;
  lists.erase(std::remove_if(lists.begin(), lists.end(),
                             [](const BuiltinListData& l) { return l.listName == kScenarioList; }),
              lists.end());
  if (scenario_.words) {
    BuiltinListData list;
    list.locale = locale;
    list.listName = kScenarioList;
    // One comma-joined string per difficulty, in array order: cat and dog become "cat,dog". A
    // difficulty without words still adds an empty string, so the positions stay aligned.
    for (const auto& words : *scenario_.words) {
      std::string text;
      for (size_t i = 0; i < words.size(); ++i) text += (i ? "," : "") + words[i];
      list.wordLists.push_back(text);
    }
    lists.push_back(list);
    // The scenario's list becomes the only enabled one, so no other words mix in. This changes the
    // local copy; scenario_ keeps its own settings.
    settings.enabledBuiltinLists = {kScenarioList};
    settings.enabledCustomLists.clear();
  } else if (settings.enabledBuiltinLists.empty()) {
    // With neither scenario words nor enabled built-in lists, the default lists of the selected
    // locale are switched on.
    for (const BuiltinListData& l : lists)
      if (l.isDefault && l.locale == locale) settings.enabledBuiltinLists.push_back(l.listName);
  }

  Preferences* prefs = &records.prefs;
  if (scenario_.chosenWords) {
    std::string joined;
    for (size_t i = 0; i < scenario_.chosenWords->size(); ++i)
      joined += (i ? "," : "") + (*scenario_.chosenWords)[i];
    prefs->SetString(ChosenWords::KEY, joined);
  } else {
    // Removes words left in the preferences, so that Load below does not bring back an earlier
    // history.
    prefs->DeleteKey(ChosenWords::KEY);
  }
  records.chosenWords.Load();

  records.settings = settings;
  // Set after the assignment above, which overwrites the whole settings object and this pointer
  // with it.
  records.settings.session = &records.session;
  records.session.lossesInARow = scenario_.lossesInARow;
  records.session.Initialize(settings, records);
  const int edition = Index(settings.edition);
  std::vector<const RoleData*> used;
  // Hands out each card of the edition at most once: two Werewolf entries take two different
  // Werewolf cards if the edition has them. When no unused card of the role is left, AddCard
  // supplies one.
  auto card = [&](Role role) -> const RoleData* {
    for (const RoleData* c : content.roles[edition]) {
      if (c->role != role || std::find(used.begin(), used.end(), c) != used.end()) continue;
      used.push_back(c);
      return c;
    }
    return content.AddCard(settings.edition, role);
  };
  const RoleData* mayor = content.mayorRoleData[edition];
  // The Mayor card is added first; the scenario's roles follow in their given order.
  records.session.AddRole(mayor ? mayor : content.AddCard(settings.edition, Role::Mayor));
  for (Role role : scenario_.roles) records.session.AddRole(card(role));
  // Deals what AddRole has collected, so it has to come after the last card.
  if (scenario_.deal) DealCards(*scenario_.deal);
  if (relay_ && phones_.empty()) SeatPhones();
}

// Failures are not returned but left in dealError_; Step reports them before it runs a frame.
void SimRunner::DealCards(const DealSetup& setup) {
  AppRecords& records = app_->context.records;
  Localization& localization = app_->localization;
  const int count =
      setup.players.empty() ? records.settings.playerCount : static_cast<int>(setup.players.size());
  const std::vector<std::string> names = TableNames(setup.players, count, [&](int seat) {
    return localization.GetString("deal_player_name", {std::to_string(seat)});
  });
  // Seats count from 0. If both a seat and a name are given, a matching name replaces the seat.
  std::optional<int> mayor = setup.mayorSeat;
  if (setup.mayorName) {
    // The loop does not stop at a match, so of two players with the same name the later seat
    // becomes Mayor.
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == *setup.mayorName) mayor = static_cast<int>(i);
    if (!mayor) {
      dealError_ = "deal.mayor: nobody at the table is called " + *setup.mayorName;
      return;
    }
  }
  // The cast turns a negative seat into a huge number, so this one test catches both ends of the
  // range.
  if (mayor && static_cast<size_t>(*mayor) >= names.size()) {
    dealError_ = "deal.mayor: seat " + std::to_string(*mayor) + " but the table has " +
                 std::to_string(names.size()) + " players";
    return;
  }
  // Seeded right before the deal, so the random numbers drawn during set-up do not influence who
  // gets which card.
  if (setup.seed) records.random.Seed(*setup.seed);
  if (!records.session.DealCards(names, mayor)) {
    dealError_ = "deal: " + std::to_string(names.size()) + " players cannot be dealt " +
                 std::to_string(records.session.playerRoles.size()) + " cards";
    return;
  }
  if (!Event()) return;
  std::vector<std::string> roles;
  for (const DealtPlayer& p : records.session.deal.players) roles.push_back(RoleName(p.role));
  Emit("deal", Field("players", Texts(names)) + Field("roles", Texts(roles)) +
                   Field("mayor", Text(names[static_cast<size_t>(records.session.deal.mayor)])));
}

void SimRunner::Start() {
  SetUpSession();
  lastEvent_ = playStart_ = app_->engine.time().unscaledTime;
  app_->engine.LoadSceneNow("Bootstrapper");
}

int SimRunner::Run(std::string* error) {
  Start();
  return Play(error);
}

// Clicks the panel's Play again button and runs the next game in the same app. It fails unless the
// previous game has ended and the button accepts input.
int SimRunner::PlayAgain(std::string* error) {
  Game* game = RunningGame(app_->engine);
  Element* button = game && game->gamePanel ? game->gamePanel->playAgainButton : nullptr;
  if (!ended_ || !Ready(button)) {
    *error = "Play again is not offered";
    return 1;
  }
  // The history would run out of words over many games; the recorders would only grow.
  app_->context.records.chosenWords.Clear();
  app_->audio.played.clear();
  app_->localization.clipRequests.clear();
  *impl_ = Impl();
  // Cleared before Play, or its first Step would return Ended at once.
  ended_ = false;
  const int id = button->id();
  UiTree* tree = &app_->ui();
  // Captures the id and not the pointer, since the element may be gone by the time the input is
  // handled; the lookup then finds nothing and the click is dropped.
  app_->engine.QueueInput([tree, id] {
    if (Element* e = tree->FindById(id)) e->Click();
  });
  return Play(error);
}

// Steps until the run ends or fails: 0 for an end, including one through idleness, and 1 for a
// failure with *error filled in.
int SimRunner::Play(std::string* error) {
  lastEvent_ = playStart_ = app_->engine.time().unscaledTime;
  for (;;) {
    const Status status = Step(error);
    if (status != Status::Running) return status == Status::Ended ? 0 : 1;
  }
}

// One frame: the players act on the screen as the last frame left it, then the app advances, then
// the phones catch up. The end is tested after the phones, so they still receive the final view.
SimRunner::Status SimRunner::Step(std::string* error) {
  if (!dealError_.empty()) {
    *error = dealError_;
    return Status::Failed;
  }
  if (!Drive(error)) return Status::Failed;
  app_->Step();
  UpdatePhones();
  if (ended_) return Status::Ended;
  // A scenario's own pause is quiet by design; idleness counts only while the game runs.
  if (impl_->paused) lastEvent_ = app_->engine.time().unscaledTime;
  // With the last event at 100 s, a silent run ends at 130 s.
  if (app_->engine.time().unscaledTime - lastEvent_ >= kIdleSeconds) return Status::Ended;
  if (app_->engine.time().unscaledTime - playStart_ > kLongestGame) {
    *error = "the game did not end within 6 simulated hours";
    return Status::Failed;
  }
  return Status::Running;
}

// Seconds since the Game scene became active, and 0 before that. It runs on unscaled time, and the
// scenario's waits and pauses are measured with it.
double SimRunner::Now() const {
  return gameStart_ < 0 ? 0 : app_->engine.time().unscaledTime - gameStart_;
}

// More than a test: it starts the game clock once the Game scene is active, refreshes the idle
// clock, and only then tells whether anyone reads the lines. Callers therefore put it first in
// their conditions, and call it even when nothing will be written.
bool SimRunner::Event() {
  const FrameTime& time = app_->engine.time();
  if (gameStart_ < 0 && app_->engine.activeScene() == "Game") gameStart_ = time.unscaledTime;
  lastEvent_ = time.unscaledTime;
  return static_cast<bool>(out_);
}

void SimRunner::Emit(const char* kind, const std::string& fields) {
  // Only the short head passes through the fixed buffer, where snprintf would cut it off; the
  // fields can be of any length and are appended as strings.
  char head[96];
  std::snprintf(head, sizeof head, "{\"t\":%.3f,\"frame\":%llu,\"ev\":\"%s\"", Now(),
                static_cast<unsigned long long>(app_->engine.time().frameCount), kind);
  out_(head + fields + "}");
}

// ---- The players ----

// Presses `e` once it has waited `after` seconds ready for input (`since`: when it became ready).
bool SimRunner::PressAfter(Element* e, float after, double* since) {
  const double now = Now();
  // A control that stops being usable loses the time it has waited and starts over when it comes
  // back.
  if (!Ready(e)) {
    *since = -1;
    return false;
  }
  if (*since < 0) *since = now;
  // The small margin absorbs rounding: a wait of 0.5 whose frame times add up to 0.4999999 still
  // presses on this frame and not one later.
  if (now - *since + 1e-6 < after) return false;
  const int id = e->id();
  UiTree* tree = &app_->ui();
  // Sends the full sequence, so listeners to any of the three are reached. The true returned below
  // means queued, not yet handled.
  app_->engine.QueueInput([tree, id] {
    if (Element* x = tree->FindById(id)) {
      x->Press();
      x->Release();
      x->Click();
    }
  });
  *since = -1;
  return true;
}

// Called every frame, it compares the current state with the scenario and queues whatever is due.
// False means the scenario asks for something the game does not offer; waiting for a control is
// true.
bool SimRunner::Drive(std::string* error) {
  Game* game = RunningGame(app_->engine);
  GamePanel* panel = game ? game->gamePanel : nullptr;
  State* current = game && game->fsm ? game->fsm->CurrentState() : nullptr;
  if (!panel) return true;
  Impl& s = *impl_;
  const double now = Now();
  auto press = [this](Element* e, float after, double* since) {
    return PressAfter(e, after, since);
  };
  // Returns false only on an error. No action, an action already done, or buttons not built yet
  // all count as nothing to do this frame.
  auto tapCard = [&](const GameState& state, const RoleTap& action, const char* path, double* since,
                     bool* done) {
    if (!action.tap || *done || state.roleButtons.empty()) return true;
    for (const auto& b : state.roleButtons) {
      // The first button of the role is used, and the search stops there even while the wait is
      // running, so `since` belongs to a single button.
      if (b->GetRoleData() && b->GetRoleData()->role == *action.tap) {
        *done = press(b->button(), action.after, since);
        return true;
      }
    }
    *error = std::string(path) + ": no card of role " + RoleName(*action.tap) + " is offered";
    return false;
  };

  // Pause and resume on the game clock.
  if (s.pauseIndex < scenario_.pauses.size()) {
    const PauseAction& p = scenario_.pauses[s.pauseIndex];
    // With no wait, PressAfter needs no memory between frames: it presses on the first frame the
    // button is ready.
    double unused = -1;
    if (!s.paused && now >= p.at && press(panel->pauseButton, 0, &unused)) {
      s.paused = true;
      // The length counts from the actual press: a pause at 20 for 5 that could only be pressed at
      // 21 resumes at 26, not 25.
      s.pausedAt = now;
    } else if (s.paused && now >= s.pausedAt + p.duration &&
               press(panel->resumeButton, 0, &unused)) {
      s.paused = false;
      ++s.pauseIndex;
    }
  }

  if (auto* deal = dynamic_cast<DealState*>(current)) {
    const LookAction& a = scenario_.look;
    UiTree* tree = &app_->ui();
    // Sends press and release separately, because PressAfter sends both at once and the card has
    // to be held up for a while.
    auto queue = [&](Element* e, bool down) {
      const int id = e->id();
      app_->engine.QueueInput([tree, id, down] {
        if (Element* x = tree->FindById(id)) down ? x->Press() : x->Release();
      });
    };
    Element* hold = deal->passHoldButton;
    // Ready() does not fit here: it looks for click listeners, while this button is used through
    // onPress.
    if (s.lookStep == 0 && hold->AcceptsInput() && hold->onPress.Count() > 0) {
      if (s.lookSince < 0) s.lookSince = now;
      if (now - s.lookSince + 1e-6 >= a.after) {
        queue(deal->passHoldButton, true);
        s.lookStep = 1;
        s.lookSince = -1;
      }
    } else if (s.lookStep == 1 && deal->passCard->ActiveInHierarchy()) {
      // The look time starts when the card is really on screen, not when the button was pressed,
      // and the event is written once, on that first frame.
      if (s.lookSince < 0) {
        s.lookSince = now;
        // What the held-up card shows, as the screen shows it.
        const RoleData* card = deal->passRoleCard->GetRoleData();
        const int seat = deal->round().Current();
        if (Event() && card && seat >= 0)
          Emit("look",
               Field("player",
                     Text(app_->context.records.session.deal.players[static_cast<size_t>(seat)]
                              .name)) +
                   Field("role", Text(RoleName(card->role))) +
                   Field("mayor", deal->passMayorText->ActiveInHierarchy() ? "true" : "false"));
      }
      if (now - s.lookSince + 1e-6 >= a.look) {
        queue(deal->passHoldButton, false);
        s.lookStep = 2;
        s.lookSince = -1;
      }
    } else if (s.lookStep == 2 && press(deal->passNextButton, a.after, &s.lookSince)) {
      s.lookStep = 0;
    }
  }
  if (auto* mayor = dynamic_cast<MayorState*>(current)) {
    if (!tapCard(*mayor, scenario_.mayor, "actions.MayorState.tap", &s.mayorTapSince,
                 &s.mayorTapped))
      return false;
    // With phones at the table the Mayor picks on their own phone, among what it shows.
    const Deal& deal = app_->context.records.session.deal;
    // The Mayor's seat number is also the index of their phone. Without phones this test fails and
    // the shared panel below is used.
    if (scenario_.mayor.pick && !s.mayorPicked && deal.mayor >= 0 &&
        static_cast<size_t>(deal.mayor) < phones_.size()) {
      RoomPlayer& phone = *phones_[static_cast<size_t>(deal.mayor)]->player;
      const std::vector<std::string>& choices = phone.view().choices;
      const size_t pick = static_cast<size_t>(*scenario_.mayor.pick);
      // An empty list means the phone has not been offered the words yet; try again next frame.
      if (!choices.empty()) {
        if (pick >= choices.size()) {
          *error = "actions.MayorState.pick: " + std::to_string(pick) + " but only " +
                   std::to_string(choices.size()) + " candidates are offered";
          return false;
        }
        phone.Pick(choices[pick]);
        // The phone pick goes out at once, without the action's "after", and setting the flag
        // keeps the panel branch below from picking a second time.
        s.mayorPicked = true;
      }
    }
    const auto& words = mayor->magicWordButtons;
    if (scenario_.mayor.pick && !s.mayorPicked && !words.empty() && mayor->magicWordChoicesPanel &&
        mayor->magicWordChoicesPanel->ActiveInHierarchy()) {
      const size_t pick = static_cast<size_t>(*scenario_.mayor.pick);
      if (pick >= words.size()) {
        *error = "actions.MayorState.pick: " + std::to_string(pick) + " but only " +
                 std::to_string(words.size()) + " candidates are offered";
        return false;
      }
      // Stays false until the wait is over, so this block is entered again each frame until the
      // press is queued.
      s.mayorPicked = press(words[pick]->button(), scenario_.mayor.after, &s.mayorPickSince);
    }
  }
  if (auto* doppelganger = dynamic_cast<DoppelgangerState*>(current)) {
    if (!tapCard(*doppelganger, scenario_.doppelganger, "actions.DoppelgangerState.tap",
                 &s.doppelgangerTapSince, &s.doppelgangerTapped))
      return false;
  }
  if (dynamic_cast<WerewolfState*>(current) && !phones_.empty()) {
    // With phones at the table a werewolf picks the letter on their own phone.
    const LetterPick& action = scenario_.werewolf;
    const Deal& deal = app_->context.records.session.deal;
    // Looks for the first phone that is being offered a werewolf's choice; once it has picked, the
    // flag ends the loop, so a second werewolf does not pick as well.
    for (size_t i = 0; i < phones_.size() && action.letter && !s.letterPicked; ++i) {
      RoomPlayer& phone = *phones_[i]->player;
      const SeatView& view = phone.view();
      if (view.sight != Sight::Choice || view.turn != Role::Werewolf || i >= deal.players.size())
        continue;
      const size_t letter = static_cast<size_t>(*action.letter);
      if (letter >= view.choices.size()) {
        *error = "actions.WerewolfState.letter: " + std::to_string(letter) +
                 " but the phone offers " + std::to_string(view.choices.size()) + " letters";
        return false;
      }
      phone.Pick(view.choices[letter]);
      // A pick on the phone also stands for the confirmation, so both flags are set.
      s.letterPicked = s.confirmed = true;
    }
  } else if (dynamic_cast<WerewolfState*>(current) && panel->partialWord) {
    const LetterPick& action = scenario_.werewolf;
    const auto& tiles = panel->partialWord->partialWordLeftCharacterButtons;
    const Element* word = panel->partialWord->root;
    if (action.letter && !s.letterPicked && !tiles.empty() && word && word->ActiveInHierarchy()) {
      const size_t letter = static_cast<size_t>(*action.letter);
      if (letter >= tiles.size()) {
        *error = "actions.WerewolfState.letter: " + std::to_string(letter) + " but the word has " +
                 std::to_string(tiles.size()) + " letters";
        return false;
      }
      const auto& always = panel->partialWord->alwaysVisibleCharacters;
      // Letters that are always visible cannot be chosen, so this is reported instead of waiting
      // on the tile until the run goes idle.
      if (std::find(always.begin(), always.end(), tiles[letter]->Character()) != always.end()) {
        *error =
            "actions.WerewolfState.letter: \"" + tiles[letter]->Character() + "\" cannot be tapped";
        return false;
      }
      s.letterPicked = press(tiles[letter]->button(), action.after, &s.letterSince);
    }
    // Waits for the letter: a scenario with "confirm" but no "letter" does not press the button.
    if (action.confirm && s.letterPicked && !s.confirmed)
      s.confirmed = press(panel->confirmButton, action.after, &s.confirmSince);
  }
  if (dynamic_cast<DayState*>(current)) {
    const DayAction& action = scenario_.day;
    if (action.press != DayPress::None && !s.dayPressed) {
      Element* target =
          action.press == DayPress::Correct ? panel->correctButton : panel->outOfTokensButton;
      s.dayPressed = press(target, action.after, &s.daySince);
    }
    if (!DriveTokens(*panel, error)) return false;
    // Each time the vote-now button comes up, a hunt has started.
    const bool huntShown = panel->voteNowButton && panel->voteNowButton->ActiveInHierarchy();
    // Only the change from hidden to shown counts as a new hunt. The flag and the wait are reset
    // with it, so nothing carries over from the previous vote.
    if (huntShown && !s.huntShown) {
      ++s.hunt;
      s.votePressed = false;
      s.voteSince = -1;
    }
    s.huntShown = huntShown;
    // Hunts beyond the end of the scenario's list get no press.
    if (huntShown && !s.votePressed && s.hunt < static_cast<int>(scenario_.votes.size())) {
      const VoteAction& vote = scenario_.votes[static_cast<size_t>(s.hunt)];
      if (vote.press != VotePress::None) {
        Element* target =
            vote.press == VotePress::VoteNow ? panel->voteNowButton : panel->whoopsButton;
        s.votePressed = press(target, vote.after, &s.voteSince);
      }
    }
    // Who was pointed at, once the phone asks (a dealt game): the hunt's "point", else skip.
    const bool pointShown = panel->votePickPanel && panel->votePickPanel->ActiveInHierarchy();
    // The wait starts afresh each time the panel opens.
    if (pointShown && !s.pointShown) s.pointSince = -1;
    s.pointShown = pointShown;
    if (pointShown) {
      const VoteAction* vote = s.hunt >= 0 && s.hunt < static_cast<int>(scenario_.votes.size())
                                   ? &scenario_.votes[static_cast<size_t>(s.hunt)]
                                   : nullptr;
      const bool byRole = vote && vote->pointRole;
      // A role wins over a name, and without either the answer is to skip, also for a hunt that
      // has no entry in the list.
      const std::string point = byRole                ? RoleName(*vote->pointRole)
                                : vote && vote->point ? *vote->point
                                                      : kSkipPoint;
      const float after = vote ? vote->after : kDefaultAfter;
      Element* target = nullptr;
      if (!byRole && point == kSkipPoint) {
        target = panel->voteSkipButton;
      } else {
        const Deal& deal = app_->context.records.session.deal;
        // Takes the first matching seat; the panel's children are used in seat order, so child 2
        // stands for seat 2.
        for (size_t seat = 0; seat < deal.players.size() && !target; ++seat) {
          const bool chosen = byRole ? deal.players[seat].role == *vote->pointRole
                                     : deal.players[seat].name == point;
          if (chosen && seat < panel->votePlayers->children().size())
            target = panel->votePlayers->children()[seat].get();
        }
        if (!target) {
          *error = "actions.vote[" + std::to_string(s.hunt) + "].point: nobody at the table " +
                   (byRole ? "holds " : "is called ") + point;
          return false;
        }
      }
      double since = s.pointSince;
      // The result is not kept: after a press the wait is back at -1, so if the panel stays open
      // it runs again and the press is repeated.
      press(target, after, &since);
      s.pointSince = since;
    }
  }
  return true;
}

// The Mayor's answer tokens, a step at a time once the buttons are up.
bool SimRunner::DriveTokens(GamePanel& panel, std::string* error) {
  Impl& s = *impl_;
  const std::vector<TokenStep>& steps = scenario_.day.tokens;
  if (s.tokenStep >= steps.size() || !panel.answerTokensPanel ||
      !panel.answerTokensPanel->ActiveInHierarchy())
    return true;
  const TokenStep& step = steps[s.tokenStep];
  const std::string path = "actions.DayState.tokens[" + std::to_string(s.tokenStep) + "]";
  // A step without a kind is an undo, so this target stands unless a kind is named below.
  Element* target = panel.undoTokenButton;
  if (!step.kind.empty()) {
    const std::vector<TokenKind>& kinds = app_->context.records.session.answerTokenKinds;
    target = nullptr;
    // Buttons and kinds run in parallel: button k belongs to kind k of the session.
    for (size_t k = 0; k < kinds.size() && !target; ++k)
      if (kinds[k].key == step.kind && k < panel.answerTokenButtons->children().size())
        target = panel.answerTokenButtons->children()[k].get();
    if (!target) {
      *error = path + ".tap: the day has no token of kind " + step.kind;
      return false;
    }
  }
  if (!PressAfter(target, step.after, &s.tokenSince)) return true;
  // With "times" 3 the count goes 1, 2, 3 and then moves on to the next step. An undo takes one
  // press whatever its "times", and a count of 0 or less still taps once.
  if (++s.tokenTaps >= (step.kind.empty() ? 1 : step.times)) {
    ++s.tokenStep;
    s.tokenTaps = 0;
  }
  return true;
}

// ---- Events ----

void SimRunner::OnState(const std::string& name) {
  if (Event()) Emit("state", Field("name", Text(name)));
}

void SimRunner::OnNarration(const std::string& key) {
  if (Event()) Emit("narration", Field("key", Text(key)));
}

void SimRunner::OnCaption(CaptionSlot slot, const std::string& key,
                          const std::vector<std::string>& args) {
  if (Event())
    Emit("caption", Field("slot", Text(CaptionSlotName(slot))) + Field("key", Text(key)) +
                        Field("args", Texts(args)));
}

void SimRunner::OnHide(CaptionSlot slot) {
  if (Event()) Emit("hide", Field("slot", Text(CaptionSlotName(slot))));
}

void SimRunner::OnButtons(const ActiveButtons& b) {
  // Main and Play again offered together mark the end of a game. It is noted before the output
  // test, so a run without a sink ends too.
  if (b.main && b.playAgain) ended_ = true;
  if (Event())
    Emit("buttons", Field("pause", Bool(b.pause)) + Field("stop", Bool(b.stop)) +
                        Field("whoops", Bool(b.whoops)) + Field("main", Bool(b.main)) +
                        Field("playAgain", Bool(b.playAgain)) +
                        Field("difficulty", Bool(b.difficulty)));
}

void SimRunner::OnCandidates(const WordsByDifficulty& words) {
  if (!Event()) return;
  std::string fields;
  for (Difficulty d : kDifficulties) fields += Field(DifficultyName(d), Texts(words[Index(d)]));
  Emit("candidates", fields);
}

void SimRunner::OnMagicWord(const std::string& word) {
  if (Event()) Emit("magicWord", Field("word", Text(word)));
}

void SimRunner::OnPartialWord(const std::string& revealed) {
  if (Event()) Emit("partialWord", Field("revealed", Text(revealed)));
}

void SimRunner::OnTimer(const std::string& text) {
  if (Event()) Emit("timer", Field("text", Text(text)));
}

void SimRunner::OnVoteTimer(const std::string& text) {
  if (Event()) Emit("voteTimer", Field("text", Text(text)));
}

void SimRunner::OnRoles(RolesPanel panel, const std::vector<const RoleData*>& cards) {
  if (!Event()) return;
  std::vector<std::string> names;
  // A missing card is written as an empty name, so the other cards keep their positions.
  for (const RoleData* c : cards) names.push_back(c ? RoleName(c->role) : "");
  Emit("roles", Field("panel", Text(RolesPanelName(panel))) + Field("cards", Texts(names)));
}

void SimRunner::OnLosses(int value) {
  if (Event()) Emit("losses", Field("value", std::to_string(value)));
}

void SimRunner::OnToken(const std::string& kind, int given, int left) {
  if (Event())
    Emit("token", Field("kind", Text(kind)) + Field("given", std::to_string(given)) +
                      Field("left", std::to_string(left)));
}

void SimRunner::OnPointed(int seat) {
  const Deal& deal = app_->context.records.session.deal;
  // A seat outside the deal, such as -1, is reported with the same word a scenario uses to skip.
  const std::string who = seat >= 0 && static_cast<size_t>(seat) < deal.players.size()
                              ? deal.players[static_cast<size_t>(seat)].name
                              : kSkipPoint;
  if (Event()) Emit("pointed", Field("player", Text(who)));
}

void SimRunner::OnWinner(const std::string& team) {
  if (Event()) Emit("winner", Field("team", Text(team)));
}

}  // namespace hg::sim
