#pragma once
// Budget windows on the 32-bit millisecond tick counter: {start, start +
// span} read as a range that may wrap past the end of the counter.
#include <cstdint>

// Is now inside start ... start + span (both ends included)?
inline bool bTickInWindow(uint32_t dwStart, uint32_t dwSpan, uint32_t dwNow) {
    return uint32_t(dwNow - dwStart) <= dwSpan;
}
