#pragma once
// Fixtures of the day's downloaded stock files, written from the byte
// layouts of download/TeleFileFormat.h: 389-byte status rows, the ".d_5"
// record file around them (any key and record length), its zip, and a name
// table of listed, OTC, warrant and emerging rows for the locators.
#include "download/TeleFileFormat.h"

#include "decode/NameTableWriter.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "markets/stock/StockNameDirectoryView.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace N_DayFixture {

using T_Row = std::array<uint8_t, N_TeleFormat::kRowBytes>;

inline void vPut16(T_Row& r, int iOffset, int v) {
    const uint16_t w = static_cast<uint16_t>(v);
    std::memcpy(r.data() + iOffset, &w, 2);
}
inline void vPut32(T_Row& r, int iOffset, int32_t v) { std::memcpy(r.data() + iOffset, &v, 4); }
inline void vPutText(T_Row& r, int iOffset, const std::string& s) { std::memcpy(r.data() + iOffset, s.data(), s.size()); }

// A stock or warrant row: reference, open, high, low, close, volume, F8, F7.
struct T_StockValues {
    int32_t lRef, lOpen, lHigh, lLow, lClose, lVolume, lF8, lF7;
};
inline T_Row tStockRow(const std::string& sId, uint16_t wType, uint16_t wUno, uint16_t wTrade, const T_StockValues& v,
                       uint8_t byDecimalsFlag = 0) {
    using namespace N_TeleFormat;
    T_Row r{};
    vPutText(r, kRowId, sId);
    vPutText(r, kRowText, sId + "名");
    vPut16(r, kRowUno, wUno);
    vPut16(r, kRowType, wType);
    r[kRowDecimals] = byDecimalsFlag;
    vPut16(r, kRowTrade, wTrade);
    vPut16(r, kRowTraceUno, wUno);
    vPut16(r, kRowTraceType, wType);
    vPut32(r, kRowReference, v.lRef);
    vPut32(r, kRowStockOpen, v.lOpen);
    vPut32(r, kRowStockHigh, v.lHigh);
    vPut32(r, kRowStockLow, v.lLow);
    vPut32(r, kRowStockClose, v.lClose);
    vPut32(r, kRowStockVolume, v.lVolume);
    vPut32(r, kRowF8, v.lF8);
    vPut32(r, kRowF7, v.lF7);
    return r;
}

// An index-class row: code text at 66, the value at 86, the day fields and
// the three breadth counts.
struct T_IndexValues {
    int32_t lMark, lF1, lF2, lF3, lF4, lF5, lF8, lF10, lF11, lF7;
    int16_t asAdl[3];
};
inline T_Row tIndexRow(const std::string& sId, const std::string& sCode, uint16_t wUno, uint16_t wTrade,
                       const T_IndexValues& v) {
    using namespace N_TeleFormat;
    T_Row r{};
    vPutText(r, kRowId, sId);
    vPut16(r, kRowUno, wUno);
    vPut16(r, kRowType, kTypeIndex);
    vPut16(r, kRowTrade, wTrade);
    vPutText(r, kRowIndexCode, sCode);
    vPut32(r, kRowIndexMark, v.lMark);
    vPut32(r, kRowIndexF1, v.lF1);
    vPut32(r, kRowIndexF2, v.lF2);
    vPut32(r, kRowIndexF3, v.lF3);
    vPut32(r, kRowIndexF4, v.lF4);
    vPut32(r, kRowIndexF5, v.lF5);
    vPut32(r, kRowF8, v.lF8);
    vPut32(r, kRowIndexF10, v.lF10);
    vPut32(r, kRowIndexF11, v.lF11);
    vPut32(r, kRowF7, v.lF7);
    vPut16(r, kRowAdlFirst, v.asAdl[0]);
    vPut16(r, kRowAdlSecond, v.asAdl[1]);
    vPut16(r, kRowAdlThird, v.asAdl[2]);
    return r;
}

// The record file: header record {K at 2, R at 6, N at 10}, then per row
// K key bytes (the row's first K, zero past 60) and R - K value bytes (the
// row from 60, zero past its end).
inline std::string sDayFile(const std::vector<T_Row>& vRows, uint32_t uK = 60, int32_t lR = 389) {
    using namespace N_TeleFormat;
    const size_t uR = static_cast<size_t>(lR);
    std::string s(uR * (vRows.size() + 1), '\0');
    const uint32_t uN = static_cast<uint32_t>(vRows.size());
    std::memcpy(&s[kDayHeadKeyLength], &uK, 4);
    std::memcpy(&s[kDayHeadRecordLength], &lR, 4);
    std::memcpy(&s[kDayHeadRowCount], &uN, 4);
    for (size_t i = 0; i < vRows.size(); ++i) {
        char* p = &s[(i + 1) * uR];
        std::memcpy(p, vRows[i].data(), std::min<size_t>(uK, kRowKeyPart));
        std::memcpy(p + uK, vRows[i].data() + kRowKeyPart, std::min<size_t>(uR - uK, kRowValuePart));
    }
    return s;
}

