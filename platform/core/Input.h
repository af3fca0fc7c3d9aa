#pragma once
#include <cstdint>

namespace core {

// Shift state, mouse buttons and virtual-key codes as the game's handlers see them; a port maps
// its own codes to these.
enum TShiftFlag : uint8_t { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64 };
using TShiftState = uint8_t;
enum TMouseButton { mbLeft, mbRight, mbMiddle };
using Word = uint16_t;

constexpr Word VK_RETURN = 13;
constexpr Word VK_SHIFT = 16;
constexpr Word VK_CONTROL = 17;
constexpr Word VK_MENU = 18;
constexpr Word VK_ESCAPE = 27;
constexpr Word VK_SPACE = 32;
constexpr Word VK_TAB = 9;
constexpr Word VK_NUMPAD0 = 0x60;
constexpr Word VK_NUMPAD9 = 0x69;
// Every key the game does not know: no handler takes it.
constexpr Word VK_UNKNOWN = 0xFF;

} // namespace core
