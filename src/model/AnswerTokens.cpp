// Reading the token kinds and counting a day's tokens.
#include "model/AnswerTokens.h"

#include <nlohmann/json.hpp>

#include "model/GameOptions.h"
#include "platform/JsonText.h"

namespace hg {

using nlohmann::json;

// Entries are gathered in a local list and the first bad one ends the parse, so on failure *out is
// unchanged and *error names the entry.
bool ParseTokenKinds(const std::string& text, std::vector<TokenKind>* out, std::string* error) {
  const json j = ParseJson(text);
  if (j.is_discarded() || !j.is_object() || !j.contains("kinds") || !j["kinds"].is_array()) {
    *error = "must be an object with an array \"kinds\"";
    return false;
  }
  std::vector<TokenKind> kinds;
  for (const json& k : j["kinds"]) {
    const std::string at = "kinds[" + std::to_string(kinds.size()) + "]";
    if (!k.is_object() || !k.contains("key") || !k["key"].is_string() ||
        k["key"].get<std::string>().empty()) {
      *error = at + ": needs a key";
      return false;
    }
    // The upper limit is tested on the long long, before narrowing to int. A missing, non-integer
    // or too large count becomes -1 and is refused below.
    const int count = k.contains("count") && k["count"].is_number_integer()
                          ? static_cast<int>(k["count"].get<long long>() > kMaxTokenCount
                                                 ? -1
                                                 : k["count"].get<long long>())
                          : -1;
    if (count < 0) {
      *error = at + ": count must be 0 to " + std::to_string(kMaxTokenCount);
      return false;
    }
    const std::string key = k["key"].get<std::string>();
    for (const TokenKind& seen : kinds)
      if (seen.key == key) {
        *error = at + ": " + key + " is listed twice";
        return false;
      }
    kinds.push_back({key, count});
  }
  *out = std::move(kinds);
  return true;
}

// Keys and their order come from the content; the options can only replace counts, and an option
// for an unknown key is ignored.
std::vector<TokenKind> TableTokenKinds(const std::vector<TokenKind>& content,
                                       const GameOptions& options) {
  std::vector<TokenKind> kinds = content;
  for (TokenKind& kind : kinds) {
    const auto set = options.answerTokenCounts.find(kind.key);
    // A stored count outside the range (an edited record) keeps the content's.
    if (set != options.answerTokenCounts.end() && set->second >= 0 && set->second <= kMaxTokenCount)
      kind.count = set->second;
  }
  return kinds;
}

// given_ is sized from the member, as the parameter has been moved from; kinds_ must therefore be
// declared before given_.
AnswerTokens::AnswerTokens(std::vector<TokenKind> kinds)
    : kinds_(std::move(kinds)), given_(kinds_.size(), 0) {}

// One used-up limited kind blocks taps on every kind, unlimited ones included, until Undo gives a
// token back.
bool AnswerTokens::Tap(size_t kind) {
  if (kind >= kinds_.size() || OutOfTokens()) return false;
  if (Limited(kind) && Left(kind) <= 0) return false;
  ++given_[kind];
  taps_.push_back(kind);
  return true;
}

// Reverts the latest tap in both given_ and taps_, which must stay in step, and returns its kind.
std::optional<size_t> AnswerTokens::Undo() {
  if (taps_.empty()) return std::nullopt;
  const size_t kind = taps_.back();
  --given_[kind];
  taps_.pop_back();
  return kind;
}

bool AnswerTokens::OutOfTokens() const {
  for (size_t k = 0; k < kinds_.size(); ++k)
    if (Limited(k) && Left(k) <= 0) return true;
  return false;
}

}  // namespace hg
