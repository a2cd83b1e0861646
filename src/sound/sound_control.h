// The sound control above the main menu, a speaker and five volume steps, and the keys that work it anywhere.
//
// It stands at the right end of the band above the main menu's first row; M mutes and unmutes, + and - step
// the volume, in every state.
#pragma once

#include <memory>

#include "platform/platform.h"

// Where the control's parts sit, in window pixels, on the screen laid out now.
class pzGame;

struct TSoundControlArea {
  // The speaker: a press mutes or unmutes.
  float speakerX = 0.0f;
  float speakerW = 0.0f;
  // The steps, left to right: a press on step i (0 first) sets volume i + 1.
  float stepX = 0.0f;
  float stepW = 0.0f;
  float stepGap = 0.0f;
  // The band a press counts in, top and bottom.
  float top = 0.0f;
  float bottom = 0.0f;
  // The drawing's own scale (1 at a height of 500).
  float scale = 1.0f;
};
TSoundControlArea SoundControlArea();

// Draws the control as the sound is now: the speaker and the steps up to the volume in the look's text
// colour, the rest in its credits colour; everything in the credits colour while muted. Draws only rectangles
// and leaves colour and alpha as the look's text draws with them.
void DrawSoundControl();
// In a game, for a moment after the sound was changed (M, + or -): the control, smaller, in the top right
// corner of the header (the column beside the board, side by side), right of the time bar. Leaves the
// drawing state as it found it.
void DrawSoundControlInGame(const pzGame& game);
// A press of button at (x, y): on the speaker a left press mutes or unmutes; on a step a left press sets that
// volume; a right press anywhere on the control steps it down. True when the press was on the control.
bool PressSoundControl(int x, int y, int button);
// The key hook registered for the whole program: M mutes and unmutes; + (or =) and - step the volume, on the
// main keys and the keypad. Every event goes on to the hooks after it.
std::shared_ptr<TEvent> SoundKeyHook(int hookId, std::shared_ptr<TEvent> data,
                                     const std::shared_ptr<void>& context);
