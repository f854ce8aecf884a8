// Reading and checking simulator scenarios.
#include "Scenario.h"

#include <nlohmann/json.hpp>
#include <type_traits>

#include "model/SettingsFields.h"

namespace hg::sim {

using nlohmann::json;

namespace {

// Collects the first problem met, with the path of the field it is about.
struct Reader {
  // Empty as long as nothing has failed.
  std::string error;
  // Returns false so that a check can report and give up in one statement. Later calls keep the
  // first text: the innermost check runs first and knows the exact field, while its caller may add
  // a more general complaint.
  bool Fail(const std::string& path, const std::string& what) {
    if (error.empty()) error = path + ": " + what;
    return false;
  }
  // Refuses unknown names so that a misspelt field is reported instead of being silently ignored.
  // Absent fields pass: callers test with contains() and leave the default in place. The top level
  // has an empty path, so its fields are named "roles" and not ".roles".
  bool Object(const json& j, const std::string& path, std::initializer_list<const char*> known) {
    if (!j.is_object()) return Fail(path, "must be an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok = false;
      for (const char* k : known) ok = ok || it.key() == k;
      if (!ok) return Fail(path.empty() ? it.key() : path + "." + it.key(), "unknown field");
    }
    return true;
  }
  // The value is held as long long and bounded before it is narrowed, so the cast to int cannot
  // overflow. A number written as 3.0 is not an integer to the JSON library and is refused. On
  // failure the target is untouched.
  bool Int(const json& j, const std::string& path, int min, int* out) {
    if (!j.is_number_integer()) return Fail(path, "must be a whole number");
    const long long v = j.get<long long>();
    if (v < min || v > 1000000000) return Fail(path, "must be at least " + std::to_string(min));
    *out = static_cast<int>(v);
    return true;
  }
  // Whole and fractional numbers both pass, and zero is allowed. The type test must come first,
  // because get<double>() throws on a value that is not a number.
  bool Seconds(const json& j, const std::string& path, float* out) {
    if (!j.is_number() || j.get<double>() < 0)
      return Fail(path, "must be a number of seconds >= 0");
    *out = static_cast<float>(j.get<double>());
    return true;
  }
  bool RoleName(const json& j, const std::string& path, Role* out) {
    if (!j.is_string() || !ParseRole(j.get<std::string>(), out))
      return Fail(path, "must be a role name such as \"Seer\" or \"Werewolf\"");
    return true;
  }
  // Appends while it checks, so after a failure the target may hold the texts before the bad one;
  // callers drop it then. The index goes into the path, as in "deal.players[2]: must be a text".
  bool Texts(const json& j, const std::string& path, std::vector<std::string>* out) {
    if (!j.is_array()) return Fail(path, "must be an array of texts");
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_string()) return Fail(path + "[" + std::to_string(i) + "]", "must be a text");
      out->push_back(j[i].get<std::string>());
    }
    return true;
  }
};

