#pragma once
// The little-endian integers of the program's packets, rows and files, read
// from and written to a byte pointer at a byte offset. Any alignment: the
// bytes go through memcpy, and a big-endian host swaps them.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace N_LittleEndian {

template <typename T>
inline T tSwapped(T v) {
    if constexpr (std::endian::native == std::endian::little || sizeof(T) == 1) {
        return v;
    } else {
        T r = 0;
        for (size_t i = 0; i < sizeof(T); ++i) r = static_cast<T>(r << 8 | ((v >> (8 * i)) & 0xFF));
        return r;
    }
}

template <typename T>
inline T tGet(const void* p, std::ptrdiff_t iAt) {
    T v;
    std::memcpy(&v, static_cast<const uint8_t*>(p) + iAt, sizeof v);
    return tSwapped(v);
}

template <typename T>
inline void vPut(void* p, std::ptrdiff_t iAt, T v) {
    v = tSwapped(v);
    std::memcpy(static_cast<uint8_t*>(p) + iAt, &v, sizeof v);
}

inline uint16_t u16(const void* p, std::ptrdiff_t iAt = 0) { return tGet<uint16_t>(p, iAt); }
inline int16_t i16(const void* p, std::ptrdiff_t iAt = 0) { return static_cast<int16_t>(u16(p, iAt)); }
inline uint32_t u32(const void* p, std::ptrdiff_t iAt = 0) { return tGet<uint32_t>(p, iAt); }
inline int32_t i32(const void* p, std::ptrdiff_t iAt = 0) { return static_cast<int32_t>(u32(p, iAt)); }
inline uint64_t u64(const void* p, std::ptrdiff_t iAt = 0) { return tGet<uint64_t>(p, iAt); }
inline int64_t i64(const void* p, std::ptrdiff_t iAt = 0) { return static_cast<int64_t>(u64(p, iAt)); }
// Three bytes, unsigned (0 to 0xFFFFFF).
inline int32_t u24(const void* p, std::ptrdiff_t iAt = 0) {
    const uint8_t* b = static_cast<const uint8_t*>(p) + iAt;
    return b[0] | b[1] << 8 | b[2] << 16;
}

inline void vPut16(void* p, std::ptrdiff_t iAt, uint16_t v) { vPut(p, iAt, v); }
inline void vPut32(void* p, std::ptrdiff_t iAt, uint32_t v) { vPut(p, iAt, v); }
inline void vPut64(void* p, std::ptrdiff_t iAt, uint64_t v) { vPut(p, iAt, v); }
inline void vPutI16(void* p, std::ptrdiff_t iAt, int16_t v) { vPut16(p, iAt, static_cast<uint16_t>(v)); }
inline void vPutI32(void* p, std::ptrdiff_t iAt, int32_t v) { vPut32(p, iAt, static_cast<uint32_t>(v)); }
inline void vPutI64(void* p, std::ptrdiff_t iAt, int64_t v) { vPut64(p, iAt, static_cast<uint64_t>(v)); }

}  // namespace N_LittleEndian
