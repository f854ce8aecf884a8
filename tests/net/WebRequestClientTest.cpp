// The web client over libcurl against a loopback server: joining, headers, success and error
// outcomes, and the connect, time and body limits.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

#include "NetFixture.h"
#include "net/WebRequestClient.h"

namespace hg::test {
namespace {

struct Outcome {
  bool done = false;
  std::optional<std::string> response;
  std::optional<std::string> error;
};

class WebRequestClientTest : public NetFixture {
 protected:
  void SetUp() override {
    client = Create<WebRequestClient>("WebRequestClient");
    client->http = &http;
  }
  void Start() {
    server.Start();
    client->baseUrl = server.Url();
  }
  // Runs a text GET to its end.
  Outcome RunGet(const std::string& endpoint, double realSeconds = 10) {
    Outcome o;
    RoutineHandle h = client->StartRoutine(client->Get(
        endpoint, [&](const std::string& body) { o.response = body; },
        [&](const std::string& error) { o.error = error; }));
    o.done = RunUntil([&] { return h.Finished(); }, realSeconds);
    return o;
  }
  WebRequestClient* client = nullptr;
  std::mutex mutex;
  httplib::Request last;  // the server's view of the last request
};

TEST_F(WebRequestClientTest, GetJoinsBaseAndEndpointAsTheyAreAndSendsSessionHeaders) {
  server.server.Get(".*", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mutex);
    last = req;
    res.set_content("hello", "text/plain");
  });
  Start();
  client->SetSessionHeader("X-Session", "one");
  client->SetSessionHeader("X-Session", "two");
  client->SetSessionHeader("X-Other", "3");
  client->baseUrl = server.Url() + "/prefix/";
  Outcome o = RunGet("/path?q=1");
  ASSERT_TRUE(o.done);
  EXPECT_EQ(o.response, "hello");
  EXPECT_FALSE(o.error);
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(last.path, "/prefix//path");
  EXPECT_EQ(last.get_param_value("q"), "1");
  EXPECT_EQ(last.get_header_value("X-Session"), "two");
  EXPECT_EQ(last.get_header_value_count("X-Session"), 1u);
  EXPECT_EQ(last.get_header_value("X-Other"), "3");
}

TEST_F(WebRequestClientTest, EmptyBodyIsASuccess) {
  server.server.Get("/empty",
                    [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
  Start();
  Outcome o = RunGet("/empty");
  ASSERT_TRUE(o.done);
  EXPECT_EQ(o.response, "");
  std::string bytes = "unset";
  RoutineHandle h = client->StartRoutine(client->GetBytes(
      "/empty", [&](const std::string& b) { bytes = b; }, nullptr));
  ASSERT_TRUE(RunUntil([&] { return h.Finished(); }));
  EXPECT_EQ(bytes, "");
}

TEST_F(WebRequestClientTest, ErrorStatusesGoToOnErrorOnly) {
  server.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("not here", "text/plain");
  });
  server.server.Get("/broken",
                    [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
  Start();
  const struct {
    const char* endpoint;
    const char* error;
  } cases[] = {{"/missing", "HTTP error 404"}, {"/broken", "HTTP error 500"}};
  for (const auto& c : cases) {
    app.log.clear();
    Outcome o = RunGet(c.endpoint);
    ASSERT_TRUE(o.done) << c.endpoint;
    EXPECT_FALSE(o.response) << c.endpoint;
    EXPECT_EQ(o.error, c.error);
    EXPECT_TRUE(app.LogContains(c.error));
    EXPECT_EQ(app.LogCount(LogLevel::Error), 1);
  }
}

TEST_F(WebRequestClientTest, ConnectionRefusedIsAConnectionError) {
  client->baseUrl = "http://127.0.0.1:" + std::to_string(ClosedPort());
  Outcome o = RunGet("/x");
  ASSERT_TRUE(o.done);
  EXPECT_FALSE(o.response);
  ASSERT_TRUE(o.error);
  EXPECT_NE(o.error->find("onnect"), std::string::npos) << *o.error;
}

TEST_F(WebRequestClientTest, RequestWithoutCallbacksRunsToItsEndAndLogs) {
  client->baseUrl = "http://127.0.0.1:" + std::to_string(ClosedPort());
  RoutineHandle h = client->StartRoutine(client->Get("/x", nullptr, nullptr));
  ASSERT_TRUE(RunUntil([&] { return h.Finished(); }));
  EXPECT_EQ(app.LogCount(LogLevel::Error), 1);
}

TEST_F(WebRequestClientTest, StallingServerEndsAtTheTimeLimit) {
  server.server.Get("/stall", [&](const httplib::Request&, httplib::Response& res) {
    server.WaitForRelease();
    res.set_content("late", "text/plain");
  });
  Start();
  client->limits.totalTimeoutMs = 300;
  // The request must end at its limit, not merely some time: neither before 300 ms nor long
  // after it (the margin covers a loaded sanitizer build).
  const auto start = std::chrono::steady_clock::now();
  Outcome o = RunGet("/stall", 1.5);
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(o.done) << "still running after 1.5 s with a 300 ms limit";
  EXPECT_GE(elapsed, 0.29);
  EXPECT_FALSE(o.response);
  ASSERT_TRUE(o.error);
  EXPECT_NE(o.error->find("timed out"), std::string::npos) << *o.error;
}

TEST_F(WebRequestClientTest, BodyOverTheLimitEndsWithAClearError) {
  const std::string big(64 * 1024, 'x');
  server.server.Get("/sized", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(big, "text/plain");
  });
  // Without a length up front the limit is found while the body arrives.
  server.server.Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [&](size_t offset, httplib::DataSink& sink) {
      if (offset >= big.size()) {
        sink.done();
        return true;
      }
      sink.write(big.data() + offset, 4096);
      return true;
    });
  });
  server.server.Get("/fits", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(big.substr(0, 1000), "text/plain");
  });
  Start();
  client->limits.maxBodyBytes = 1000;
  for (const char* endpoint : {"/sized", "/chunked"}) {
    Outcome o = RunGet(endpoint);
    ASSERT_TRUE(o.done) << endpoint;
    EXPECT_FALSE(o.response) << endpoint;
    EXPECT_EQ(o.error, "Response body is larger than the limit of 1000 bytes") << endpoint;
  }
  Outcome o = RunGet("/fits");
  EXPECT_EQ(o.response, big.substr(0, 1000));
}

