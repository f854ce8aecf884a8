// Hands the UI tree's changes of a frame to the page's DOM renderer (web/platform.js), and turns
// the page's input events into input queued on the frame loop.
//
// Changes are one JSON object: {"c": [record...], "r": [removed id...]}. A record is an array of
// the fields that UiRecordFields.inc lists, in its order. Records come in id order, so a parent
// precedes its children and siblings come in the order they were added.
#pragma once

#include <string>

#include "frame/Engine.h"

namespace hg {

// The JSON of the tree's changes since the last call; empty when nothing changed.
std::string TakeUiChanges(UiTree& tree);

enum class PointerInput { Press = 0, Release = 1, Click = 2, Drag = 3 };

// Queues a pointer event on element `id` for the next frame; the element is looked up again then,
// so an element removed in between is skipped.
void QueuePointerInput(Engine& engine, PointerInput kind, int id, float dx, float dy);
// A text input's content as typed; `endEdit` when the user finished (Enter, focus left).
void QueueTextInput(Engine& engine, int id, const std::string& value, bool endEdit);

}  // namespace hg
