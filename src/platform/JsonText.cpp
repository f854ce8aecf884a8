// JSON text parsed once more when the first parse fails (see the header).
#include "platform/JsonText.h"

#include "platform/Log.h"

namespace hg {

nlohmann::json ParseJson(const std::string& text) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_discarded()) return j;
  j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_discarded()) log::Info("A JSON text was read only on a second try");
  return j;
}

}  // namespace hg
