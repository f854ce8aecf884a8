// The composition root: the one owner of what is app-wide. An entry point (the web main, the
// headless app, the simulator) builds one over its platform services (through app/AppHost),
// registers the scenes with it, and the scene factories hand its parts down: the services each
// part uses, the records (live settings, custom-list store, played words, content) to the screens
// and the session, the service clients to the screens that call them. Lower layers never reach the
// context itself; they get the references they need.
#pragma once

#include <memory>
#include <optional>

#include "frame/Engine.h"
#include "model/AppRecords.h"
#include "net/AssetBundleAPI.h"
#include "net/DeploymentConfig.h"
#include "net/WordListsAPI.h"
#include "platform/Platform.h"
#include "presentation/AudioPlayer.h"
#include "room/RoomHost.h"
#include "room/RoomPlayer.h"

namespace hg {

class AppContext {
 public:
  // `services` are the backend's: every pointer but `speech` and `http` is set.
  explicit AppContext(const Platform& services);
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  // The platform services of the backend, the one copy: the context hands each part to the
  // records, clients and screens that use it.
  const Platform services;

  AppRecords records;
  // The shipped deployment, read through the platform's files on first use.
  const DeploymentConfig& deployment();

  // The sound-effect player and the two service clients, created once by the bootstrap scene and
  // kept across scene loads (their objects own them; these are none before, or after their
  // objects are gone).
  void CreateAppWideComponents(Engine& engine);
  AudioPlayer* soundEffects() const { return soundEffects_.get(); }
  WordListsAPI* communityLists() const { return communityLists_.get(); }
  AssetBundleAPI* contentPacks() const { return contentPacks_.get(); }

  // The table room, where the backend has the app's server to meet on (none otherwise): the
  // narrator's side, made when this phone first invites phones, and a player's side, made when
  // the app was opened to join a table (`joinCode`, set by the entry point).
  RoomHost* tableRoom();
  RoomHost* openTableRoom() const { return tableRoom_.get(); }
  RoomPlayer* tablePhone();
  std::string joinCode;
  // Reads what the room sent; once a frame, before the step.
  void UpdateTable(float seconds);
  // When the table's room next needs UpdateTable without a message coming (a retry).
  float TableNextFrameDue() const;

 private:
  template <class T>
  struct Kept {
    T* component = nullptr;
    std::shared_ptr<bool> alive;
    T* get() const { return alive && *alive ? component : nullptr; }
  };
  std::optional<DeploymentConfig> deployment_;
  template <class T>
  T* Make(Engine& engine, const char* name, Kept<T>* slot);
  Kept<AudioPlayer> soundEffects_;
  Kept<WordListsAPI> communityLists_;
  Kept<AssetBundleAPI> contentPacks_;
  std::unique_ptr<RoomHost> tableRoom_;
  std::unique_ptr<RoomPlayer> tablePhone_;
};

// A scene factory bound to the context it builds with.
struct SceneBuilder {
  void (*build)(Engine&, AppContext&);
  AppContext* context;
  void operator()(Engine& engine) const { build(engine, *context); }
};

// Registers "Bootstrapper", "Main" and "Game" on `engine`, each built with `context`.
void RegisterScenes(Engine& engine, AppContext& context);

}  // namespace hg
