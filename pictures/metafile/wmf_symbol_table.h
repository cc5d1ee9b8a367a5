#pragma once

#include <array>

// The Unicode characters of the Symbol font's bytes 0x20 to 0xFF; 0 where the font has
// no character.
extern const std::array<char16_t, 224> symbolCharacters;
