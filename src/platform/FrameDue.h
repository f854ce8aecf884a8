// How soon a part of the app needs the next frame, so that a host whose frames cost battery (the
// browser) can sleep between them: seconds of frame time, 0 for the next frame at once, and
// kNoFrameDue for none until something outside the frame loop happens (input, a network answer,
// a decoded clip, the end of a device voice).
#pragma once

#include <limits>

namespace hg {

inline constexpr float kNoFrameDue = std::numeric_limits<float>::infinity();

}  // namespace hg
