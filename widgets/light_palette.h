#pragma once
// The light palette the windows' fixed colours were chosen for: Qt's own light Fusion
// colours, written out here so that no desktop theme, style or platform plug-in can change
// them. Every role of every colour group is set.

#include <QPalette>

QPalette lightPalette();
