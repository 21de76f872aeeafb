#pragma once

namespace KX {

// Axis and sign of a moving platform's first movement.
enum class Direction { Right = 0, Left = 1, Up = 2, Down = 3, None = 4 };

// Which way a spinner turns, as the camera sees it: Right clockwise, Left
// counter-clockwise.
enum class RotatorDirection { Right = 0, Left = 1 };

}  // namespace KX