// The check of one settings member, by the type of its field; an enumeration must be in its row's
// range (a stored record may keep any number, a scenario may not).
bool CheckMember(Reader& r, const json& v, const std::string& path, const int*, FieldRange) {
  // The range is not used for plain numbers; it binds enumerations only.
  return v.is_number_integer() || r.Fail(path, "must be a whole number");
}
// The constraint keeps this to enumerations. A settings field of a type without its own overload
// then fails to compile instead of being checked by the wrong rule.
template <class E>
requires std::is_enum_v<E>
bool CheckMember(Reader& r, const json& v, const std::string& path, const E*, FieldRange range) {
  if (!v.is_number_integer()) return r.Fail(path, "must be a whole number");
  // Compared as long long, before any conversion to the enumeration, so a large number cannot wrap
  // into the range.
  const long long x = v.get<long long>();
  if (x < range.min || x > range.max)
    return r.Fail(path,
                  "must be " + std::to_string(range.min) + " to " + std::to_string(range.max));
  return true;
}
// Only JSON true and false pass; 0 and 1 are refused.
bool CheckMember(Reader& r, const json& v, const std::string& path, const bool*, FieldRange) {
  return v.is_boolean() || r.Fail(path, "must be true or false");
}
bool CheckMember(Reader& r, const json& v, const std::string& path, const std::string*,
                 FieldRange) {
  return v.is_string() || r.Fail(path, "must be a text");
}
bool CheckMember(Reader& r, const json& v, const std::string& path, const std::vector<std::string>*,
                 FieldRange) {
  if (!v.is_array()) return r.Fail(path, "must be an array of texts");
  // The message names the member as a whole, without the index of the bad element.
  for (const json& e : v)
    if (!e.is_string()) return r.Fail(path, "must be an array of texts");
  return true;
}
bool CheckMember(Reader& r, const json& v, const std::string& path,
                 const std::map<std::string, int>*, FieldRange) {
  if (!v.is_object()) return r.Fail(path, "must be an object of whole numbers");
  // Iterating a JSON object this way yields its values; the keys are texts by the rules of JSON
  // and need no check.
  for (const json& e : v)
    if (!e.is_number_integer()) return r.Fail(path, "must be an object of whole numbers");
  return true;
}
bool CheckMember(Reader& r, const json& v, const std::string& path, const std::vector<int>*,
                 FieldRange) {
  if (!v.is_array()) return r.Fail(path, "must be an array of whole numbers");
  for (const json& e : v)
    if (!e.is_number_integer()) return r.Fail(path, "must be an array of whole numbers");
  return true;
}

// Works in two passes. The first holds each given member against the table of settings fields, for
// name and type; the second lets Settings read the whole object. The strict pass comes first
// because reading a stored record is more tolerant than a scenario may be.
bool ReadSettings(Reader& r, const json& j, Settings* out) {
  if (!j.is_object()) return r.Fail("settings", "must be an object");
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string path = "settings." + it.key();
    bool known = false, ok = true;
    // The visitor cannot stop early, so it runs over the whole table for each member and returns
    // at once where the name differs. If no name matches, known stays false.
    ForEachSettingsField([&](const auto& field) {
      if (it.key() != field.name) return;
      known = true;
      using Type = typename std::decay_t<decltype(field)>::Type;
      // The null pointer carries only the field's type and picks the CheckMember overload at
      // compile time; it is not dereferenced.
      ok = CheckMember(r, it.value(), path, static_cast<const Type*>(nullptr), field.range);
    });
    if (!known) return r.Fail(path, "is not a Settings member");
    if (!ok) return false;
  }
  // Read into a local, so the caller's settings change only when the whole object could be read.
  Settings settings;
  if (!Settings::Deserialize(j.dump(), &settings)) return r.Fail("settings", "cannot be read");
  *out = settings;
  return true;
}

// Shared by the Mayor and the Doppelganger; withPick says whether "pick" is a known field. Fields
// left out keep the defaults already in the target.
bool ReadRoleTap(Reader& r, const json& j, const std::string& path, bool withPick, RoleTap* out) {
  // The call is written twice because a braced list cannot be an operand of the conditional
  // operator.
  if (withPick ? !r.Object(j, path, {"tap", "pick", "after"})
               : !r.Object(j, path, {"tap", "after"}))
    return false;
  if (j.contains("tap")) {
    Role role;
    if (!r.RoleName(j["tap"], path + ".tap", &role)) return false;
    out->tap = role;
  }
  // No second look at withPick is needed: without it, Object has already refused a "pick".
  if (j.contains("pick")) {
    int pick;
    if (!r.Int(j["pick"], path + ".pick", 0, &pick)) return false;
    out->pick = pick;
  }
  return !j.contains("after") || r.Seconds(j["after"], path + ".after", &out->after);
}