TEST_F(WebRequestClientTest, PostSendsJsonWithItsContentTypeLast) {
  server.server.Post("/submit", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard<std::mutex> lock(mutex);
    last = req;
    res.set_content("{\"ok\":true}", "application/json");
  });
  Start();
  client->SetSessionHeader("Content-Type", "text/plain");
  client->SetSessionHeader("X-Session", "s");
  std::string response;
  RoutineHandle h = client->StartRoutine(client->Post(
      "/submit", "{\"word\":\"Bär\"}", [&](const std::string& r) { response = r; }, nullptr));
  ASSERT_TRUE(RunUntil([&] { return h.Finished(); }));
  EXPECT_EQ(response, "{\"ok\":true}");
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(last.body, "{\"word\":\"Bär\"}");
  EXPECT_EQ(last.get_header_value("Content-Type"), "application/json");
  EXPECT_EQ(last.get_header_value_count("Content-Type"), 1u);
  EXPECT_EQ(last.get_header_value("X-Session"), "s");
}

TEST_F(WebRequestClientTest, StoppedRoutineCallsNothingAndDropsTheTransfer) {
  server.server.Get("/stall", [&](const httplib::Request&, httplib::Response& res) {
    server.WaitForRelease();
    res.set_content("late", "text/plain");
  });
  Start();
  bool called = false;
  RoutineHandle h = client->StartRoutine(client->Get(
      "/stall", [&](const std::string&) { called = true; },
      [&](const std::string&) { called = true; }));
  RunUntil([] { return false; }, 0.1);
  EXPECT_EQ(http.ActiveCount(), 1u);
  client->StopRoutine(h);
  app.Step(2);
  EXPECT_EQ(http.ActiveCount(), 0u);
  EXPECT_FALSE(called);
}

TEST_F(WebRequestClientTest, RequestsRunSideBySide) {
  server.server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    res.set_content("slow", "text/plain");
  });
  server.server.Get("/fast", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("fast", "text/plain");
  });
  Start();
  std::vector<std::string> order;
  auto record = [&](const std::string& body) { order.push_back(body); };
  RoutineHandle slow = client->StartRoutine(client->Get("/slow", record, nullptr));
  RoutineHandle fast = client->StartRoutine(client->Get("/fast", record, nullptr));
  ASSERT_TRUE(RunUntil([&] { return slow.Finished() && fast.Finished(); }));
  EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
}

}  // namespace
}  // namespace hg::test
