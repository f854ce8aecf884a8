// The help screen.
#include "settings/HelpState.h"

#include "frame/FiniteStateMachine.h"
#include "platform/Log.h"
#include "presentation/LayoutBinding.h"

namespace hg {

HelpState* HelpState::Create(Engine& engine, Element* ui) {
  auto* s = CreateComponentObject<HelpState>(engine, "HelpState");
  Element* panel = s->helpPanel = Child(ui, "helpPanel");
  s->helpText = Child(panel, "helpText");
  s->contentRectTransform = Child(panel, "helpContent");
  BindClick(panel, "backButton", [s] { s->OnBackButtonClicked(); });
  BindClick(panel, "mainButton", [s] { s->OnMainButtonClicked(); });
  return s;
}

std::string HelpState::LoadHelpText(const Files& files, const std::string& languageCode) {
  std::string text;
  if (!languageCode.empty() && files.ReadContent("help/" + languageCode + ".txt", &text))
    return text;
  if (!files.ReadContent("help/en.txt", &text)) log::Warning("Help text not found");
  return text;
}

// The text's height is the layout's business (the scroll view grows with its content), so the
// screen only fills in the text and starts it at the top.
void HelpState::OnEnableState() {
  helpText->SetText(LoadHelpText(*files, localization->SelectedLocale()));
  contentRectTransform->SetScrollPosition(1);
  helpPanel->SetActive(true);
}

void HelpState::OnDisableState() {
  helpPanel->SetActive(false);
}

void HelpState::OnUpdate() {
  if (keys && keys->TakeBackStep()) OnBackButtonClicked();
}

void HelpState::OnBackButtonClicked() {
  if (fsm) fsm->ChangeState("MainSettingsState");
}

void HelpState::OnMainButtonClicked() {
  if (fsm) fsm->ChangeState("MainState");
}

}  // namespace hg
