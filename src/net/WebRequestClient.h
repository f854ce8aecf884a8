// The small HTTP base of the community client: a base URL joined with endpoint paths, session
// headers on every request, one request per routine, and the outcome sorted into a success or an
// error callback. The app's instance is a WordListsAPI, made once by the app context.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "frame/Object.h"
#include "platform/Http.h"

namespace hg {

class WebRequestClient : public Component {
 public:
  using TextCallback = std::function<void(const std::string&)>;
  // Raw bytes of the body, held in a std::string.
  using BytesCallback = std::function<void(const std::string&)>;
  using ErrorCallback = std::function<void(const std::string&)>;

  std::string baseUrl;  // endpoints are appended as they are, no separator added
  std::map<std::string, std::string> headers;
  HttpLimits limits;     // connect, total time and body-size limits of every request
  Http* http = nullptr;  // none: every request fails as a connection error

  void SetSessionHeader(const std::string& key, const std::string& value);
  // The routines only build the request; the caller starts them on an owner of its choice.
  Routine Get(std::string endpoint, TextCallback onResponse, ErrorCallback onError);
  Routine GetBytes(std::string endpoint, BytesCallback onResponse, ErrorCallback onError);
  Routine Post(std::string endpoint, std::string json, TextCallback onResponse,
               ErrorCallback onError);
  void SetHeaders(HttpRequest& request) const;

 private:
  Routine Send(std::string method, std::string endpoint, std::string body,
               std::function<void(const std::string&)> onResponse, ErrorCallback onError);
};

// Sends `request` through `http` and waits for its end; a routine stopped early cancels the
// transfer. The result lands in *out (a ConnectionError when `http` is none).
Routine SendAndWait(Http* http, HttpRequest request, std::shared_ptr<HttpOperation>* out,
                    std::function<void(const HttpOperation&)> eachFrame = nullptr);

}  // namespace hg
