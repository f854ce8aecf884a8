// A table of one narrator's phone and five players' phones in one room, for the room tests: the
// real host and player components over a given network, every frame each phone receives kept
// in order (to check what reached it, not only what it shows), and a pump that lets the
// messages flow until a condition holds.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backends/headless/MemoryPreferences.h"
#include "room/RoomHost.h"
#include "room/RoomPlayer.h"

namespace hg::testing {

// Passes every connection through and keeps the text of every frame that arrives on it.
class RecordingNetwork : public RoomNetwork {
 public:
  explicit RecordingNetwork(RoomNetwork& inner) : inner_(&inner) {}
  std::unique_ptr<RoomSocket> Connect(const std::string& target) override {
    return std::make_unique<Recording>(inner_->Connect(target), &received);
  }
  std::vector<std::string> received;

 private:
  class Recording : public RoomSocket {
   public:
    Recording(std::unique_ptr<RoomSocket> inner, std::vector<std::string>* received)
        : inner_(std::move(inner)), received_(received) {}
    void Send(const std::string& text) override { inner_->Send(text); }
    void Close() override { inner_->Close(); }
    bool Poll(RoomSocketEvent* event) override {
      if (!inner_->Poll(event)) return false;
      if (event->kind == RoomSocketEvent::Kind::Message) received_->push_back(event->text);
      return true;
    }

   private:
    std::unique_ptr<RoomSocket> inner_;
    std::vector<std::string>* received_;
  };
  RoomNetwork* inner_;
};

struct Phone {
  explicit Phone(RoomNetwork& network) : net(network) {}
  MemoryPreferences prefs;
  RecordingNetwork net;
  std::unique_ptr<RoomPlayer> player = std::make_unique<RoomPlayer>(net, prefs);
  // The page is loaded again: a new component over the same kept preferences.
  void Reload() { player = std::make_unique<RoomPlayer>(net, prefs); }
  // Every frame received since the last call, as one text.
  std::string TakeReceived() {
    std::string all;
    for (const std::string& text : net.received) all += text + "\n";
    net.received.clear();
    return all;
  }
};

class RoomTableFixture {
 public:
  static constexpr int kPhones = 5;

  // `wait` runs one round of waiting for the network (nothing for the in-process relay).
  RoomTableFixture(RoomNetwork& network, std::function<void()> wait = {})
      : host(network), wait_(std::move(wait)) {
    for (int i = 0; i < kPhones; ++i) phones.push_back(std::make_unique<Phone>(network));
  }

  // Lets every side read what arrived, `seconds` of frame time a round, until `done` holds;
  // false after `rounds` rounds.
  // Over a real server (a `wait` between rounds) the rounds also last until `kRealWait` has
  // passed: on a busy machine its answers may take longer than the rounds' own waits.
  bool PumpUntil(const std::function<bool()>& done, float seconds = 0.05f, int rounds = 400) {
    const auto deadline = std::chrono::steady_clock::now() + kRealWait;
    for (int i = 0; i < rounds || (wait_ && std::chrono::steady_clock::now() < deadline); ++i) {
      Round(seconds);
      if (done()) return true;
      if (wait_) wait_();
    }
    return done();
  }
  // A few rounds: what was sent has arrived and been answered.
  void Settle(int rounds = 8) {
    for (int i = 0; i < rounds; ++i) {
      Round(0.0f);
      if (wait_) wait_();
    }
  }

  // The room is open and every phone holds the player of its index among `names`.
  bool Seat(const std::vector<std::string>& names) {
    host.SetNames(names, true);
    host.Open();
    if (!PumpUntil([&] { return host.status() == RoomHost::Status::Open; })) return false;
    for (auto& phone : phones) phone->player->Join(host.code());
    if (!PumpUntil([&] { return host.OnlineSeats() == kPhones; })) return false;
    for (int i = 0; i < kPhones; ++i) phones[i]->player->Claim(i);
    return PumpUntil([&] {
      for (int i = 0; i < kPhones; ++i)
        if (phones[i]->player->player() != i) return false;
      return true;
    });
  }

  RoomHost host;
  std::vector<std::unique_ptr<Phone>> phones;

 private:
  static constexpr std::chrono::seconds kRealWait{10};
  void Round(float seconds) {
    host.Update(seconds);
    for (auto& phone : phones) phone->player->Update(seconds);
  }

  std::function<void()> wait_;
};

}  // namespace hg::testing
