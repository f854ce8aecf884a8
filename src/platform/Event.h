// Change events: a list of listeners raised synchronously. Listeners are added and removed at run
// time; removing or adding during a raise is safe (a raise works on a snapshot). Listeners are not
// data: copying a record that owns events gives the copy empty events, and assigning a record
// over another drops the listeners of the one overwritten.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace hg {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = int;

  Event() = default;
  Event(const Event&) {}
  Event& operator=(const Event&) {
    listeners_.clear();
    return *this;
  }

  Id Add(Listener listener) {
    const Id id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
  }
  void Remove(Id id) {
    auto& l = listeners_;
    l.erase(std::remove_if(l.begin(), l.end(), [id](const Entry& e) { return e.id == id; }),
            l.end());
  }
  void Clear() { listeners_.clear(); }
  size_t Count() const { return listeners_.size(); }

  void Raise(Args... args) const {
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& e : snapshot) e.fn(args...);
  }

 private:
  struct Entry {
    Id id;
    Listener fn;
  };
  std::vector<Entry> listeners_;
  Id nextId_ = 1;
};

}  // namespace hg