// "point" takes a name as text, or an object with a role for a player known only by the card. The
// text "skip" gets no special treatment here and is stored like a name.
bool ReadVote(Reader& r, const json& j, const std::string& path, VoteAction* out) {
  if (!r.Object(j, path, {"press", "after", "point"})) return false;
  if (j.contains("point")) {
    const json& p = j["point"];
    if (p.is_object()) {
      // For {"name": "Ann"} Object has already recorded "point.name: unknown field", and that text
      // stays. The message below shows up when the object is empty, thus without a role.
      if (!r.Object(p, path + ".point", {"role"}) || !p.contains("role"))
        return r.Fail(path + ".point", "must be a player's name, \"skip\" or {\"role\": name}");
      Role role;
      if (!r.RoleName(p["role"], path + ".point.role", &role)) return false;
      out->pointRole = role;
    } else if (!p.is_string() || p.get<std::string>().empty()) {
      return r.Fail(path + ".point", "must be a player's name, \"skip\" or {\"role\": name}");
    } else {
      out->point = p.get<std::string>();
    }
  }
  if (j.contains("press")) {
    const json& p = j["press"];
    // Comparing JSON with a text is false for any other type and does not throw, so a number or
    // null ends in the error branch without a type test.
    if (p == "VoteNow")
      out->press = VotePress::VoteNow;
    else if (p == "Whoops")
      out->press = VotePress::Whoops;
    else if (p == "none")
      out->press = VotePress::None;
    else
      return r.Fail(path + ".press", "must be \"VoteNow\", \"Whoops\" or \"none\"");
  }
  return !j.contains("after") || r.Seconds(j["after"], path + ".after", &out->after);
}

// Steps are kept in the order written. Each begins as a fresh TokenStep, so nothing carries over
// from the one before.
bool ReadTokens(Reader& r, const json& j, const std::string& path, std::vector<TokenStep>* out) {
  if (!j.is_array()) return r.Fail(path, "must be an array of {\"tap\": kind} or {\"undo\": true}");
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string p = path + "[" + std::to_string(i) + "]";
    if (!r.Object(j[i], p, {"tap", "times", "undo", "after"})) return false;
    TokenStep step;
    // Equal means both or neither: {} gives false == false and a step with both gives true ==
    // true, and either is refused.
    if (j[i].contains("tap") == j[i].contains("undo"))
      return r.Fail(p, "needs one of \"tap\" and \"undo\"");
    if (j[i].contains("tap")) {
      if (!j[i]["tap"].is_string() || j[i]["tap"].get<std::string>().empty())
        return r.Fail(p + ".tap", "must be the key of a kind of token");
      step.kind = j[i]["tap"].get<std::string>();
      // At least 1, so a tap step cannot be written that does nothing; without "times" the default
      // of TokenStep holds.
      if (j[i].contains("times") && !r.Int(j[i]["times"], p + ".times", 1, &step.times))
        return false;
    } else if (j[i]["undo"] != true) {
      return r.Fail(p + ".undo", "must be true");
    } else if (j[i].contains("times")) {
      return r.Fail(p + ".times", "goes with \"tap\"");
    }
    if (j[i].contains("after") && !r.Seconds(j[i]["after"], p + ".after", &step.after))
      return false;
    out->push_back(step);
  }
  return true;
}

// Appends to the target without clearing it, which lets two fields of a scenario feed the same
// list of pauses.
bool ReadPauses(Reader& r, const json& j, const std::string& path, std::vector<PauseAction>* out) {
  if (!j.is_array()) return r.Fail(path, "must be an array of {\"at\": s, \"for\": s}");
  for (size_t i = 0; i < j.size(); ++i) {
    const std::string p = path + "[" + std::to_string(i) + "]";
    if (!r.Object(j[i], p, {"at", "for"})) return false;
    // Unlike most fields these two have no default: a pause needs both its start and its length.
    if (!j[i].contains("at") || !j[i].contains("for")) return r.Fail(p, "needs \"at\" and \"for\"");
    PauseAction a;
    if (!r.Seconds(j[i]["at"], p + ".at", &a.at) ||
        !r.Seconds(j[i]["for"], p + ".for", &a.duration))
      return false;
    out->push_back(a);
  }
  return true;
}

