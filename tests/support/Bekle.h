#pragma once

#include <functional>

// Generous, so a loaded machine does not fail a test; a test never asserts how long something took.
inline constexpr int kUzunBeklemeMs = 10000;

// Runs the event loop until the condition holds or ms have passed; returns the condition.
bool DonguyleBekle(const std::function<bool()>& kosul, int ms = kUzunBeklemeMs);
