// The server fixture and small helpers shared by the server tests.
#include "ServerFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

namespace hg::server::testing {

// Gives the server tests a temporary folder, a list store on disk, a server running inside the
// test process and an HTTP client for it. SetUp opens the store once, then StartServer builds the
// server and client over it; a test may call StartServer again and keeps its files and stored
// lists. The server gets a plain pointer to the store, so teardown goes client, server, store.
// RawGetStatus bypasses the client and writes its request to a socket of its own.
TempDir::TempDir() {
  // Not const, because mkdtemp replaces the six X characters in this very buffer.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "hushgrove-server-XXXXXX").string();
  const char* made = mkdtemp(pattern.data());
  // An empty path marks failure; SetUp asserts on it and the destructor then removes nothing.
  path_ = made ? std::filesystem::path(made) : std::filesystem::path();
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string SeedPath() {
  return std::string(HUSHGROVE_SOURCE_DIR) + "/content/community/seed.json";
}

std::vector<std::string> SeedLocales() {
  std::ifstream in(SeedPath());
  // With exceptions off, a missing or malformed file gives a discarded value, which fails
  // is_object() below and yields an empty list.
  const nlohmann::json seed = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> codes;
  if (!seed.is_object() || !seed.contains("meta") || !seed["meta"].is_object()) return codes;
  const nlohmann::json& locales = seed["meta"].value("locales", nlohmann::json::array());
  for (const nlohmann::json& code : locales)
    if (code.is_string()) codes.push_back(code.get<std::string>());
  return codes;
}

ServerConfig TestConfig() {
  ServerConfig config;
  std::string error;
  const std::string path = std::string(HUSHGROVE_SOURCE_DIR) + "/server/config.default.json";
  // EXPECT rather than ASSERT, since ASSERT returns without a value and this function must return
  // a config.
  EXPECT_TRUE(LoadServerConfig(path, &config, &error)) << error;
  return config;
}

int RawGetStatus(int port, const std::string& target) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  const std::string request =
      "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  // A short send counts as failure, so the reply is read only for a complete request.
  if (send(fd, request.data(), request.size(), 0) != static_cast<ssize_t>(request.size())) {
    close(fd);
    return -1;
  }
  std::string reply;
  char buffer[4096];
  ssize_t got = 0;
  // Reads until the server closes, which the "Connection: close" header asks for.
  while ((got = recv(fd, buffer, sizeof buffer, 0)) > 0)
    reply.append(buffer, static_cast<size_t>(got));
  close(fd);
  int status = -1;
  // %*d skips the minor version without being counted, so "HTTP/1.1 404" gives one conversion and
  // status 404.
  if (std::sscanf(reply.c_str(), "HTTP/1.%*d %d", &status) != 1) return -1;
  return status;
}

void ServerTest::SetUp() {
  ASSERT_FALSE(dir_.path().empty());
  webRoot_ = dir_.path() / "web";
  packs_ = dir_.path() / "packs";
  database_ = dir_.path() / "data" / "community.sqlite3";
  std::filesystem::create_directories(webRoot_);
  std::filesystem::create_directories(packs_);
  std::string error;
  store_ = ListStore::Open(database_.string(), SeedPath(), &error);
  ASSERT_TRUE(store_) << error;
  StartServer();
}

void ServerTest::StartServer() {
  // The old client and server go before their successors are built; store_ stays open.
  client_.reset();
  server_.reset();
  ServerSettings settings;
  settings.host = "127.0.0.1";
  // Port 0 lets the kernel pick a free port, known only after Start, so the client is rebuilt on
  // each restart.
  settings.port = 0;
  settings.webRoot = webRoot_.string();
  settings.packsDir = packs_.string();
  server_ = std::make_unique<HushgroveServer>(settings, TestConfig(), store_.get());
  std::string error;
  ASSERT_TRUE(server_->Start(&error)) << error;
  ASSERT_GT(server_->Port(), 0);
  client_ = std::make_unique<httplib::Client>("127.0.0.1", server_->Port());
  // Bodies are compared as sent unless a test asks the client to decompress.
  client_->set_decompress(false);
}

void ServerTest::TearDown() {
  client_.reset();
  server_.reset();
  store_.reset();
}

httplib::Result ServerTest::Get(const std::string& target, const httplib::Headers& headers) {
  return client_->Get(target, headers);
}

}  // namespace hg::server::testing