// Each section is optional and writes straight into the scenario. After a failure it may be half
// filled, which does no harm because ParseScenario hands it out only on success.
bool ReadActions(Reader& r, const json& j, Scenario* s) {
  if (!r.Object(j, "actions",
                {"DealState", "MayorState", "DoppelgangerState", "WerewolfState", "DayState",
                 "vote", "pause"}))
    return false;
  if (j.contains("DealState")) {
    const json& d = j["DealState"];
    const std::string path = "actions.DealState";
    if (!r.Object(d, path, {"look", "after"})) return false;
    if (d.contains("look") && !r.Seconds(d["look"], path + ".look", &s->look.look)) return false;
    if (d.contains("after") && !r.Seconds(d["after"], path + ".after", &s->look.after))
      return false;
  }
  if (j.contains("MayorState") &&
      !ReadRoleTap(r, j["MayorState"], "actions.MayorState", true, &s->mayor))
    return false;
  // Passes false, so a "pick" here is reported as an unknown field.
  if (j.contains("DoppelgangerState") &&
      !ReadRoleTap(r, j["DoppelgangerState"], "actions.DoppelgangerState", false, &s->doppelganger))
    return false;
  if (j.contains("WerewolfState")) {
    const json& w = j["WerewolfState"];
    const std::string path = "actions.WerewolfState";
    if (!r.Object(w, path, {"letter", "confirm", "after"})) return false;
    if (w.contains("letter")) {
      // Read into a local first, so the scenario's letter is set only by a number that passed the
      // check.
      int letter;
      if (!r.Int(w["letter"], path + ".letter", 0, &letter)) return false;
      s->werewolf.letter = letter;
    }
    if (w.contains("confirm")) {
      if (!w["confirm"].is_boolean()) return r.Fail(path + ".confirm", "must be true or false");
      s->werewolf.confirm = w["confirm"].get<bool>();
    }
    if (w.contains("after") && !r.Seconds(w["after"], path + ".after", &s->werewolf.after))
      return false;
  }
  if (j.contains("DayState")) {
    const json& d = j["DayState"];
    const std::string path = "actions.DayState";
    if (!r.Object(d, path, {"press", "after", "tokens"})) return false;
    // Tokens are read before "press", whatever their order in the text, so with both wrong the
    // error is about the tokens.
    if (d.contains("tokens") && !ReadTokens(r, d["tokens"], path + ".tokens", &s->day.tokens))
      return false;
    if (d.contains("press")) {
      const json& p = d["press"];
      if (p == "Correct")
        s->day.press = DayPress::Correct;
      else if (p == "OutOfTokens")
        s->day.press = DayPress::OutOfTokens;
      else if (p == "none")
        s->day.press = DayPress::None;
      else
        return r.Fail(path + ".press", "must be \"Correct\", \"OutOfTokens\" or \"none\"");
    }
    if (d.contains("after") && !r.Seconds(d["after"], path + ".after", &s->day.after)) return false;
  }
  if (j.contains("vote")) {
    const json& v = j["vote"];
    // A lone vote may be written without brackets and counts as an array of one. An empty array
    // adds no votes. Anything else goes to ReadVote, which refuses what is not an object.
    if (v.is_array()) {
      for (size_t i = 0; i < v.size(); ++i) {
        VoteAction a;
        if (!ReadVote(r, v[i], "actions.vote[" + std::to_string(i) + "]", &a)) return false;
        s->votes.push_back(a);
      }
    } else {
      VoteAction a;
      if (!ReadVote(r, v, "actions.vote", &a)) return false;
      s->votes.push_back(a);
    }
  }
  return !j.contains("pause") || ReadPauses(r, j["pause"], "actions.pause", &s->pauses);
}

bool ReadDeal(Reader& r, const json& j, DealSetup* out) {
  if (!r.Object(j, "deal", {"players", "mayor", "seed", "phones"})) return false;
  if (j.contains("phones")) {
    if (!j["phones"].is_boolean()) return r.Fail("deal.phones", "must be true or false");
    out->phones = j["phones"].get<bool>();
  }
  if (j.contains("players") && !r.Texts(j["players"], "deal.players", &out->players)) return false;
  if (j.contains("mayor")) {
    const json& m = j["mayor"];
    // A text names the mayor; anything else has to be a seat number, counted from 0. Just one of
    // the two fields is filled.
    if (m.is_string()) {
      out->mayorName = m.get<std::string>();
    } else {
      int seat;
      if (!r.Int(m, "deal.mayor", 0, &seat)) return false;
      out->mayorSeat = seat;
    }
  }
  if (j.contains("seed")) {
    int seed;
    if (!r.Int(j["seed"], "deal.seed", 0, &seed)) return false;
    // The lower bound of 0 makes this widening exact; a negative number would turn into a huge
    // seed.
    out->seed = static_cast<uint64_t>(seed);
  }
  return true;
}

}  // namespace

