// The current-state slot and the calls into it.
#include "state/state.h"

std::shared_ptr<pzState> pzState::CurrentState;

int pzState::RunCurrent() {
  if (const auto state = CurrentState) state->Run();
  return 0;
}

int pzState::RenderCurrent() {
  if (const auto state = CurrentState) state->Render();
  return 0;
}
