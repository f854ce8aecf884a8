// Redirects and the libcurl client: followed within the request's origin, refused as an error
// towards any other, so that the pack service's authorization never reaches another server.
// The other server here is a second loopback server that records every request it receives.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "NetFixture.h"

namespace hg::test {
namespace {

class RedirectTest : public NetFixture {
 protected:
  void SetUp() override {
    other.server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex);
      received.push_back(req.path + " X-Authorization=" + req.get_header_value("X-Authorization"));
      res.set_content("elsewhere", "text/plain");
    });
    other.Start();
    const std::string sameHostOtherPort = "http://127.0.0.1:" + std::to_string(other.port());
    server.server.Get("/final", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("final " + req.get_header_value("X-Authorization"), "text/plain");
    });
    server.server.Get("/relative", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/final", 302);
    });
    server.server.Get("/absolute", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(server.Url() + "/final", 301);
    });
    server.server.Get("/temporary", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/relative", 307);
    });
    server.server.Get("/other-port",
                      [sameHostOtherPort](const httplib::Request&, httplib::Response& res) {
                        res.set_redirect(sameHostOtherPort + "/landing?spw=secret", 302);
                      });
    server.server.Get("/other-host", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("http://localhost:" + std::to_string(server.port()) + "/final", 302);
    });
    server.server.Get("/other-scheme", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("https://127.0.0.1:" + std::to_string(server.port()) + "/final", 308);
    });
    server.server.Get("/via-same", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/other-port", 302);
    });
    server.server.Get("/loop", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/loop", 302);
    });
    server.Start();
  }

  std::shared_ptr<HttpOperation> Run(const std::string& path) {
    HttpRequest request;
    request.url = server.Url() + path;
    request.headers = {{"X-Authorization", "pack-key"}};
    auto op = http.Send(request);
    RunUntil([&] { return op->isDone; });
    return op;
  }

  LoopbackServer other;
  std::mutex mutex;
  std::vector<std::string> received;
};

TEST_F(RedirectTest, FollowedWithinTheOriginRefusedElsewhere) {
  const struct {
    const char* path;
    HttpResult result;
    const char* body;   // for a success
    const char* error;  // for a refusal
  } cases[] = {
      {"/relative", HttpResult::Success, "final pack-key", ""},
      {"/absolute", HttpResult::Success, "final pack-key", ""},
      {"/temporary", HttpResult::Success, "final pack-key", ""},
      {"/other-port", HttpResult::ConnectionError, "", "Redirect to another origin refused"},
      {"/other-host", HttpResult::ConnectionError, "", "Redirect to another origin refused"},
      {"/other-scheme", HttpResult::ConnectionError, "", "Redirect to another origin refused"},
      {"/via-same", HttpResult::ConnectionError, "", "Redirect to another origin refused"},
      {"/loop", HttpResult::ConnectionError, "", "Too many redirects"},
  };
  for (const auto& c : cases) {
    auto op = Run(c.path);
    ASSERT_TRUE(op->isDone) << c.path;
    EXPECT_EQ(op->result, c.result) << c.path << ": " << op->error;
    EXPECT_EQ(op->body, c.body) << c.path;
    EXPECT_EQ(op->error.substr(0, std::string(c.error).size()), c.error) << c.path;
    // The refusal names the origin only, never the redirect's query.
    EXPECT_EQ(op->error.find("secret"), std::string::npos) << c.path;
  }
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_TRUE(received.empty()) << "the other server received: " << received.front();
}

}  // namespace
}  // namespace hg::test