// Builds the scenario in a local and stops at the first problem. The caller's scenario is written
// only on success and the error text only on failure.
bool ParseScenario(const std::string& text, Scenario* out, std::string* error) {
  // With exceptions switched off, a syntax error comes back as a discarded value, tested below
  // before anything else touches it.
  const json j = json::parse(text, nullptr, false);
  Reader r;
  Scenario s;
  // The single way out. It moves the local scenario away on success, so nothing may use s after
  // done(true).
  auto done = [&](bool ok) {
    if (!ok) *error = r.error.empty() ? "the scenario cannot be read" : r.error;
    if (ok) *out = std::move(s);
    return ok;
  };
  if (j.is_discarded()) {
    // Set directly because there is no field to name, and Fail would put a path in front.
    r.error = "the scenario is not valid JSON";
    return done(false);
  }
  if (!r.Object(j, "",
                {"description", "settings", "roles", "words", "chosenWords", "lossesInARow",
                 "actions", "pause", "deal"}))
    return done(false);
  if (j.contains("settings") && !ReadSettings(r, j["settings"], &s.settings)) return done(false);
  if (j.contains("roles")) {
    const json& roles = j["roles"];
    if (!roles.is_array()) return done(r.Fail("roles", "must be an array of role names"));
    for (size_t i = 0; i < roles.size(); ++i) {
      const std::string path = "roles[" + std::to_string(i) + "]";
      Role role;
      if (!r.RoleName(roles[i], path, &role)) return done(false);
      // The Mayor is refused rather than dropped, as a card listed here would come on top of the
      // one added anyway. Other roles may repeat and keep their order.
      if (role == Role::Mayor) return done(r.Fail(path, "the Mayor card is always added first"));
      s.roles.push_back(role);
    }
  }
  if (j.contains("words")) {
    const json& words = j["words"];
    if (!words.is_object()) return done(r.Fail("words", "must be an object of difficulty names"));
    // Difficulties that are not named stay empty. Giving only "Easy" therefore supplies the whole
    // set: words for Easy and none for the others.
    std::array<std::vector<std::string>, kDifficultyCount> byDifficulty;
    for (auto it = words.begin(); it != words.end(); ++it) {
      const std::string path = "words." + it.key();
      Difficulty d;
      if (!ParseDifficulty(it.key(), &d))
        return done(r.Fail(path, "must be Easy, Medium, Hard or Ridiculous"));
      std::vector<std::string> list;
      if (!r.Texts(it.value(), path, &list)) return done(false);
      // Word lists are split at commas, so "salt,pepper" would turn into two words.
      for (size_t i = 0; i < list.size(); ++i)
        if (list[i].find(',') != std::string::npos)
          return done(r.Fail(path + "[" + std::to_string(i) + "]", "a word cannot hold a comma"));
      byDifficulty[Index(d)] = std::move(list);
    }
    s.words = std::move(byDifficulty);
  }
  if (j.contains("chosenWords")) {
    std::vector<std::string> chosen;
    if (!r.Texts(j["chosenWords"], "chosenWords", &chosen)) return done(false);
    s.chosenWords = std::move(chosen);
  }
  if (j.contains("lossesInARow") && !r.Int(j["lossesInARow"], "lossesInARow", 0, &s.lossesInARow))
    return done(false);
  if (j.contains("actions") && !ReadActions(r, j["actions"], &s)) return done(false);
  // Added behind those from "actions", so both places may be used together and the list is not
  // sorted by time.
  if (j.contains("pause") && !ReadPauses(r, j["pause"], "pause", &s.pauses)) return done(false);
  if (j.contains("deal")) {
    DealSetup deal;
    if (!ReadDeal(r, j["deal"], &deal)) return done(false);
    s.deal = std::move(deal);
    // A deal switches role dealing on, even against the scenario's own settings. This has to
    // follow ReadSettings, which replaces the settings as a whole and would undo it.
    s.settings.dealRoles = true;
  }
  return done(true);
}

}  // namespace hg::sim
