#pragma once

namespace engine::easing {

// Progress curves for tweens; t is clamped to 0..1 so a frame that overshoots the end lands on 1.
// Slow start, for things leaving.
float EaseIn(float t);
// Slow finish, for things arriving.
float EaseOut(float t);

} // namespace engine::easing
