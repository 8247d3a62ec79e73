#pragma once
// A small fixed-capacity ring of the most recent records of a list screen,
// newest last, with a cursor for the row the screen points at and the
// slots that need drawing again. Records are the callers' fixed-size
// records, copied as plain bytes; a record is used when its first 16-bit
// field or its fourth byte is non-zero.
//
// The record type gives its text field: static constexpr size_t
// kTextOffset and kTextSize.
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

namespace N_GUI {

template <typename T_Record>
struct T_RecordRing {
    static_assert(std::is_trivially_copyable_v<T_Record> && sizeof(T_Record) >= 4);

    int32_t iHead = 0;
    int32_t iCapacity = 0;
    std::vector<T_Record> vSlots;
    std::map<int32_t, uint8_t> mDirty;

    static bool bUsed(const T_Record& r) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&r);
        return (p[0] | p[1]) != 0 || p[3] != 0;
    }

    void vCollectUsed(std::vector<T_Record>& vOut) const {
        vOut.clear();
        if (iCapacity <= 0) return;
        for (int32_t k = 0; k < iCapacity; ++k) {
            const T_Record& r = vSlots[static_cast<size_t>((iHead + 1 + k) % iCapacity)];
            if (bUsed(r)) vOut.push_back(r);
        }
    }

    void vResize(int32_t n) {
        if (n < 0) n = 0;
        if (n == iCapacity) return;
        std::vector<T_Record> vUsed;
        vCollectUsed(vUsed);
        vSlots.assign(static_cast<size_t>(n), T_Record{});
        std::memset(static_cast<void*>(vSlots.data()), 0, sizeof(T_Record) * vSlots.size());
        iCapacity = n;
        iHead = n - 1;
        // An empty ring keeps nothing (no slot to move to).
        if (n == 0) {
            iHead = 0;
            return;
        }
        for (const T_Record& r : vUsed) {
            mDirty[iHead] = 1;
            iHead = (iHead + 1) % n;
            vSlots[static_cast<size_t>(iHead)] = r;
            mDirty[iHead] = 1;
        }
    }

    void vClear() {
        mDirty.clear();
        iCapacity = static_cast<int32_t>(vSlots.size());
        iHead = iCapacity - 1;
        std::memset(static_cast<void*>(vSlots.data()), 0, sizeof(T_Record) * vSlots.size());
        for (int32_t i = 0; i < iCapacity; ++i) mDirty[i] = 1;
    }

    // The newest record goes into the slot after the head.
    void vPush(const T_Record& r) {
        if (iCapacity <= 0) return;
        iHead = (iHead + 1) % iCapacity;
        vSlots[static_cast<size_t>(iHead)] = r;
        mDirty[iHead] = 1;
    }

    // The text field, read no further than its size.
    std::string sText(int32_t i) const {
        if (i < 0 || i >= iCapacity) return std::string();
        const char* p = reinterpret_cast<const char*>(&vSlots[static_cast<size_t>(i)]) + T_Record::kTextOffset;
        return std::string(p, strnlen(p, T_Record::kTextSize));
    }
};

template <typename T_Record>
struct T_NamedRecordRing {
    std::string sName;
    int32_t iCursor = 0;
    uint8_t byOwner = 0;
    T_RecordRing<T_Record> tRing;

    void vInit(const std::string& sNewName) {
        sName = sNewName;
        iCursor = 0;
        tRing.iHead = 0;
        tRing.iCapacity = 0;
        tRing.vSlots.clear();
        tRing.mDirty.clear();
        tRing.vResize(1);
    }
    const T_Record* pCurrent() const {
        if (iCursor < 0 || iCursor >= tRing.iCapacity) return nullptr;
        return &tRing.vSlots[static_cast<size_t>(iCursor)];
    }
    bool bCurrentUsed() const {
        const T_Record* p = pCurrent();
        return p && T_RecordRing<T_Record>::bUsed(*p);
    }
    std::string sCurrentText() const { return tRing.sText(iCursor); }
};

}  // namespace N_GUI
