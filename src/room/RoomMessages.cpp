// Writing and reading the room's frames and the app's messages.
#include "room/RoomMessages.h"

#include "model/Unicode.h"

namespace hg {
namespace {

// The position in this list is the numeric value of SeatScreen: ViewMessage indexes it by the enum
// and ParseName casts the index back. SeatScreen::Neutral is 2, so it travels as "neutral". An
// entry added or moved in the enum needs the same change here.
constexpr const char* kScreenNames[] = {"waiting", "card", "neutral", "awake", "day", "end"};
// Follows the order of Sight in the same way: Sight::Letters is 2 and travels as "letters".
constexpr const char* kSightNames[] = {"nothing", "word", "letters", "choice", "fellows"};

// N is deduced from the array, so the search covers exactly the table it is given. An unknown
// name, the empty string of a missing field included, returns false and leaves *out as it was.
template <class E, size_t N>
bool ParseName(const char* const (&names)[N], const std::string& name, E* out) {
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) {
      *out = static_cast<E>(i);
      return true;
    }
  return false;
}

// The version goes only into the frames that open a connection (create, host, join); the other
// frames are built without it.
Json Hello(const char* type) {
  return Json{{"v", kRoomProtocolVersion}, {"type", type}};
}

// A list of strings, each at most `maxBytes`; false when it is something else.
bool ReadStrings(const Json& object, const char* key, size_t maxCount, size_t maxBytes,
                 std::vector<std::string>* out) {
  // Cleared before the key is looked up, so a missing list reads as an empty one and succeeds.
  // That matches ViewMessage, which leaves empty lists out. After a failure *out may hold the
  // items read so far, so callers pass a part of a local object they drop.
  out->clear();
  if (!object.contains(key)) return true;
  const Json& list = object[key];
  if (!list.is_array() || list.size() > maxCount) return false;
  for (const Json& item : list) {
    if (!item.is_string()) return false;
    std::string text = item.get<std::string>();
    // The size is in UTF-8 bytes, not characters: "é" counts as 2.
    if (text.size() > maxBytes) return false;
    out->push_back(std::move(text));
  }
  return true;
}

}  // namespace

std::string CreateFrame() {
  return Hello("create").dump();
}

std::string HostFrame(const std::string& hostToken, const std::vector<RoomSeat>& seats) {
  Json hello = Hello("host");
  hello["hostToken"] = hostToken;
  // Only the seat number and its key go out; whether the seat is online and which player it holds
  // stay with the host. With no known seats the field is left out altogether.
  if (!seats.empty()) {
    Json known = Json::array();
    for (const RoomSeat& seat : seats)
      known.push_back({{"seat", seat.seat}, {"seatKey", seat.seatKey}});
    hello["seats"] = std::move(known);
  }
  return hello.dump();
}

std::string JoinFrame(const std::string& seatToken) {
  Json hello = Hello("join");
  // The token is empty when the phone has kept no seat for this room; the field is then absent
  // rather than sent empty.
  if (!seatToken.empty()) hello["seatToken"] = seatToken;
  return hello.dump();
}

std::string SendFrame(const std::vector<int>& seats, const Json& data) {
  return Json{{"type", "send"}, {"to", seats}, {"data", data}}.dump();
}

std::string SendToAllFrame(const Json& data) {
  // Here "to" is the string "all", while SendFrame puts an array of seat numbers there.
  return Json{{"type", "send"}, {"to", "all"}, {"data", data}}.dump();
}

std::string SeatSendFrame(const Json& data) {
  return Json{{"type", "send"}, {"data", data}}.dump();
}

std::string RemoveFrame(int seat) {
  return Json{{"type", "remove"}, {"seat", seat}}.dump();
}

std::string EndFrame() {
  return Json{{"type", "end"}}.dump();
}

std::string LeaveFrame() {
  return Json{{"type", "leave"}}.dump();
}

int RoomTable::PlayerOf(int seat) const {
  // Free players have holder 0, and a phone without a seat also has seat 0. Without the check on
  // `seat` such a phone would appear to hold the first free player. With holders {0, 3, 0}, seat 3
  // gives 1 and seat 0 gives -1.
  for (size_t i = 0; i < holders.size(); ++i)
    if (seat > 0 && holders[i] == seat) return static_cast<int>(i);
  return -1;
}

Json TableMessage(const RoomTable& table) {
  return Json{{"kind", "table"},
              {"names", table.names},
              {"holders", table.holders},
              {"newNames", table.newNames}};
}

Json ViewMessage(const SeatView& view) {
  Json message{{"kind", "view"}, {"screen", kScreenNames[static_cast<int>(view.screen)]}};
  // Writes only the fields that belong to the screen, so anything else set in the view stays off
  // the wire. Waiting, Neutral and End carry nothing beyond the kind and the screen.
  switch (view.screen) {
    case SeatScreen::Card:
      message["role"] = RoleName(view.role);
      message["mayor"] = view.mayor;
      break;
    case SeatScreen::Awake:
      message["turn"] = RoleName(view.turn);
      message["sight"] = kSightNames[static_cast<int>(view.sight)];
      if (!view.word.empty()) message["word"] = view.word;
      if (!view.letters.empty()) message["letters"] = view.letters;
      if (!view.choices.empty()) message["choices"] = view.choices;
      if (!view.fellows.empty()) message["fellows"] = view.fellows;
      break;
    case SeatScreen::Day:
      message["secondsLeft"] = view.secondsLeft;
      break;
    default:
      break;
  }
  return message;
}

