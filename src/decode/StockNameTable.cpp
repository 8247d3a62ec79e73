/*
 * Turns the bytes of a name table file into stock records, categories and relation lists, and
 * answers lookups on them by row, code, kind or name. bLoad reads the file and passes its bytes to
 * bLoadImage, which checks the header and the section directory, empties the table and gives
 * vReadSection one bounded cursor per section. The row indexes, the kind-and-code slots and the
 * kind directory are built after the last section, because sections may come in any order.
 * m_bLoaded turns true at the very end; until then iFind and iFindRowByKindCode answer -1.
 */
#include "decode/StockNameTable.h"

#include "decode/OldNameList.h"
#include "decode/NameText.h"
#include "decode/SecondsCount.h"
#include "foundation/BugOut.h"
#include "foundation/LittleEndian.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Records are taken in batches of at most this many bytes.
constexpr int32_t kBatchBytes = 5120;


// The code fills bits 8 to 23 and the kind the low byte, so kind 2 with code 0x1234 gives
// 0x123402: rows sort by code first, then by kind. Keys stay below 2^24, so iSearch can subtract
// two of them, and the slot table can add 1, without overflow.
int32_t iKey24(const T_StockNameRecord& r) { return r.byKind | r.wCode << 8; }

// The first slot to try for a kind-and-code key (a power-of-two table).
size_t uKindCodeSlot(uint32_t uKey, size_t uSlots) {
    // The product is taken in 64 bits and its upper half picks the slot. The mask replaces a
    // modulo, which holds only while uSlots is a power of two: 256 slots give the mask 255.
    return static_cast<size_t>((uKey * 0x9E3779B97F4A7C15ull) >> 32) & (uSlots - 1);
}

// Copies a text terminated inside its source field into a destination field,
// keeping at least one terminator.
void vCopyField(char* pDest, size_t uDest, const char* pSrc, size_t uSrc) {
    // Clearing the whole field first supplies the terminator and leaves zeros behind a short text.
    std::memset(pDest, 0, uDest);
    size_t n = strnlen(pSrc, uSrc);
    // uDest must be at least 1. An 8-byte text for a 5-byte field is cut to 4 bytes, and byte 4
    // stays zero.
    if (n > uDest - 1) n = uDest - 1;
    std::memcpy(pDest, pSrc, n);
}

}  // namespace

using N_NameText::iCompareBytes;
using N_NameText::iCompareNoCase;

// The bytes of one section, with a cursor that never runs past them.
class C_StockNameTable::C_Section {
public:
    // Keeps the pointer and copies nothing, so the image must outlive the cursor.
    C_Section(const uint8_t* pData, int64_t iLength) : m_pData(pData), m_iLength(iLength) {}
    // Up to iSize bytes of the next record into pOut (zero-filled to
    // iOutSize); false when no whole record is left.
    bool bRecord(int32_t iSize, void* pOut, int32_t iOutSize) {
        // The fill comes before the length check, so a failed read leaves pOut zeroed and the
        // cursor unmoved.
        std::memset(pOut, 0, static_cast<size_t>(iOutSize));
        if (m_iPos + iSize > m_iLength) return false;
        std::memcpy(pOut, m_pData + m_iPos, static_cast<size_t>(std::min(iSize, iOutSize)));
        // Steps by the file's record size, not by the bytes copied: with 60-byte records and a
        // 50-byte struct, 50 bytes are copied and the next record is still read from offset 60.
        m_iPos += iSize;
        return true;
    }
    // The result points into the image itself. With fewer than iSize bytes left it is nullptr and
    // the cursor stays put.
    const uint8_t* pNext(int32_t iSize) {
        if (m_iPos + iSize > m_iLength) return nullptr;
        const uint8_t* p = m_pData + m_iPos;
        m_iPos += iSize;
        return p;
    }
    int64_t iLeft() const { return m_iLength - m_iPos; }

private:
    const uint8_t* m_pData;
    int64_t m_iLength;
    // Stays between 0 and m_iLength, because both readers test before they advance.
    int64_t m_iPos = 0;
};

