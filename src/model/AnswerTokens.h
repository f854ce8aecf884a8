// The Mayor's answer tokens counted on the phone: the kinds of answer the deployment's content
// offers (config/answer-tokens.json) with how many of each a table has, and the running count of a
// day. A kind with a count of 0 has no limit; a limited kind that runs out ends the day, as the
// Out of tokens button does.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hg {

struct GameOptions;

struct TokenKind {
  std::string key;  // string-table key of the kind's name
  int count = 0;    // tokens of the kind; 0 for no limit
};

// The most tokens of one kind a table can set.
constexpr int kMaxTokenCount = 99;
constexpr const char* kAnswerTokensPath = "config/answer-tokens.json";

// Reads the kinds of a content text; false (and `error` set) when it is not of the form
// {"kinds": [{"key": text, "count": 0 to kMaxTokenCount}, ...]} with distinct keys.
bool ParseTokenKinds(const std::string& json, std::vector<TokenKind>* out, std::string* error);

// The kinds with the counts a table set (`options.answerTokenCounts`, by key) over the content's.
std::vector<TokenKind> TableTokenKinds(const std::vector<TokenKind>& content,
                                       const GameOptions& options);

// One day's tokens: a tap gives one token of a kind, Undo takes the last one back.
class AnswerTokens {
 public:
  explicit AnswerTokens(std::vector<TokenKind> kinds);

  const std::vector<TokenKind>& kinds() const { return kinds_; }
  bool Limited(size_t kind) const { return kinds_[kind].count > 0; }
  int Given(size_t kind) const { return given_[kind]; }
  // What is left of a limited kind (0 for a kind without limit).
  int Left(size_t kind) const { return Limited(kind) ? kinds_[kind].count - given_[kind] : 0; }
  // Gives one token; false (nothing given) for a kind that is not there or has run out.
  bool Tap(size_t kind);
  // Takes back the last token given and says of which kind; none when none was given.
  std::optional<size_t> Undo();
  bool CanUndo() const { return !taps_.empty(); }
  // A limited kind has run out.
  bool OutOfTokens() const;

 private:
  std::vector<TokenKind> kinds_;
  std::vector<int> given_;
  std::vector<size_t> taps_;  // the kinds given, in order
};

}  // namespace hg
