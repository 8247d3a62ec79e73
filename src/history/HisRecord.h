#pragma once
// Record layouts of the history files. Every record is packed, little-endian
// and starts with its key; the files hold them as raw bytes, so each layout
// is pinned with static_asserts.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace KIV {

// The key width follows the original 32-bit types: `short` is 16 bits and
// `long` 32 bits, whatever `long` is here.
template <class K>
using HisKey_t = std::conditional_t<sizeof(K) == 2, int16_t, int32_t>;

#pragma pack(push, 1)

// A key followed by N value fields of one type.
template <class K, class V, int N>
struct KeyedRecord {
    using KeyType = HisKey_t<K>;
    KeyType m_Key = 0;
    V m_aValue[N] = {};
};

template <class K, int N>
using CommonRecord = KeyedRecord<K, uint32_t, N>;
template <class K, int N>
using CommonInt32Record = KeyedRecord<K, int32_t, N>;
template <class K, int N>
using CommonFloatRecord = KeyedRecord<K, float, N>;
template <class K, int N>
using CommonBigRecord = KeyedRecord<K, uint64_t, N>;

// Week and month records: period key, first day held and the day after the
// last day held, then the values.
template <class V, int N>
struct WMRecordOf {
    using KeyType = int16_t;
    int16_t m_Key = 0;
    int16_t m_sFirstDay = 0;
    int16_t m_sEndDay = 0;
    V m_aValue[N] = {};
};

struct WMRecord : WMRecordOf<uint32_t, 5> {};
struct WM64Record : WMRecordOf<uint64_t, 5> {};
struct WMBigVolRecord : WMRecordOf<float, 4> {};
// The day file's 26 unsigned values, folded as floats.
struct WMIndexRecord : WMRecordOf<float, 26> {};
struct WMFutureJPRecord : WMRecordOf<int32_t, 6> {};
struct WMFutureTOPJPRecord : WMRecordOf<int32_t, 5> {};

// The stored header body behind the 4-byte header size.
template <class Record>
struct HisFileHeader {
    uint32_t m_iRecordSize = sizeof(Record);
    uint32_t m_iRecordCount = 0;
};

#pragma pack(pop)

static_assert(sizeof(HisFileHeader<WMRecord>) == 8);

static_assert(sizeof(CommonRecord<short, 11>) == 46);
static_assert(sizeof(CommonRecord<short, 4>) == 18);
static_assert(sizeof(CommonRecord<long, 7>) == 32);
static_assert(sizeof(CommonRecord<long, 26>) == 108);
static_assert(sizeof(CommonInt32Record<short, 5>) == 22);
static_assert(sizeof(CommonInt32Record<short, 6>) == 26);
static_assert(sizeof(CommonInt32Record<long, 3>) == 16);
static_assert(sizeof(CommonFloatRecord<short, 4>) == 18);
static_assert(sizeof(CommonFloatRecord<short, 8>) == 34);
static_assert(sizeof(CommonFloatRecord<short, 11>) == 46);
static_assert(sizeof(CommonFloatRecord<long, 7>) == 32);
static_assert(sizeof(CommonBigRecord<short, 11>) == 90);
using DayRecord46 = CommonRecord<short, 11>;
using MinRecord32 = CommonRecord<long, 7>;
using BigRecord90 = CommonBigRecord<short, 11>;
static_assert(offsetof(DayRecord46, m_aValue) == 2);
static_assert(offsetof(MinRecord32, m_aValue) == 4);
static_assert(offsetof(BigRecord90, m_aValue) == 2);

static_assert(sizeof(WMRecord) == 26);
static_assert(sizeof(WM64Record) == 46);
static_assert(sizeof(WMBigVolRecord) == 22);
static_assert(sizeof(WMIndexRecord) == 110);
static_assert(sizeof(WMFutureJPRecord) == 30);
static_assert(sizeof(WMFutureTOPJPRecord) == 26);
static_assert(offsetof(WMRecord, m_sFirstDay) == 2);
static_assert(offsetof(WMRecord, m_sEndDay) == 4);
static_assert(offsetof(WMRecord, m_aValue) == 6);

template <class Record>
constexpr uint32_t kKeyBytes = sizeof(typename Record::KeyType);

// The values of a record as an aligned copy. The records are packed, so a
// pointer or iterator into m_aValue is misaligned (the values start at byte
// 2, 4 or 6): read them by member, one at a time, or through this copy.
template <class Record>
auto aValuesOf(const Record& r) {
    using Values = decltype(Record::m_aValue);
    std::array<std::remove_extent_t<Values>, std::extent_v<Values>> a;
    std::memcpy(a.data(), reinterpret_cast<const unsigned char*>(&r) + offsetof(Record, m_aValue), sizeof a);
    return a;
}

}  // namespace KIV
