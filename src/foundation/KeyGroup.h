#pragma once
// A long key handler is split by key group: each group's handler answers
// kKeyNotTaken for a key that is not of its group, and the screen's handler
// asks its groups in turn, then takes what none of them took. The groups'
// keys are disjoint, so the order they are asked in changes nothing.
#include <climits>
#include <cstdint>

inline constexpr int32_t kKeyNotTaken = INT32_MIN;
