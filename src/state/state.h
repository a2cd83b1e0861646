// pzState: the base of the application states, and the one current-state slot the frame loop runs.
#pragma once

#include <memory>

class pzState {
 public:
  virtual ~pzState() = default;
  // The state's per-frame logic.
  virtual int Run() { return 0; }
  // The state's per-frame drawing.
  virtual int Render() { return 0; }
  // The window changed size: the state lays itself out again for it, before the next Render.
  virtual int Resize() { return 0; }

  // Run() / Render() of the current state, if there is one. The state is held for the whole call, so a
  // state that empties or replaces the slot from inside its own operation lives until the call returns.
  static int RunCurrent();
  static int RenderCurrent();

  // The current application state, or empty. States hand over only by assigning it.
  static std::shared_ptr<pzState> CurrentState;
};