// Shares the kind "claim" with ClaimNameMessage; the receiver tells them apart by whether "player"
// or "name" is present.
Json ClaimPlayerMessage(int player) {
  return Json{{"kind", "claim"}, {"player", player}};
}

Json ClaimNameMessage(const std::string& name) {
  return Json{{"kind", "claim"}, {"name", name}};
}

Json PickMessage(const std::string& word) {
  return Json{{"kind", "pick"}, {"word", word}};
}

Json LookedMessage() {
  return Json{{"kind", "looked"}};
}

std::string KindOf(const Json& data) {
  return StringField(data, "kind");
}

// Fills a local table and moves it out only once every check has passed, so a bad message leaves
// *out untouched.
bool ReadTable(const Json& data, RoomTable* out) {
  if (KindOf(data) != "table") return false;
  RoomTable table;
  if (!ReadStrings(data, "names", kRoomMaxSeats, kRoomMaxNameBytes * 4, &table.names)) return false;
  // A const Json must not be indexed with a missing key, hence the test first. The conditional
  // yields a temporary, which the reference keeps alive until the function returns. Without
  // "holders" the list is empty and passes only if there are no names either.
  const Json& holders = data.contains("holders") ? data["holders"] : Json::array();
  if (!holders.is_array() || holders.size() != table.names.size()) return false;
  for (const Json& h : holders) {
    // Compared as long long before narrowing to int: 4294967297 would otherwise typically wrap to
    // 1 and pass as a seat. Zero is valid and means nobody holds the player.
    if (!h.is_number_integer() || h.get<long long>() < 0 || h.get<long long>() > kRoomMaxSeats)
      return false;
    table.holders.push_back(h.get<int>());
  }
  // The fallback differs from RoomTable's own default of true: a message that does not mention new
  // names forbids them.
  table.newNames = BoolField(data, "newNames", false);
  *out = std::move(table);
  return true;
}

bool ReadView(const Json& data, SeatView* out) {
  if (KindOf(data) != "view") return false;
  SeatView view;
  if (!ParseName(kScreenNames, StringField(data, "screen"), &view.screen)) return false;
  // Reads only what the screen calls for; a "neutral" message that also carries a word gives a
  // view with an empty word. Card and Awake fail on an unknown role, while a missing word, list,
  // mayor flag or time takes its default.
  switch (view.screen) {
    case SeatScreen::Card:
      if (!ParseRole(StringField(data, "role"), &view.role)) return false;
      view.mayor = BoolField(data, "mayor", false);
      break;
    case SeatScreen::Awake:
      if (!ParseRole(StringField(data, "turn"), &view.turn)) return false;
      if (!ParseName(kSightNames, StringField(data, "sight"), &view.sight)) return false;
      view.word = StringField(data, "word");
      if (!ReadStrings(data, "letters", 200, 16, &view.letters) ||
          !ReadStrings(data, "choices", 200, 400, &view.choices) ||
          !ReadStrings(data, "fellows", kRoomMaxSeats, kRoomMaxNameBytes * 4, &view.fellows))
        return false;
      break;
    case SeatScreen::Day:
      view.secondsLeft = IntField(data, "secondsLeft", 0);
      break;
    default:
      break;
  }
  *out = std::move(view);
  return true;
}

Json ParseFrame(const std::string& text) {
  // The null is the absent parser callback, and false turns exceptions off, so malformed text
  // comes back as a discarded value. Arrays and bare values are turned into the same result. The
  // field readers below accept it and return their fallbacks, so callers need no check first.
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) return Json(Json::value_t::discarded);
  return parsed;
}

std::string StringField(const Json& object, const char* key) {
  if (!object.is_object()) return "";
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

int IntField(const Json& object, const char* key, int fallback) {
  if (!object.is_object()) return fallback;
  const auto it = object.find(key);
  if (it == object.end() || !it->is_number_integer()) return fallback;
  const long long value = it->get<long long>();
  // Out of range means the fallback, not the nearest limit: 1000000 is returned as it is, 1000001
  // gives `fallback`.
  return value < -1000000 || value > 1000000 ? fallback : static_cast<int>(value);
}

bool BoolField(const Json& object, const char* key, bool fallback) {
  if (!object.is_object()) return fallback;
  const auto it = object.find(key);
  return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::string NormalizeRoomCode(const std::string& typed) {
  // Leaves out 0, 1, I, L and O. A code with one of them is refused, not corrected.
  static const std::string kAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
  const std::string trimmed = TrimWhiteSpace(typed);
  std::string code;
  for (char c : trimmed) {
    // Must come before the lookup, as the alphabet has capitals only. " ab3k7z " becomes "AB3K7Z";
    // "ab 3k7z" gives "" because only the outer spaces are trimmed, and "ab3k7" gives "" for its
    // length.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (kAlphabet.find(c) == std::string::npos) return "";
    code += c;
  }
  return code.size() == 6 ? code : "";
}

}  // namespace hg
