// Loading pulse.
#include "presentation/LoadingIndicator.h"

#include "frame/Engine.h"

namespace hg {

// Starts the mark at full scale; the first shown update then turns it towards scaleMin.
void LoadingIndicator::OnFirstFrame() {
  mark->SetScale(scaleMax);
  scaleTo = scaleMax;
}

void LoadingIndicator::OnUpdate() {
  if (!mark->ActiveInHierarchy()) return;
  const float step = speed * engine().time().deltaTime;
  const float scale = mark->scale();
  // The last step lands exactly on the target instead of passing it, because the turn below
  // compares for equality.
  if (scale < scaleTo)
    mark->SetScale(scaleTo - scale <= step ? scaleTo : scale + step);
  else if (scale > scaleTo)
    mark->SetScale(scale - scaleTo <= step ? scaleTo : scale - step);
  if (mark->scale() == scaleMax)
    scaleTo = scaleMin;
  else if (mark->scale() == scaleMin)
    scaleTo = scaleMax;
}

}  // namespace hg
