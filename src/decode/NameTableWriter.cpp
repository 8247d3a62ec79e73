/*
 * Builds two kinds of file as byte vectors and writes each out in one go. In the name table writer
 * the vAdd methods encode their rows and hand them to vAddRaw, which keeps the bytes beside their
 * directory entry; aImage then lays out file header, directory and bodies. The format given at
 * construction sets the field widths of the header values, categories and some relation records.
 * The section file writer collects keyed payloads, and its aImage works out their offsets and the
 * checksum. The disk is touched only by the bWrite methods.
 */
#include "decode/NameTableWriter.h"

#include "decode/NameText.h"
#include "decode/OldNameList.h"
#include "decode/SectionFile.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <cstring>

namespace {

// Takes the object's bytes exactly as they lie in memory, so T must be a packed, trivially
// copyable record whose layout is the file's layout.
template <typename T>
void vAppend(std::vector<uint8_t>& a, const T& t) {
    const auto* p = reinterpret_cast<const uint8_t*>(&t);
    a.insert(a.end(), p, p + sizeof t);
}

using N_NameText::vCopyBounded;

bool bWriteFile(const std::string& sPath, const std::vector<uint8_t>& aImage) {
    FILE* f = N_Platform::pOpenFile(sPath, "wb");
    if (!f) return false;
    bool ok = std::fwrite(aImage.data(), 1, aImage.size(), f) == aImage.size();
    // The file is closed even after a short write, and the close result counts too, since buffered
    // bytes may fail only when they are flushed.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

// Low byte first, and only the low 16 bits are kept: -1 becomes FF FF.
void C_NameTableWriter::vPut16(std::vector<uint8_t>& a, int32_t v) const {
    a.push_back(static_cast<uint8_t>(v));
    a.push_back(static_cast<uint8_t>(v >> 8));
}

void C_NameTableWriter::vPut32(std::vector<uint8_t>& a, int32_t v) const {
    for (int i = 0; i < 4; ++i) a.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

void C_NameTableWriter::vAddRaw(uint16_t wType, uint16_t wRecordSize, uint16_t wCount,
                                const std::vector<uint8_t>& aBytes) {
    // Size times count is not compared with the bytes, so an entry may disagree with its body on
    // purpose.
    m_aSections.push_back({{wType, wRecordSize, wCount}, aBytes});
}

void C_NameTableWriter::vAddHeader(const int32_t (&aiHeader)[8]) {
    std::vector<uint8_t> a;
    // Eight values take 16 bytes in format 7 and 32 otherwise; the record size in the directory is
    // read off the result and so follows the format.
    for (int32_t v : aiHeader) m_iFormat == 7 ? vPut16(a, v) : vPut32(a, v);
    vAddRaw(kNameSecHeader, static_cast<uint16_t>(a.size()), 1, a);
}

void C_NameTableWriter::vAddStocks(const std::vector<T_StockNameRecord>& aStocks, int32_t iRecordSize) {
    std::vector<uint8_t> a;
    for (const T_StockNameRecord& r : aStocks) {
        // Each row is built in a zeroed buffer of the requested size, so whatever is not copied
        // stays zero, including the tail when the size exceeds 51.
        std::vector<uint8_t> one(static_cast<size_t>(iRecordSize), 0);
        std::vector<uint8_t> full;
        vAppend(full, r);
        // Kind, code word and szCode are 1 + 2 + 7 = 10 bytes and lie the same in both layouts, so
        // they are copied as one block.
        if (iRecordSize < static_cast<int32_t>(sizeof r)) {
            // The older layout: the name stood at offset 10.
            std::memcpy(one.data(), full.data(), std::min<size_t>(10, one.size()));
            size_t n = strnlen(r.szName, sizeof r.szName);
            // The strict comparison keeps at least one zero after the name. In a 31-byte record a
            // 20-byte name fits (30 < 31); a name that does not fit is left out whole, not cut.
            if (10 + n < one.size()) std::memcpy(one.data() + 10, r.szName, n);
        } else {
            std::memcpy(one.data(), full.data(), full.size());
        }
        a.insert(a.end(), one.begin(), one.end());
    }
    vAddRaw(kNameSecStocks, static_cast<uint16_t>(iRecordSize), static_cast<uint16_t>(aStocks.size()), a);
}

void C_NameTableWriter::vAddCategoryBits(const std::vector<std::vector<int32_t>>& aMembership, int32_t iRecordSize) {
    std::vector<uint8_t> a;
    for (const auto& members : aMembership) {
        std::vector<uint8_t> one(static_cast<size_t>(iRecordSize), 0);
        // Category 10 sets bit 2 of byte 1. Numbers that are negative or beyond the record's bits
        // are skipped.
        for (int32_t c : members)
            if (c >= 0 && c / 8 < iRecordSize) one[static_cast<size_t>(c / 8)] |= static_cast<uint8_t>(1u << (c % 8));
        // A row without members still gets its record of zeros, which keeps the records in step
        // with the rows.
        a.insert(a.end(), one.begin(), one.end());
    }
    vAddRaw(kNameSecBits, static_cast<uint16_t>(iRecordSize), static_cast<uint16_t>(aMembership.size()), a);
}

void C_NameTableWriter::vAddGroups(const std::vector<T_NameCategoryGroup>& aGroups) {
    std::vector<uint8_t> a;
    for (const auto& g : aGroups) vAppend(a, g);
    vAddRaw(kNameSecGroups, sizeof(T_NameCategoryGroup), static_cast<uint16_t>(aGroups.size()), a);
}

void C_NameTableWriter::vAddCategories(const std::vector<T_NameCategory>& aCategories) {
    std::vector<uint8_t> a;
    for (const auto& c : aCategories) {
        if (m_iFormat != 7) {
            vAppend(a, c);
            continue;
        }
        // The number shrinks from 4 bytes to 2, which moves every text field, so the record is
        // copied field by field.
        T_NameCategory7 old{};
        old.iNumber = static_cast<int16_t>(c.iNumber);
        std::memcpy(old.szName, c.szName, sizeof old.szName);
        std::memcpy(old.szCode, c.szCode, sizeof old.szCode);
        std::memcpy(old.szMarket, c.szMarket, sizeof old.szMarket);
        vAppend(a, old);
    }
    uint16_t size = m_iFormat == 7 ? sizeof(T_NameCategory7) : sizeof(T_NameCategory);
    vAddRaw(kNameSecCategories, size, static_cast<uint16_t>(aCategories.size()), a);
}

void C_NameTableWriter::vAddRedirects(const std::vector<T_StockRedirect>& aRedirects) {
    std::vector<uint8_t> a;
    for (const auto& r : aRedirects) {
        // Format 7 narrows the three rows to 16 bits but keeps the time at 32: 2 + 2 + 2 + 4 = 10
        // bytes against 16. The record size given to vAddRaw below must match these widths.
        if (m_iFormat == 7) {
            vPut16(a, r.iRow);
            vPut16(a, r.iRowBefore);
            vPut16(a, r.iRowAfter);
            vPut32(a, r.iSwitchTime);
        } else {
            vAppend(a, r);
        }
    }
    vAddRaw(kNameSecRedirects, m_iFormat == 7 ? 10 : 16, static_cast<uint16_t>(aRedirects.size()), a);
}

void C_NameTableWriter::vAddWarrantPairs(const std::vector<std::pair<int32_t, int32_t>>& aPairs) {
    std::vector<uint8_t> a;
    for (const auto& p : aPairs) {
        if (m_iFormat == 7) {
            vPut16(a, p.first);
            vPut16(a, p.second);
        } else {
            vPut32(a, p.first);
            vPut32(a, p.second);
        }
    }
    vAddRaw(kNameSecWarrants, m_iFormat == 7 ? 4 : 8, static_cast<uint16_t>(aPairs.size()), a);
}

void C_NameTableWriter::vAddExpiry(const std::vector<std::pair<int32_t, int32_t>>& aExpiry) {
    std::vector<uint8_t> a;
    for (const auto& p : aExpiry) {
        if (m_iFormat == 7) {
            vPut16(a, p.first);
            vPut32(a, p.second);
            // Format 7 rows end in four zero bytes, giving 2 + 4 + 4 = 10.
            vPut32(a, 0);
        } else {
            vPut32(a, p.first);
            vPut32(a, p.second);
        }
    }
    vAddRaw(kNameSecExpiry, m_iFormat == 7 ? 10 : 8, static_cast<uint16_t>(aExpiry.size()), a);
}

void C_NameTableWriter::vAddDates(const std::vector<std::pair<int32_t, int32_t>>& aDates) {
    std::vector<uint8_t> a;
    for (const auto& p : aDates) {
        vPut32(a, p.first);
        vPut32(a, p.second);
    }
    // These rows are 8 bytes in either format.
    vAddRaw(kNameSecDates, 8, static_cast<uint16_t>(aDates.size()), a);
}

void C_NameTableWriter::vAddDerivatives(const std::vector<T_DerivativeRecord>& aList) {
    std::vector<uint8_t> a;
    for (const auto& r : aList) vAppend(a, r);
    vAddRaw(kNameSecDerivatives, sizeof(T_DerivativeRecord), static_cast<uint16_t>(aList.size()), a);
}

void C_NameTableWriter::vAddRollExceptions(const std::vector<T_RollException>& aList) {
    std::vector<uint8_t> a;
    for (const auto& r : aList) vAppend(a, r);
    vAddRaw(kNameSecRolls, sizeof(T_RollException), static_cast<uint16_t>(aList.size()), a);
}

std::vector<uint8_t> C_NameTableWriter::aImage() const {
    std::vector<uint8_t> a;
    // Holds the place of the length, which is filled in once the size is known and counts the
    // whole image, these four bytes included.
    vPut32(a, 0);
    vPut16(a, m_iFormat);
    a.push_back(static_cast<uint8_t>(m_aSections.size()));
    // All entries come before the first body and carry no offsets, so a body's place follows from
    // the lengths before it. With two sections the first body starts at 7 + 2 * 6 = 19.
    for (const T_Section& s : m_aSections) vAppend(a, s.tEntry);
    for (const T_Section& s : m_aSections) a.insert(a.end(), s.aBytes.begin(), s.aBytes.end());
    uint32_t length = static_cast<uint32_t>(a.size());
    std::memcpy(a.data(), &length, 4);
    return a;
}

bool C_NameTableWriter::bWrite(const std::string& sPath) const { return bWriteFile(sPath, aImage()); }

T_StockNameRecord C_NameTableWriter::tStock(uint8_t byKind, uint16_t wCode, const char* pszCode, const char* pszName,
                                            uint8_t byDecimals) {
    T_StockNameRecord r{};
    r.byKind = byKind;
    r.wCode = wCode;
    // The code may fill all 7 bytes with no terminator, while the name below always keeps a final
    // zero. A null text leaves its field zero.
    vCopyBounded(r.szCode, sizeof r.szCode, pszCode);
    vCopyBounded(r.szName, sizeof r.szName - 1, pszName);
    r.byDecimals = byDecimals;
    return r;
}

T_NameCategory C_NameTableWriter::tCategory(int32_t iNumber, const char* pszName, const char* pszCode,
                                            const char* pszMarket) {
    T_NameCategory c{};
    c.iNumber = iNumber;
    // Each text stops one byte short of its field, so it is always terminated: 24 bytes of name, 6
    // of code, 4 of market.
    vCopyBounded(c.szName, sizeof c.szName - 1, pszName);
    vCopyBounded(c.szCode, sizeof c.szCode - 1, pszCode);
    vCopyBounded(c.szMarket, sizeof c.szMarket - 1, pszMarket);
    return c;
}

// ---- section files ---------------------------------------------------------

void C_SectionFileWriter::vAddSection(uint16_t wKey, const std::vector<uint8_t>& aBytes) {
    m_aSections.emplace_back(wKey, aBytes);
}

std::vector<uint8_t> C_SectionFileWriter::aNameList(const std::vector<T_Name>& aNames, bool bWide) {
    std::vector<uint8_t> a;
    // The count is two bytes, low byte first, followed by records of one fixed size.
    a.push_back(static_cast<uint8_t>(aNames.size()));
    a.push_back(static_cast<uint8_t>(aNames.size() >> 8));
    for (const T_Name& n : aNames) {
        if (bWide) {
            T_OldNameItem r{};
            vCopyBounded(r.szCode, sizeof r.szCode, n.sCode.c_str());
            vCopyBounded(r.szName, sizeof r.szName - 1, n.sName.c_str());
            r.byKind = n.byKind;
            r.wCode = n.wCode;
            vAppend(a, r);
        } else {
            T_OldNameItem19 r{};
            vCopyBounded(r.szCode, sizeof r.szCode, n.sCode.c_str());
            // The narrow name may use its whole field; the wide one above keeps a closing zero.
            vCopyBounded(r.szName, sizeof r.szName, n.sName.c_str());
            r.byKind = n.byKind;
            r.wCode = n.wCode;
            vAppend(a, r);
        }
    }
    return a;
}

std::vector<uint8_t> C_SectionFileWriter::aImage() const {
    std::vector<uint8_t> a(C_SectionFile::kHeaderSize, 0);
    // The directory lies inside the fixed-size header, so sections past kMaxSections are dropped.
    size_t count = std::min<size_t>(m_aSections.size(), C_SectionFile::kMaxSections);
    a[2] = static_cast<uint8_t>(count);
    for (size_t i = 0; i < count; ++i) {
        // The start is the image's size before the body is added and the end is one past its last
        // byte; an empty section has both equal.
        T_SectionEntry e{m_aSections[i].first, static_cast<int32_t>(a.size()), 0};
        a.insert(a.end(), m_aSections[i].second.begin(), m_aSections[i].second.end());
        e.iEnd = static_cast<int32_t>(a.size());
        // Entry i goes to 4 + 10 * i, so entry 2 sits at 24. The address is taken after the
        // insert, which may have moved the buffer.
        std::memcpy(a.data() + 4 + 10 * i, &e, sizeof e);
    }
    // The checksum covers everything after its own two bytes, so it has to be computed last, when
    // count, directory and bodies are in place.
    uint16_t crc = C_SectionFile::wComputeCrc(a.data() + 2, a.size() - 2);
    a[0] = static_cast<uint8_t>(crc);
    a[1] = static_cast<uint8_t>(crc >> 8);
    return a;
}

bool C_SectionFileWriter::bWrite(const std::string& sPath) const { return bWriteFile(sPath, aImage()); }
