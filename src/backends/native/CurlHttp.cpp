// libcurl multi transfers behind the Http interface.
#include "backends/native/CurlHttp.h"

#include <curl/curl.h>

#include <string>

#include "platform/Log.h"

namespace hg {

// Runs HTTP requests side by side without blocking, all driven by the caller's Poll. Send sets up
// an easy handle, stores its Transfer in transfers_ and returns an operation shared with the
// caller; Poll then moves the data, and the callbacks fill in body and progress. A completed
// transfer goes to FollowRedirect first and, if that declines, to Finish, which records the
// outcome. The Transfer's address is registered with curl, so it must stay put and outlive the
// handle. Callers cancel by setting a flag on the operation, which the next Poll acts on.
struct CurlHttp::Transfer {
  std::shared_ptr<HttpOperation> op;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  size_t maxBodyBytes = 0;
  bool bodyTooLarge = false;
  std::string origin;  // of the first URL: redirects are followed only within it
  int redirects = 0;
  bool post = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<CurlHttp::Transfer*>(user);
  const size_t n = size * count;
  // A body of exactly the limit passes. With a limit of 10 and 8 bytes held, a chunk of 4 is
  // refused whole, since 12 exceeds 10. The flag tells Finish why curl reports a write error.
  if (t->op->body.size() + n > t->maxBodyBytes) {
    t->bodyTooLarge = true;
    return 0;  // makes curl end the transfer with a write error
  }
  t->op->body.append(data, n);
  return n;
}

int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t, curl_off_t) {
  auto* t = static_cast<CurlHttp::Transfer*>(user);
  // The total is 0 while the size is unknown, and progress then keeps its last value.
  if (dlTotal > 0)
    t->op->downloadProgress = static_cast<float>(dlNow) / static_cast<float>(dlTotal);
  // A nonzero value would abort the transfer.
  return 0;
}

// "scheme://host:port" with the scheme's default port filled in, or "" when `url` does not parse.
std::string OriginOf(const char* url) {
  CURLU* parsed = curl_url();
  std::string origin;
  char* scheme = nullptr;
  char* host = nullptr;
  char* port = nullptr;
  // Filling in the default port makes an https URL with port 443 and one with no port compare
  // equal.
  if (parsed && curl_url_set(parsed, CURLUPART_URL, url, 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
      curl_url_get(parsed, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
    origin = std::string(scheme) + "://" + host + ":" + port;
    // Scheme and host ignore case, so both are lowered before origins are compared.
    for (char& c : origin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  // Reached after a partial failure too; curl accepts the pointers that are still null.
  curl_free(scheme);
  curl_free(host);
  curl_free(port);
  curl_url_cleanup(parsed);
  return origin;
}

// Redirects are followed by hand, never by curl: curl would send our own headers (the pack
// service's authorization among them) to whatever host a redirect names.
constexpr int kMaxRedirects = 5;

}  // namespace

// libcurl's process-wide set-up, once before the first handle.
static void GlobalInit() {
  // A static local is initialised once, on the first call, however many clients are built.
  static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!done) log::Error("Could not initialise libcurl");
}

CurlHttp::CurlHttp() {
  GlobalInit();
  multi_ = curl_multi_init();
}

// Operations may outlive the client, so unfinished ones are marked done and cancelled for whoever
// still holds them. Easy handles leave the multi handle before either is freed.
CurlHttp::~CurlHttp() {
  for (auto& [easy, t] : transfers_) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    curl_easy_cleanup(t->easy);
    curl_slist_free_all(t->headers);
    t->op->isDone = true;
    t->op->cancelled = true;
    t->op->result = HttpResult::ConnectionError;
    t->op->error = "Request cancelled";
  }
  transfers_.clear();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Failures are reported through the returned operation, which is then already done, so callers
// need no null check. No data moves until Poll runs.
std::shared_ptr<HttpOperation> CurlHttp::Send(const HttpRequest& request) {
  auto op = std::make_shared<HttpOperation>();
  CURL* easy = curl_easy_init();
  if (!easy || !multi_) {
    if (easy) curl_easy_cleanup(easy);
    op->isDone = true;
    op->result = HttpResult::ConnectionError;
    op->error = "Could not create an HTTP request";
    return op;
  }
  auto t = std::make_unique<Transfer>();
  t->op = op;
  t->easy = easy;
  t->maxBodyBytes = request.limits.maxBodyBytes;
  // Empty if the URL does not parse, in which case no redirect will be followed.
  t->origin = OriginOf(request.url.c_str());
  t->post = request.method == "POST";

  curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // Keeps libcurl from using signals, which are unsuitable in a process with several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(request.limits.connectTimeoutMs));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.limits.totalTimeoutMs));
  // Stops early when the server announces too large a size; OnBody enforces the limit when it does
  // not.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                   static_cast<curl_off_t>(request.limits.maxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  // Moving the unique_ptr into transfers_ later does not move the Transfer, so this address stays
  // valid.
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, t.get());
  // Despite its name, this must be 0 for OnProgress to be called.
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());

  if (request.method == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else if (request.method == "POST") {
    // The size must be set before the copy: curl would otherwise measure the body up to its first
    // zero byte. Copying lets the request be destroyed after Send returns.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
  } else {
    // Changes the method word alone; a body, if there is one, is attached as for a POST.
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (!request.body.empty()) {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                       static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }
  }
  for (const auto& [key, value] : request.headers) {
    // "Key;" is curl's way to send a header with an empty value.
    const std::string line = value.empty() ? key + ";" : key + ": " + value;
    t->headers = curl_slist_append(t->headers, line.c_str());
  }
  // curl adds "Expect: 100-continue" to larger POSTs, which costs a round trip; no server needs it.
  t->headers = curl_slist_append(t->headers, "Expect:");
  // curl keeps the pointer and does not copy the list, so it is freed together with the handle.
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t->headers);

  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
    curl_slist_free_all(t->headers);
    curl_easy_cleanup(easy);
    op->isDone = true;
    op->result = HttpResult::ConnectionError;
    op->error = "Could not start the HTTP request";
    return op;
  }
  // Keyed by the handle because that is what curl's completion messages carry.
  transfers_[easy] = std::move(t);
  return op;
}

