// The client of the community word-list service: its metadata (locales, languages, categories),
// the catalogue of all lists, and one list in full. The service answers with bare JSON arrays;
// the client rewrites them into the records below. A reply that cannot be read reaches onError.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/wordlists/WordListData.h"
#include "net/DeploymentConfig.h"
#include "net/WebRequestClient.h"

namespace hg {

struct WordListMeta {
  std::vector<std::string> locales;
  std::vector<std::string> languages;   // entry 0: no filter; entry k: locales[k - 1]
  std::vector<std::string> categories;  // entry 0: no filter; entry k: category number k
};

struct WordListMetaResponse {
  WordListMeta meta;
  std::string Serialize() const;
  // None unless the text is {"meta":{"locales":[..],"languages":[..],"categories":[..]}} of texts.
  static std::optional<WordListMetaResponse> Deserialize(const std::string& json);
};

struct WordListSearchResponse {
  std::vector<WordListData> data;
  // None unless the text is {"data":[object, ...]}; records are read without entity replacement.
  static std::optional<WordListSearchResponse> Deserialize(const std::string& json);
};

class WordListsAPI : public WebRequestClient {
 public:
  std::string accessCode;  // the service's "spw" value; a credential, never logged

  // Takes baseUrl, accessCode and limits from the deployment.
  void Configure(const DeploymentConfig& config, Http* client);
  RoutineHandle GetWordListMeta(std::function<void(const WordListMetaResponse&)> onResponse,
                                ErrorCallback onError);
  RoutineHandle SearchWordLists(std::function<void(const WordListSearchResponse&)> onResponse,
                                ErrorCallback onError);
  RoutineHandle GetWordList(const std::string& dhuid,
                            std::function<void(const WordListData&)> onResponse,
                            ErrorCallback onError);

  // The reply rewrites, exposed for their own tests.
  static std::string RewriteMetaReply(const std::string& reply);
  static std::string TrimBrackets(const std::string& reply);
};

// Replaces "],[" by `replacement` only where no "],[" stands earlier on the same line.
std::string ReplaceFirstSeparatorPerLine(const std::string& text, const std::string& replacement);

}  // namespace hg
