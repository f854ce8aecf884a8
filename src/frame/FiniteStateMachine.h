// A stack of states addressed by name; only the top one is active. States are objects of the
// scene; the machine only holds references to them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "frame/Object.h"
#include "frame/State.h"

namespace hg {

class FiniteStateMachine : public Component {
 public:
  std::vector<State*> states;  // set by the scene; registered and emptied at creation
  std::map<std::string, State*> stateDictionary;
  std::vector<State*> stateStack;
  bool isDebuggingEnabled = false;

  void OnCreate() override;
  void PushState(State* state);
  State* PushState(const std::string& name);
  void PopState(bool destroyState);
  State* ChangeState(const std::string& name);
  void ChangeState(State* state);
  State* CurrentState() const { return stateStack.empty() ? nullptr : stateStack.back(); }
  void LogDebug(const std::string& message) const;
  // Registration of `states`, run by the creation step.
  void RegisterStates();
};

}  // namespace hg
