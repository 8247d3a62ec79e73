#pragma once
// Compact dword arrays of the server packets: a header dword whose bits
// 31-30 give the byte length minus one of the count and each following
// 2-bit field (29-28, 27-26, ...) that of one value; from byte 4 the count
// (at most 15) and the values, little-endian in their lengths.
#include <cstdint>

constexpr int32_t kCompactDwordsMax = 15;

// In place in a buffer of 17 dwords: it becomes the header, the count and
// each value as a dword. False (buffer unchanged) for a count above 15.
bool vUnpackCompactDwords(uint32_t* pBuffer);
