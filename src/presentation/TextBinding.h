// A localized text binding whose arguments are read afresh on every refresh: a caption that shows
// a current settings value ("Narrator volume: 7") binds its key once and redraws on Refresh().
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Ui.h"

namespace hg {

class TextBinding {
 public:
  using Arguments = std::function<std::vector<std::string>()>;

  TextBinding() = default;
  TextBinding(Element* label, std::string key, Arguments arguments = {})
      : label_(label), key_(std::move(key)), arguments_(std::move(arguments)) {}

  void Refresh() const {
    label_->BindText(key_, arguments_ ? arguments_() : std::vector<std::string>{});
  }
  Element* label() const { return label_; }
  const std::string& key() const { return key_; }

 private:
  Element* label_ = nullptr;
  std::string key_;
  Arguments arguments_;
};

// Argument texts as the string tables expect them.
inline std::string Arg(bool value) {
  return value ? "true" : "false";
}
inline std::string Arg(int value) {
  return std::to_string(value);
}

}  // namespace hg
