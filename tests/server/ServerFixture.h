// A hushgrove-server on 127.0.0.1 (port 0) over a temporary folder: a web root, packs, an
// SQLite file seeded from the shipped seed lists, and an HTTP client pointed at it.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HushgroveServer.h"
#include "ListStore.h"
#include "ServerConfig.h"

namespace hg::server::testing {

// A folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string SeedPath();
// The locale codes of the seed's meta, in its order (the languages the service offers).
std::vector<std::string> SeedLocales();
ServerConfig TestConfig();

// Sends `target` exactly as given (no client-side normalisation) and returns the status code,
// or -1 when no status line came back.
int RawGetStatus(int port, const std::string& target);

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Restarts the server over the same folder and database.
  void StartServer();

  httplib::Result Get(const std::string& target, const httplib::Headers& headers = {});

  TempDir dir_;
  std::filesystem::path webRoot_;
  std::filesystem::path packs_;
  std::filesystem::path database_;
  std::unique_ptr<ListStore> store_;
  std::unique_ptr<HushgroveServer> server_;
  std::unique_ptr<httplib::Client> client_;
};

}  // namespace hg::server::testing
