// The composition root's services and its app-wide components.
#include "app/AppContext.h"

#include <algorithm>

namespace hg {

AppContext::AppContext(const Platform& installed)
    : services(installed),
      records(*installed.prefs, *installed.files, *installed.random, *installed.localization) {}

const DeploymentConfig& AppContext::deployment() {
  if (!deployment_) deployment_ = ReadDeploymentConfig(*services.files);
  return *deployment_;
}

// Adds the component to an object of its own, kept across scene loads; the caller instantiates it.
template <class T>
T* AppContext::Make(Engine& engine, const char* name, Kept<T>* slot) {
  Object* object = engine.CreateObject(name);
  slot->component = object->AddComponent<T>();
  slot->alive = object->aliveToken();
  object->dontDestroyOnLoad = true;
  return slot->component;
}

void AppContext::CreateAppWideComponents(Engine& engine) {
  if (!soundEffects_.get()) {
    Make(engine, "AudioPlayer", &soundEffects_)->audio = services.audio;
    engine.Instantiate(soundEffects_.component->object());
  }
  // The content-pack client before the community one: it authorizes the narration packs from the
  // start. Both are configured before they are created (the authorization is computed then).
  if (!contentPacks_.get()) {
    Make(engine, "AssetBundleAPI", &contentPacks_)
        ->Configure(deployment(), services.http, *services.crypto, *services.files);
    engine.Instantiate(contentPacks_.component->object());
  }
  if (!communityLists_.get()) {
    Make(engine, "WordListsAPI", &communityLists_)->Configure(deployment(), services.http);
    engine.Instantiate(communityLists_.component->object());
  }
}

RoomHost* AppContext::tableRoom() {
  if (!tableRoom_ && services.room) tableRoom_ = std::make_unique<RoomHost>(*services.room);
  return tableRoom_.get();
}

RoomPlayer* AppContext::tablePhone() {
  if (!tablePhone_ && services.room)
    tablePhone_ = std::make_unique<RoomPlayer>(*services.room, *services.prefs);
  return tablePhone_.get();
}

void AppContext::UpdateTable(float seconds) {
  if (tableRoom_) tableRoom_->Update(seconds);
  if (tablePhone_) tablePhone_->Update(seconds);
}

float AppContext::TableNextFrameDue() const {
  float due = kNoFrameDue;
  if (tableRoom_) due = std::min(due, tableRoom_->NextFrameDue());
  if (tablePhone_) due = std::min(due, tablePhone_->NextFrameDue());
  return due;
}

}  // namespace hg