C_StockNameTable::C_StockNameTable() { vReset(); }

C_StockNameTable::~C_StockNameTable() { vClear(true); }

// Resets the flags, the stock count and the header words. The containers keep their content;
// vClear is what empties them.
void C_StockNameTable::vReset() {
    m_bFormat7 = false;
    m_iStockCount = 0;
    std::fill(std::begin(m_aiHeader), std::end(m_aiHeader), 0);
    m_bLoaded = false;
}

// Without bAll the stock records, their count and the relations survive, but the indexes and slots
// go, so lookups need a new build. The header words and the format flag are left alone in both
// cases.
void C_StockNameTable::vClear(bool bAll) {
    m_aBits.clear();
    m_aGroups.clear();
    m_aCategories.clear();
    for (auto& index : m_aIndex) index.clear();
    m_aKindCodeSlots.clear();
    m_aKinds.clear();
    if (bAll) {
        m_records.vClear();
        m_iStockCount = 0;
        m_aRedirects.clear();
        m_aByBefore.clear();
        m_aByAfter.clear();
        m_mWarrantToUnderlying.clear();
        m_mUnderlyingToWarrant.clear();
        m_mDates.clear();
        m_aExpiry.clear();
        m_aDerivatives.clear();
        m_aRolls.clear();
    }
    m_bLoaded = false;
}

bool C_StockNameTable::bLoad(const std::string& sPath) {
    // The upper-cased copy serves the name test alone; the file is opened under the path as given.
    // A path with neither name expects format 1.
    std::string upper = N_Platform::sBig5Upper(sPath);
    int32_t format = 1;
    bool format7 = false;
    if (upper.find("XNAME8.STK") != std::string::npos) {
        format = 8;
    } else if (upper.find("XNAME7.STK") != std::string::npos) {
        format = 7;
        format7 = true;
    }
    // Cleared before the open, so a file that can't be opened also leaves the table unloaded, with
    // its old content still in place.
    m_bLoaded = false;

    FILE* f = N_Platform::pOpenFile(sPath, "rb");
    if (!f) return false;
    std::vector<uint8_t> image;
    uint8_t chunk[kBatchBytes];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) image.insert(image.end(), chunk, chunk + n);
    std::fclose(f);
    // A read that stopped early gives a shorter image, which bLoadImage refuses because the header
    // states the full length. An empty file fails there too.
    if (!bLoadImage(image.data(), static_cast<int64_t>(image.size()), format)) return false;
    m_bFormat7 = format7;
    return true;
}

// The checks come before vClear, so a refused image costs the table its loaded flag but not its
// content.
bool C_StockNameTable::bLoadImage(const uint8_t* pData, int64_t iLength, int32_t iFormat) {
    m_bLoaded = false;
    if (!pData || iLength < kNameFileHeader) return false;
    // The header holds the total length in bytes 0 to 3, the format number in bytes 4 and 5, and
    // the section count in byte 6.
    if (static_cast<int64_t>(N_LittleEndian::u32(pData)) != iLength || N_LittleEndian::u16(pData + 4) != iFormat) return false;
    int32_t sections = pData[6];
    // The directory follows the header with 6 bytes per section, so 3 sections put the first
    // section's data 18 bytes after the header. The next check must precede the directory reads.
    int64_t pos = kNameFileHeader + 6 * sections;
    if (pos > iLength) return false;
    std::vector<T_NameTableSection> directory(static_cast<size_t>(sections));
    for (int32_t i = 0; i < sections; ++i) {
        const uint8_t* p = pData + kNameFileHeader + 6 * i;
        directory[static_cast<size_t>(i)] = {N_LittleEndian::u16(p), N_LittleEndian::u16(p + 2), N_LittleEndian::u16(p + 4)};
    }

    vClear(true);
    // Must be set before any section is read, as vReadSection picks the field widths by it.
    m_bFormat7 = iFormat == 7;
    for (const T_NameTableSection& sec : directory) {
        // Multiplied in 64 bits: two 16-bit factors can reach 65535 * 65535, which is too large
        // for int32_t.
        int64_t bytes = static_cast<int64_t>(sec.wRecordSize) * sec.wCount;
        // Clipping to what is left keeps pos within the image. Once a section runs past the end,
        // the sections after it get 0 bytes.
        int64_t have = std::min(bytes, iLength - pos);
        C_Section data(pData + pos, have);
        // An unknown type is stepped over, so the sections after it stay in
        // place; a record size of 0 holds nothing.
        if (sec.wType <= kNameSecRolls && sec.wRecordSize > 0) vReadSection(sec, data);
        pos += have;
    }

    // Runs while m_bLoaded is still false, which is why the build calls iSearch and not iFind.
    vBuildIndexes();
    vBuildKindDirectory();
    m_bLoaded = true;
    return true;
}

