// The pushdown automaton of screens and game phases.
#include "frame/FiniteStateMachine.h"

#include "frame/Engine.h"
#include "platform/Log.h"

namespace hg {

// Keeps a stack of states and shows the top one by switching the active flag of each state's
// object: a push deactivates the old top, a pop reactivates the state beneath. Calls by name go
// through the dictionary that RegisterStates fills, while the pointer overloads bypass it.
void FiniteStateMachine::OnCreate() {
  RegisterStates();
}

void FiniteStateMachine::RegisterStates() {
  for (State* s : states) {
    const std::string& n = s->name();
    if (stateDictionary.count(n)) {
      log::Error("An item with the same key has already been added. Key: " + n);
      return;  // the rest stays unregistered and `states` is kept
    }
    s->fsm = this;
    stateDictionary[n] = s;
  }
  states.clear();
}

void FiniteStateMachine::PushState(State* state) {
  if (!state) return;
  // The old top is switched off first, so its OnDeactivate runs before the new state's OnActivate.
  if (!stateStack.empty()) stateStack.back()->object()->SetActive(false);
  stateStack.push_back(state);
  state->object()->SetActive(true);
}

State* FiniteStateMachine::PushState(const std::string& name) {
  LogDebug("FiniteStateMachine.PushState(" + name + ")");
  auto it = stateDictionary.find(name);
  if (it == stateDictionary.end()) {
    log::Error("The given key '" + name + "' was not present in the dictionary.");
    return nullptr;
  }
  PushState(it->second);
  return CurrentState();
}

void FiniteStateMachine::PopState(bool destroyState) {
  if (!stateStack.empty()) {
    State* top = stateStack.back();
    LogDebug("FiniteStateMachine.PopState(" + top->name() + ")");
    // Removed before it is deactivated, so its OnDeactivate no longer finds it as CurrentState.
    stateStack.pop_back();
    top->object()->SetActive(false);
    if (destroyState) {
      stateDictionary.erase(top->name());
      engine().Destroy(top->object());
    }
  }
  if (!stateStack.empty()) stateStack.back()->object()->SetActive(true);
}

State* FiniteStateMachine::ChangeState(const std::string& name) {
  // The state beneath is active for a moment: with A below B, changing to C deactivates B,
  // activates A, deactivates A and then activates C.
  PopState(false);
  return PushState(name);
}

void FiniteStateMachine::ChangeState(State* state) {
  PopState(false);
  PushState(state);
}

void FiniteStateMachine::LogDebug(const std::string& message) const {
  if (isDebuggingEnabled) log::Info(message);
}

}  // namespace hg
