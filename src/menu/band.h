// The band above the menus: small buttons at its left end that open the records and the rules (its right
// third is left to other controls), their keys (R and F1), and on a first start a hint that the rules are
// there.
#pragma once

#include <memory>

#include "platform/platform.h"

class pzMenu;
class pzState;

// Whether this run began without config.ini: the band then shows its hint until the rules have been opened
// once or a game has ended (from now on).
void SetFirstStart(bool first);
// Asked once a frame by the menu screen's Run while it is current: F1 or a left click on "How to play" opens
// the rules, R or a click on "Records" the records, over `screen` with `shown` (its menu shown now), which
// is disabled until the way back. True when a screen was opened.
bool RunBand(const std::shared_ptr<pzState>& screen, const std::shared_ptr<pzMenu>& shown);
// Drawn by the menu screen's Render after everything else; the current font is left as it was.
void RenderBand();