inline void vZipFile(const std::string& sNativeZip, const std::string& sEntry, const std::string& sBytes) {
    zipFile z = zipOpen(sNativeZip.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(nullptr, z);
    zip_fileinfo zi{};
    ASSERT_EQ(ZIP_OK, zipOpenNewFileInZip(z, sEntry.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6));
    zipWriteInFileInZip(z, sBytes.data(), static_cast<unsigned>(sBytes.size()));
    zipCloseFileInZip(z);
    zipClose(z, nullptr);
}

// One commodity of the name table: kind, code word (the rows' uno), code,
// effective day, decimals.
struct T_NameRow {
    uint8_t byKind;
    uint16_t wCode;
    const char* pszCode;
    int32_t iEffectiveDay = 0;
    uint8_t byDecimals = 2;
};

inline void vInstallNameTable(const std::vector<T_NameRow>& vRows) {
    C_NameTableWriter w;
    w.vAddHeader({0, 1, 0, 0, 0, 0, 0, 0});
    std::vector<T_StockNameRecord> vRecords;
    std::vector<std::vector<int32_t>> vMembership;
    for (const T_NameRow& r : vRows) {
        T_StockNameRecord rec = C_NameTableWriter::tStock(r.byKind, r.wCode, r.pszCode, "名稱", r.byDecimals);
        rec.iEffective = r.iEffectiveDay * 86400;
        vRecords.push_back(rec);
        vMembership.push_back({r.byKind == 1 ? 1 : r.byKind == 2 ? 2 : 0});
    }
    w.vAddStocks(vRecords);
    w.vAddCategoryBits(vMembership, 4);
    w.vAddCategories({C_NameTableWriter::tCategory(0, "上市", "K0", "0"), C_NameTableWriter::tCategory(1, "櫃檯", "K1", "1"),
                      C_NameTableWriter::tCategory(2, "權證", "K2", "2")});
    const std::vector<uint8_t> a = w.aImage();
    auto p = std::make_unique<C_StockNameTable>();
    ASSERT_TRUE(p->bLoadImage(a.data(), int64_t(a.size()), 8));
    vInstallStockNameTable(p.release());
    N_ApKernel::N_Kernel::vInstallStockNameDirectory();
}

// A block of a minute file: group type, kind byte, uno, decimals flag and
// its 28-byte records.
struct T_MinBlock {
    uint16_t wGroup;
    uint8_t byKind;
    uint16_t wUno;
    uint8_t byDecimals;
    std::vector<std::string> vRecords;
};
inline std::string sBigRecord(float fClose, float fOpen, float fHigh, float fLow, float fVolume, uint32_t dwSeconds) {
    N_TeleFormat::T_MinBigRecord r{};
    r.afPrice[0] = fClose;
    r.afPrice[1] = fOpen;
    r.afPrice[2] = fHigh;
    r.afPrice[3] = fLow;
    r.fVolume = fVolume;
    r.dwSeconds = dwSeconds;
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}
inline std::string sSmallRecord(uint32_t c, uint32_t o, uint32_t h, uint32_t l, float fVolume, uint32_t dwSeconds) {
    N_TeleFormat::T_MinSmallRecord r{};
    r.adwPrice[0] = c;
    r.adwPrice[1] = o;
    r.adwPrice[2] = h;
    r.adwPrice[3] = l;
    r.fVolume = fVolume;
    r.dwSeconds = dwSeconds;
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}
// The file: the 48-byte header (day, length, the groups in the order their
// first block comes), then each group's blocks.
inline std::string sMinuteFile(int32_t lDay, const std::vector<T_MinBlock>& vBlocks) {
    using namespace N_TeleFormat;
    T_MinFileHeader h{};
    h.wDay = static_cast<uint16_t>(lDay);
    std::vector<uint16_t> vGroups;
    for (const T_MinBlock& b : vBlocks)
        if (std::find(vGroups.begin(), vGroups.end(), b.wGroup) == vGroups.end()) vGroups.push_back(b.wGroup);
    std::string sBody;
    for (size_t g = 0; g < vGroups.size() && g < 5; ++g) {
        h.atGroup[g].wType = vGroups[g];
        for (const T_MinBlock& b : vBlocks) {
            if (b.wGroup != vGroups[g]) continue;
            ++h.atGroup[g].wBlocks;
            T_MinBlockHeader bh{b.byKind, b.wUno, static_cast<uint16_t>(b.vRecords.size()), b.byDecimals};
            sBody.append(reinterpret_cast<const char*>(&bh), sizeof bh);
            for (const std::string& r : b.vRecords) sBody += r;
        }
    }
    h.dwLength = static_cast<uint32_t>(sizeof h + sBody.size());
    return std::string(reinterpret_cast<const char*>(&h), sizeof h) + sBody;
}

}  // namespace N_DayFixture
