// The game trace's listener lookup and names.
#include "model/GameTrace.h"

namespace hg {

// A missing session and a session without a listener both give null, so callers need a single
// test.
GameTrace* TraceOf(const Session* session) {
  return session ? session->trace : nullptr;
}

const char* CaptionSlotName(CaptionSlot slot) {
  switch (slot) {
    case CaptionSlot::Small:
      return "small";
    case CaptionSlot::Large:
      return "large";
    case CaptionSlot::Top:
      return "top";
    case CaptionSlot::Middle:
      return "middle";
    case CaptionSlot::Lower:
      return "lower";
    case CaptionSlot::Warning:
      return "warning";
    case CaptionSlot::Vote:
      return "vote";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so compilers can
  // warn about an unhandled slot.
  return "middle";
}

const char* RolesPanelName(RolesPanel panel) {
  return panel == RolesPanel::Tap ? "tap" : "vote";
}

}  // namespace hg
