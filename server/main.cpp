// hushgrove-server: serves the web app, the community word lists and the narration packs on one
// origin, or adds and removes community lists ("lists add" / "lists remove").
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "BackupCommand.h"
#include "CommandLine.h"
#include "HushgroveServer.h"
#include "ListsCommand.h"
#include "Log.h"
#include "TextFile.h"

using namespace hg::server;

namespace {

std::string BinaryDir(const char* argv0) {
  std::error_code failed;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed) self = std::filesystem::absolute(argv0, failed);
  return self.parent_path().string();
}

// The address to print for --lan: one a phone on the same network can open.
std::string LanAddress() {
  std::string address = "0.0.0.0";
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return address;
  for (ifaddrs* item = interfaces; item; item = item->ifa_next) {
    if (!item->ifa_addr || item->ifa_addr->sa_family != AF_INET) continue;
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(item->ifa_addr);
    char text[INET_ADDRSTRLEN];
    if (!inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text)) continue;
    if (std::string_view(text).rfind("127.", 0) == 0) continue;
    address = text;
    break;
  }
  freeifaddrs(interfaces);
  return address;
}

// Every open connection is a descriptor: allow as many as the system lets this process have.
void RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}

// An address as it stands in a URL: IPv6 in brackets.
std::string UrlHost(const std::string& host) {
  return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

int Serve(const CommandLine& command) {
  std::string error;
  ServerConfig config;
  if (!LoadServerConfig(command.configPath, &config, &error)) {
    LogLine(error);
    return 1;
  }
  ServerSettings settings = command.settings;
  if (!command.roomKeyPath.empty()) {
    // The key is the file's bytes without a final line break; too short a key is refused.
    if (!ReadTextFile(command.roomKeyPath, &settings.roomKey)) {
      LogLine("cannot read the room key " + command.roomKeyPath);
      return 1;
    }
    while (!settings.roomKey.empty() &&
           (settings.roomKey.back() == '\n' || settings.roomKey.back() == '\r')) {
      settings.roomKey.pop_back();
    }
    if (settings.roomKey.size() < 16) {
      LogLine("the room key must hold at least 16 characters");
      return 1;
    }
  }
  std::unique_ptr<ListStore> store =
      ListStore::Open(command.databasePath, command.seedPath, &error, command.storeTimeouts);
  if (!store) {
    LogLine(error);
    return 1;
  }
  // Served folders may be built after the server starts; say so rather than refuse to start.
  std::error_code ignored;
  for (const std::string& dir : {command.settings.webRoot, command.settings.packsDir}) {
    if (!dir.empty() && !std::filesystem::is_directory(dir, ignored)) {
      LogLine(dir + " is not a folder (yet); its files answer 404");
    }
  }
  // Block the stop signals before the server's threads exist, so that they all inherit the mask
  // and only sigwait below sees the signals.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  RaiseDescriptorLimit();
  HushgroveServer server(settings, config, store.get());
  if (!server.Start(&error)) {
    LogLine(error);
    return 1;
  }
  const std::string host = command.lan ? LanAddress() : command.settings.host;
  const std::string url = "http://" + UrlHost(host) + ":" + std::to_string(server.Port()) + "/";
  LogLine("started: version " HUSHGROVE_VERSION ", listening on " + UrlHost(command.settings.host) +
          ":" + std::to_string(server.Port()) + " (" + url + "), store " + store->Kind() + ", " +
          std::to_string(server.Threads()) + " threads");
  printf("Hushgrove is running at %s\n", url.c_str());
  fflush(stdout);
  // SIGHUP reloads the config; a config that cannot be used leaves the one in force.
  int received = 0;
  while (sigwait(&stopSignals, &received) == 0 && received == SIGHUP) {
    ServerConfig reloaded;
    if (LoadServerConfig(command.configPath, &reloaded, &error)) {
      server.ReplaceConfig(reloaded);
      LogLine("config reloaded from " + command.configPath);
    } else {
      LogLine("config not reloaded, the previous one stays: " + error);
    }
  }
  server.Stop();
  LogLine(std::string("stopped on ") + (received == SIGINT ? "SIGINT" : "SIGTERM"));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  CommandLine command;
  std::string error;
  // A database URL's password is masked in every line, whoever writes it (libpq too).
  for (size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == "--db") AddLogSecret(UrlPassword(args[i + 1]));
  }
  if (!ParseCommandLine(args, DefaultsFor(BinaryDir(argv[0])), &command, &error)) {
    LogLine(error);
    fputs(kUsage, stderr);
    return 2;
  }
  switch (command.kind) {
    case CommandKind::Help:
      printf("%s", kUsage);
      return 0;
    case CommandKind::Version:
      printf("hushgrove-server %s\n", HUSHGROVE_VERSION);
      return 0;
    case CommandKind::Serve:
      return Serve(command);
    case CommandKind::ListsAdd:
    case CommandKind::ListsRemove:
    case CommandKind::Backup:
    case CommandKind::Restore: {
      std::string out;
      std::string err;
      const bool lists =
          command.kind == CommandKind::ListsAdd || command.kind == CommandKind::ListsRemove;
      const int code =
          lists ? RunListsCommand(command, &out, &err) : RunBackupCommand(command, &out, &err);
      fputs(out.c_str(), stdout);
      fputs(Redacted(err).c_str(), stderr);
      return code;
    }
  }
  return 2;
}