void CurlHttp::Poll() {
  CURLM* multi = static_cast<CURLM*>(multi_);
  if (!multi) return;
  // Requests whose caller gave up are dropped first.
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    Transfer& t = *it->second;
    // The operation is still marked done, so code waiting on isDone sees a cancelled request end.
    if (t.op->cancelled) {
      curl_multi_remove_handle(multi, t.easy);
      curl_easy_cleanup(t.easy);
      curl_slist_free_all(t.headers);
      t.op->isDone = true;
      t.op->result = HttpResult::ConnectionError;
      t.op->error = "Request cancelled";
      it = transfers_.erase(it);
    } else {
      ++it;
    }
  }
  if (transfers_.empty()) return;
  int running = 0;
  // Does whatever can be done without waiting, so progress depends on Poll being called regularly.
  curl_multi_perform(multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = transfers_.find(msg->easy_handle);
    if (it == transfers_.end()) continue;
    // True means the transfer was either restarted or already finished and erased, so it must not
    // be touched again here.
    if (FollowRedirect(*it->second, msg->data.result)) continue;
    Finish(*it->second, msg->data.result);
    curl_multi_remove_handle(multi, msg->easy_handle);
    curl_easy_cleanup(msg->easy_handle);
    curl_slist_free_all(it->second->headers);
    transfers_.erase(it);
  }
}

// Returns false when the response is not a redirect to act on, leaving it to Finish. A 304 without
// a Location header takes that path and counts as a success, being below 400.
bool CurlHttp::FollowRedirect(Transfer& t, int curlCode) {
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  char* location = nullptr;
  if (static_cast<CURLcode>(curlCode) != CURLE_OK || status < 300 || status > 399 ||
      curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location) {
    return false;
  }
  HttpOperation& op = *t.op;
  // Copied because the string belongs to the handle, which is about to be changed.
  const std::string next = location;
  const std::string target = OriginOf(next.c_str());
  std::string refusal;
  // The empty check matters when neither URL parses: two empty origins would compare equal.
  if (target.empty() || target != t.origin) {
    // The URL itself may carry an access code; the origin tells enough.
    refusal = "Redirect to another origin refused (" + (target.empty() ? "?" : target) + ")";
  } else if (++t.redirects > kMaxRedirects) {
    refusal = "Too many redirects";
  }
  CURLM* multi = static_cast<CURLM*>(multi_);
  if (refusal.empty()) {
    // The handle has to leave the multi handle and be added again for curl to start a new request
    // with it.
    curl_multi_remove_handle(multi, t.easy);
    curl_easy_setopt(t.easy, CURLOPT_URL, next.c_str());
    // What browsers do: 303, and 301/302 after a POST, continue as a GET without the body.
    if (status == 303 || ((status == 301 || status == 302) && t.post)) {
      curl_easy_setopt(t.easy, CURLOPT_HTTPGET, 1L);
      // Later redirects then treat the request as a GET. Status 307 and 308 skip this branch and
      // keep method and body.
      t.post = false;
    }
    // The redirect response's own body must not precede the final one or count towards the limit.
    op.body.clear();
    t.errorBuffer[0] = '\0';
    if (curl_multi_add_handle(multi, t.easy) == CURLM_OK) return true;
    refusal = "Could not follow the redirect";
  }
  // The caller sees the 3xx status along with the reason for the refusal.
  op.responseCode = status;
  op.result = HttpResult::ConnectionError;
  op.error = refusal;
  op.body.clear();
  op.isDone = true;
  curl_multi_remove_handle(multi, t.easy);
  curl_easy_cleanup(t.easy);
  curl_slist_free_all(t.headers);
  // Poll skips its own clean-up after a true result, so everything is released here. Erasing
  // destroys t and therefore comes last.
  transfers_.erase(t.easy);
  return true;
}

// Fills in the operation but frees nothing; Poll releases the handle afterwards.
void CurlHttp::Finish(Transfer& t, int curlCode) {
  HttpOperation& op = *t.op;
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  op.responseCode = status;
  const auto code = static_cast<CURLcode>(curlCode);
  // An HTTP error is a completed exchange: a 404 becomes a ProtocolError and keeps its body.
  if (code == CURLE_OK && status >= 400) {
    op.result = HttpResult::ProtocolError;
    op.error = "HTTP error " + std::to_string(status);
  } else if (code == CURLE_OK) {
    op.result = HttpResult::Success;
    op.downloadProgress = 1;
  } else {
    op.result = HttpResult::ConnectionError;
    // The flag is needed because a refusal by OnBody reaches this point as a general write error.
    if (t.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      op.error =
          "Response body is larger than the limit of " + std::to_string(t.maxBodyBytes) + " bytes";
      // A cut-off body is discarded so that it cannot pass for a full one.
      op.body.clear();
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      op.error = std::string("Request timed out: ") +
                 (t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code));
    } else {
      // curl may leave the buffer empty, and the general text for the code is used then.
      op.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
    }
  }
  // Set after the other fields, so a finished operation has its result in place.
  op.isDone = true;
}

}  // namespace hg