// The record size must not be 0, since the row count is found by dividing by it; bLoadImage
// filters such sections out.
void C_StockNameTable::vReadSection(const T_NameTableSection& tSec, C_Section& data) {
    const int32_t size = tSec.wRecordSize;
    // Rows are what the image holds, not what the directory declares.
    const int32_t count = static_cast<int32_t>(std::min<int64_t>(tSec.wCount, data.iLeft() / size));
    if (count < tSec.wCount && tSec.wType != kNameSecHeader)
        iBugOut(0, "[NameTable] section %d: %d of %d rows present", static_cast<int>(tSec.wType), count,
                static_cast<int>(tSec.wCount));
    switch (tSec.wType) {
    case kNameSecHeader: {
        // Eight signed words, 16 bits wide in format 7 and 32 bits otherwise. They are read one by
        // one whatever the declared record size, and a short section leaves the remaining words
        // unchanged.
        if (m_bFormat7) {
            for (int32_t i = 0; i < 8; ++i) {
                const uint8_t* p = data.pNext(2);
                if (!p) break;
                m_aiHeader[i] = N_LittleEndian::i16(p);
            }
        } else {
            for (int32_t i = 0; i < 8; ++i) {
                const uint8_t* p = data.pNext(4);
                if (!p) break;
                m_aiHeader[i] = N_LittleEndian::i32(p);
            }
        }
        break;
    }
    case kNameSecStocks: {
        if (!m_records.bAllocate(static_cast<int64_t>(count) * static_cast<int64_t>(sizeof(T_StockNameRecord)))) {
            iBugOut(0, "[NameTable] stock records %d: out of memory", count);
            // With the count at 0, pGetRecord answers nullptr for any row and the index build has
            // nothing to sort.
            m_iStockCount = 0;
            break;
        }
        m_iStockCount = count;
        for (int32_t i = 0; i < count; ++i) {
            T_StockNameRecord* r = m_records.pGetRecord(i);
            if (!data.bRecord(size, r, static_cast<int32_t>(sizeof *r))) break;
        }
        // Older short records held the name at offset 10.
        if (size < static_cast<int32_t>(sizeof(T_StockNameRecord))) {
            // Records at least as long as the struct already have the name in its place. Shorter
            // ones were copied to the front of a zero-filled struct, and here their name moves
            // from offset 10 to 21.
            for (int32_t i = 0; i < count; ++i) {
                auto* bytes = reinterpret_cast<char*>(m_records.pGetRecord(i));
                // The name field holds 20 bytes and its terminator.
                std::string_view text(bytes + 10, strnlen(bytes + 10, static_cast<size_t>(size > 10 ? size - 10 : 0)));
                size_t n = N_Platform::uBig5CutPos(text, 20);
                // memmove, because the ranges overlap once n passes 11: a 20-byte name is read
                // from 10 to 29 and written to 21 to 40.
                std::memmove(bytes + 21, bytes + 10, n);
                // Needed because bytes of the old, longer layout may still follow a short name.
                bytes[21 + n] = 0;
            }
        }
        break;
    }
    case kNameSecBits: {
        m_aBits.clear();
        // Rounds up to whole words: a 5-byte record has 40 bits and takes 2 words. The 3 missing
        // bytes read as 0, since bRecord clears raw before each copy.
        int32_t words = (size * 8 + 31) / 32;
        std::vector<uint8_t> raw(static_cast<size_t>(words) * 4);
        // Only the records the file really holds take memory; a row without
        // one belongs to no category.
        for (int32_t i = 0; i < count && data.iLeft() >= size; ++i) {
            T_CategoryBits bits;
            // Counts the padding as well, 64 bits in that example; bHas finds those extra bits
            // clear.
            bits.iBits = words * 32;
            bits.aWords.resize(static_cast<size_t>(words));
            data.bRecord(size, raw.data(), static_cast<int32_t>(raw.size()));
            for (int32_t w = 0; w < words; ++w) bits.aWords[static_cast<size_t>(w)] = N_LittleEndian::u32(raw.data() + 4 * w);
            m_aBits.push_back(std::move(bits));
        }
        break;
    }
    case kNameSecGroups: {
        m_aGroups.assign(static_cast<size_t>(count), T_NameCategoryGroup{});
        for (int32_t i = 0; i < count; ++i)
            if (!data.bRecord(size, &m_aGroups[static_cast<size_t>(i)], static_cast<int32_t>(sizeof(T_NameCategoryGroup))))
                break;
        break;
    }
    case kNameSecCategories: {
        m_aCategories.assign(static_cast<size_t>(count), T_NameCategory{});
        for (int32_t i = 0; i < count; ++i) {
            T_NameCategory& c = m_aCategories[static_cast<size_t>(i)];
            if (!m_bFormat7) {
                if (!data.bRecord(size, &c, static_cast<int32_t>(sizeof c))) break;
                continue;
            }
            // Format 7 has its own record layout, so it is read into a separate struct and copied
            // field by field.
            T_NameCategory7 old;
            if (!data.bRecord(size, &old, static_cast<int32_t>(sizeof old))) break;
            c.iNumber = old.iNumber;
            vCopyField(c.szName, sizeof c.szName, old.szName, sizeof old.szName);
            vCopyField(c.szCode, sizeof c.szCode, old.szCode, sizeof old.szCode);
            vCopyField(c.szMarket, sizeof c.szMarket, old.szMarket, sizeof old.szMarket);
        }
        break;
    }
    case kNameSecRedirects: {
        for (int32_t i = 0; i < count; ++i) {
            // Format 7 uses 10 of these bytes (three 16-bit rows and a 32-bit value), the other
            // format all 16. Fields beyond a shorter record read as 0.
            uint8_t raw[16];
            if (!data.bRecord(size, raw, sizeof raw)) break;
            T_StockRedirect r;
            if (m_bFormat7)
                r = {N_LittleEndian::i16(raw), N_LittleEndian::i16(raw + 2), N_LittleEndian::i16(raw + 4), N_LittleEndian::i32(raw + 6)};
            else
                r = {N_LittleEndian::i32(raw), N_LittleEndian::i32(raw + 4), N_LittleEndian::i32(raw + 8), N_LittleEndian::i32(raw + 12)};
            m_aRedirects.push_back(r);
        }
        // Both copies are taken before the first sort. As the sorts are stable, entries with equal
        // keys keep their file order in each list.
        m_aByBefore = m_aRedirects;
        m_aByAfter = m_aRedirects;
        std::stable_sort(m_aRedirects.begin(), m_aRedirects.end(),
                         [](const T_StockRedirect& a, const T_StockRedirect& b) { return a.iRow < b.iRow; });
        std::stable_sort(m_aByBefore.begin(), m_aByBefore.end(),
                         [](const T_StockRedirect& a, const T_StockRedirect& b) { return a.iRowBefore < b.iRowBefore; });
        std::stable_sort(m_aByAfter.begin(), m_aByAfter.end(),
                         [](const T_StockRedirect& a, const T_StockRedirect& b) { return a.iRowAfter < b.iRowAfter; });
        break;
    }
    case kNameSecWarrants: {
        m_mWarrantToUnderlying.clear();
        m_mUnderlyingToWarrant.clear();
        for (int32_t i = 0; i < count; ++i) {
            uint8_t raw[8];
            if (!data.bRecord(size, raw, sizeof raw)) break;
            int32_t warrant = m_bFormat7 ? N_LittleEndian::i16(raw) : N_LittleEndian::i32(raw);
            int32_t underlying = m_bFormat7 ? N_LittleEndian::i16(raw + 2) : N_LittleEndian::i32(raw + 4);
            // Multimaps keep duplicates, so one warrant may have several underlyings and the
            // reverse. Both maps receive the same pairs.
            m_mWarrantToUnderlying.emplace(warrant, underlying);
            m_mUnderlyingToWarrant.emplace(underlying, warrant);
        }
        break;
    }
    case kNameSecExpiry: {
        for (int32_t i = 0; i < count; ++i) {
            uint8_t raw[8];
            if (!data.bRecord(size, raw, sizeof raw)) break;
            if (m_bFormat7)
                m_aExpiry.emplace_back(N_LittleEndian::i16(raw), N_LittleEndian::i32(raw + 2));
            else
                m_aExpiry.emplace_back(N_LittleEndian::i32(raw), N_LittleEndian::i32(raw + 4));
        }
        std::stable_sort(m_aExpiry.begin(), m_aExpiry.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // From here on the list holds the file's number plus kExpiryShift; readers of aExpiry()
        // see the shifted value.
        for (auto& e : m_aExpiry) e.second = static_cast<int32_t>(e.second + kExpiryShift);
        break;
    }
    case kNameSecDates: {
        for (int32_t i = 0; i < count; ++i) {
            uint8_t raw[8];
            if (!data.bRecord(size, raw, sizeof raw)) break;
            m_mDates.emplace(N_LittleEndian::i32(raw), N_LittleEndian::i32(raw + 4));
        }
        break;
    }
    case kNameSecDerivatives: {
        // Copied byte for byte into the struct, so its layout must match the file's record.
        for (int32_t i = 0; i < count; ++i) {
            T_DerivativeRecord r;
            if (!data.bRecord(size, &r, static_cast<int32_t>(sizeof r))) break;
            m_aDerivatives.push_back(r);
        }
        break;
    }
    case kNameSecRolls: {
        for (int32_t i = 0; i < count; ++i) {
            T_RollException r;
            if (!data.bRecord(size, &r, static_cast<int32_t>(sizeof r))) break;
            m_aRolls.push_back(r);
        }
        break;
    }
    default:
        break;
    }
}

// Builds three lists of row numbers, one per find mode, and leaves the records where they are.
// Rows start in ascending order and the sorts are stable, so equal keys stay in row order.
void C_StockNameTable::vBuildIndexes() {
    // The comparators see this table directly, so tables may build their
    // indexes on different threads at once.
    for (auto& index : m_aIndex) {
        index.resize(static_cast<size_t>(m_iStockCount));
        for (int32_t i = 0; i < m_iStockCount; ++i) index[static_cast<size_t>(i)] = i;
    }
    const C_RecordBlocks& r = m_records;
    std::stable_sort(m_aIndex[kByCode].begin(), m_aIndex[kByCode].end(), [&r](int32_t a, int32_t b) {
        return iCompareNoCase(r.pGetRecord(a)->szCode, r.pGetRecord(b)->szCode, sizeof T_StockNameRecord::szCode) < 0;
    });
    std::stable_sort(m_aIndex[kByKindCode].begin(), m_aIndex[kByKindCode].end(),
                     [&r](int32_t a, int32_t b) { return iKey24(*r.pGetRecord(a)) < iKey24(*r.pGetRecord(b)); });
    std::stable_sort(m_aIndex[kByName].begin(), m_aIndex[kByName].end(), [&r](int32_t a, int32_t b) {
        return iCompareBytes(r.pGetRecord(a)->szName, r.pGetRecord(b)->szName, sizeof T_StockNameRecord::szName) < 0;
    });
    // Each key's slot holds the search's own answer (the row it lands on
    // among equal keys), so the table answers as the search does.
    m_aKindCodeSlots.clear();
    if (m_iStockCount <= 0) return;
    // At least half the slots stay free, which guarantees that a probe meets an empty one and
    // ends: 100 stocks need 200 and get 256.
    size_t uSlots = 16;
    while (uSlots < 2 * static_cast<size_t>(m_iStockCount)) uSlots *= 2;
    m_aKindCodeSlots.assign(uSlots, 0);
    for (int32_t i = 0; i < m_iStockCount; ++i) {
        const T_StockNameRecord& rec = *r.pGetRecord(i);
        const uint32_t uKey = static_cast<uint32_t>(iKey24(rec));
        size_t u = uKindCodeSlot(uKey, uSlots);
        while (m_aKindCodeSlots[u] != 0 && (m_aKindCodeSlots[u] >> 32) != uKey + 1) u = (u + 1) & (uSlots - 1);
        // A used slot at this point holds the same key, so a repeated kind and code is entered
        // once.
        if (m_aKindCodeSlots[u] != 0) continue;
        T_StockNameRecord key{};
        key.byKind = rec.byKind;
        key.wCode = rec.wCode;
        const int32_t iRow = iSearch(key, m_iStockCount, kByKindCode);
        // Key 0x123402 found in row 7 is stored as 0x0012340300000007. The 1 added to the key
        // keeps kind 0 with code 0 apart from a free slot.
        if (iRow >= 0) m_aKindCodeSlots[u] = (static_cast<uint64_t>(uKey) + 1) << 32 | static_cast<uint32_t>(iRow);
    }
}

int32_t C_StockNameTable::iFindRowByKindCode(int32_t iKind, uint16_t wCode) const {
    if (!m_bLoaded || m_aKindCodeSlots.empty()) return -1;
    T_StockNameRecord key{};
    key.byKind = static_cast<uint8_t>(iKind);
    key.wCode = wCode;
    const uint32_t uKey = static_cast<uint32_t>(iKey24(key));
    const size_t uSlots = m_aKindCodeSlots.size();
    // Must probe in the same order as vBuildIndexes. The first free slot proves that the key is
    // absent.
    for (size_t u = uKindCodeSlot(uKey, uSlots);; u = (u + 1) & (uSlots - 1)) {
        const uint64_t uSlot = m_aKindCodeSlots[u];
        if (uSlot == 0) return -1;
        if ((uSlot >> 32) == uKey + 1) return static_cast<int32_t>(static_cast<uint32_t>(uSlot));
    }
}

void C_StockNameTable::vBuildKindDirectory() {
    m_aKinds.clear();
    const int32_t h0 = m_aiHeader[0], h1 = m_aiHeader[1];
    // The header comes from a pushed file: its rows must name categories.
    if (h0 < 0 || h1 < h0 || h1 >= iCategoryCount()) return;
    // At most h1 + 1, and h1 is below the category count, so index j stays inside m_aCategories.
    const int32_t length = h1 - h0 + 1;
    for (int32_t j = 0; j < length; ++j) {
        // Five bytes are copied into six, so atoi finds a terminator even when the field is full.
        char market[6] = {};
        std::memcpy(market, m_aCategories[static_cast<size_t>(j)].szMarket, 5);
        m_aKinds.push_back({std::atoi(market), 0, 0});
    }
    // Stays -1 until a row's kind matches an entry; rows before that are counted nowhere.
    int32_t current = -1;
    int32_t previousKind = -1;
    for (int32_t row = 0; row < m_iStockCount; ++row) {
        int32_t kind = m_records.pGetRecord(row)->byKind;
        if (kind != previousKind) {
            for (int32_t j = 0; j < length; ++j)
                if (m_aKinds[static_cast<size_t>(j)].iKind == kind) current = j;
            // A kind's rows form one run; a second run ends the walk.
            if (current >= 0 && m_aKinds[static_cast<size_t>(current)].iCount > 0) break;
            if (current >= 0) m_aKinds[static_cast<size_t>(current)].iFirst = row;
            previousKind = kind;
        }
        if (current >= 0) ++m_aKinds[static_cast<size_t>(current)].iCount;
    }
}

int32_t C_StockNameTable::iFind(const T_StockNameRecord& tKey, int32_t iCount, int32_t iMode) const {
    if (!m_bLoaded) return -1;
    return iSearch(tKey, iCount, iMode);
}

// iFind without the loaded check. Among equal keys it returns the one the halving meets first,
// which need not be the lowest row.
int32_t C_StockNameTable::iSearch(const T_StockNameRecord& tKey, int32_t iCount, int32_t iMode) const {
    if (iCount <= 0 || iMode < 0 || iMode > 2) return -1;
    const std::vector<int32_t>& index = m_aIndex[iMode];
    // A smaller iCount limits the search to the first iCount entries of the index, not to the
    // first rows of the table.
    if (iCount > static_cast<int32_t>(index.size())) iCount = static_cast<int32_t>(index.size());
    if (iCount <= 0) return -1;
    auto compare = [&](int32_t row) {
        const T_StockNameRecord& r = *m_records.pGetRecord(row);
        switch (iMode) {
        case kByCode:
            return iCompareNoCase(r.szCode, tKey.szCode, sizeof r.szCode);
        case kByKindCode:
            return iKey24(r) - iKey24(tKey);
        default: {
            // A shorter key is a name prefix; seven bytes decide at most.
            size_t n = strnlen(tKey.szName, 7);
            return iCompareBytes(r.szName, tKey.szName, n ? n : 7);
        }
        }
    };
    int32_t lo = 0, hi = iCount, mid = iCount / 2;
    int32_t atLow = 0;
    for (;;) {
        int c = compare(index[static_cast<size_t>(mid)]);
        if (c == 0) return index[static_cast<size_t>(mid)];
        int32_t next;
        if (c > 0) {
            hi = mid;
            next = (mid + lo) / 2;
        } else {
            lo = mid;
            next = (hi + mid) / 2;
        }
        // next equals lo once the window is down to one entry. The first time is let through
        // because entry 0 may be untried: with two entries and a key below both, entry 1 is
        // compared, then entry 0, then the search gives up.
        if (next == lo && ++atLow >= 2) return -1;
        mid = next;
    }
}

// The pointer goes into the table's own storage, so don't keep it across a vClear(true) or another
// load.
const T_StockNameRecord* C_StockNameTable::pGetRecord(int32_t iRow) const {
    if (iRow < 0 || iRow >= m_iStockCount) return nullptr;
    return m_records.pGetRecord(iRow);
}

// Points into a vector that a load empties and fills again, so the pointer ends with the current
// content.
const T_NameCategory* C_StockNameTable::pCategory(int32_t iRow) const {
    return iRow >= 0 && iRow < iCategoryCount() ? &m_aCategories[static_cast<size_t>(iRow)] : nullptr;
}

const T_NameCategoryGroup* C_StockNameTable::pGroup(int32_t iRow) const {
    return iRow >= 0 && iRow < iGroupCount() ? &m_aGroups[static_cast<size_t>(iRow)] : nullptr;
}
