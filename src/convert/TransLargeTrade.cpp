#include "convert/TransLargeTrade.h"

#include "display/TeleChannel.h"

#include "download/TeleData.h"
#include "download/TeleHistory.h"
#include "foundation/BugOut.h"
#include "foundation/LittleEndian.h"
#include "foundation/Packages.h"
#include "foundation/WholeFile.h"
#include "history/HisKinds.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

constexpr size_t kLargeTradeBytes = sizeof(T_LargeTradeRecord);

void vLargeTradeMessage(I_TeleConvertEnv* pEnv, const std::string& s) {
    if (pEnv) pEnv->vTeleMessage(s);
}

// The 11-byte commodity key of a record: its five key bytes, then zeros.
KIV::T_HisKeyParts tLargeTradeKeyParts(const T_LargeTradeRecord& r) {
    uint8_t ab[11] = {};
    std::memcpy(ab, &r, 5);
    return KIV::tHisKeyParts(ab);
}

}  // namespace

uint64_t uLargeTradeKey(const T_LargeTradeRecord& r) {
    uint8_t ab[5];
    std::memcpy(ab, &r, 5);
    uint64_t u = 0;
    for (int i = 4; i >= 0; --i) u = u << 8 | ab[i];
    return u;
}

L_TFE_LargeTrade::~L_TFE_LargeTrade() = default;

bool L_TFE_LargeTrade::bInit() {
    vFreeTable();
    m_bLoaded = true;
    return m_bLoaded;
}

bool L_TFE_LargeTrade::bBuildIndex() {
    // The ordered map is its own index over the five key bytes.
    if (m_bLoaded) m_bIndexed = true;
    return m_bIndexed;
}

T_LargeTradeRecord* L_TFE_LargeTrade::pFindRecord(const T_LargeTradeRecord& tKey) {
    if (!m_bIndexed) return nullptr;
    const uint64_t u = uLargeTradeKey(tKey);
    if (m_pLast && uLargeTradeKey(*m_pLast) == u) return m_pLast;
    const auto it = m_mapRecords.find(u);
    if (it == m_mapRecords.end()) return nullptr;
    m_pLast = &it->second;
    return m_pLast;
}

T_LargeTradeRecord* L_TFE_LargeTrade::pAddRecord(const T_LargeTradeRecord& tKey) {
    if (!m_bIndexed) return nullptr;
    T_LargeTradeRecord r{};
    std::memcpy(static_cast<void*>(&r), &tKey, 5);
    return &m_mapRecords.insert_or_assign(uLargeTradeKey(r), r).first->second;
}

void L_TFE_LargeTrade::vFreeTable() {
    m_mapRecords.clear();
    m_bLoaded = m_bIndexed = false;
    m_pLast = nullptr;
}

std::vector<const T_LargeTradeRecord*> L_TFE_LargeTrade::vRecords() const {
    std::vector<const T_LargeTradeRecord*> v;
    for (const auto& [u, r] : m_mapRecords) v.push_back(&r);
    return v;
}

bool L_TFE_LargeTrade::bLoadFile(const std::string& sPath) {
    if (!m_bIndexed && !bBuildIndex()) return false;
    std::string sBytes;
    if (eReadWholeFile(sPath, sBytes) != E_FileRead::kRead) return false;
    const std::vector<uint8_t> v(sBytes.begin(), sBytes.end());
    if (v.size() < kLargeTradeBytes) return false;
    const int64_t iA = (N_LittleEndian::i32(v.data(), 2));
    const int64_t iB = (N_LittleEndian::i32(v.data(), 6));
    const int64_t iC = (N_LittleEndian::i32(v.data(), 10));
    const int64_t iLength = static_cast<int64_t>(v.size());
    // A record smaller than the header's own fields, or larger than the file, is no layout.
    if (iB < 6 || iB > iLength) {
        iBugOut(0, "[三大法人][大額交易]中間檔[%s]記錄長度[%lld]不合", sPath.c_str(), static_cast<long long>(iB));
        return false;
    }
    if (iA > iB || iC < 0 || (iC + 1) * iB != iLength) return false;
    const size_t uUsed = static_cast<size_t>(std::min<int64_t>(iB, static_cast<int64_t>(kLargeTradeBytes)));
    bool bOk = true;
    for (int64_t i = 1; i <= iC; ++i) {
        T_LargeTradeRecord r{};
        std::memcpy(static_cast<void*>(&r), v.data() + i * iB, uUsed);
        T_LargeTradeRecord* p = pFindRecord(r);
        if (!p) {
            pAddRecord(r);
            p = pFindRecord(r);
        }
        if (!p) {
            bOk = false;
            continue;
        }
        std::memcpy(static_cast<void*>(p), &r, uUsed);
    }
    return bOk;
}

bool bConvertLargeTradeFile(const std::string& sPath, int32_t lDay, I_TeleConvertEnv* pEnv) {
    C_TopJPDB db;
    db.bOpen();
    L_TFE_LargeTrade t;
    if (!t.bInit() || !t.bLoadFile(sPath) || !t.bBuildIndex()) {
        iBugOut(0, "[三大法人][中間檔案][%s]載入失敗", sPath.c_str());
        return false;
    }
    try {
        vLargeTradeMessage(pEnv, "大額交易");
        db.bBegin();
        KIV::JPTOPisFile day(false);
        for (const T_LargeTradeRecord* p : t.vRecords()) {
            const T_LargeTradeRecord r = *p;
            const uint8_t byMonth = r.byMonth, byRoute = r.byRoute, byPutCall = r.byPutCall;
            const uint16_t wIndex = r.wContract;
            iBugOut(0, "[三大法人][大額交易], R[%02X]I[%04X]YM[%02X]PC[%c]", byRoute, wIndex, byMonth,
                    byPutCall ? byPutCall : ' ');
            db.bSaveDay(r, lDay);
            KIV::CommonInt32Record<short, 5> d{};
            d.m_Key = static_cast<short>(lDay);
            const int32_t al[5] = {r.g5b, r.g5s, r.g10b, r.g10s, r.oi};
            std::memcpy(reinterpret_cast<unsigned char*>(&d) + sizeof(short), al, sizeof al);
            const KIV::T_HisKeyParts k = tLargeTradeKeyParts(r);
            // The day file takes the near-month futures, the week and month files the same: their
            // paths do not tell a put or a call from the future of its index, whose bars it would overwrite.
            if (day.bOpenContractKey(k)) {
                day.iWrite(d);
                day.vClose();
            }
            for (bool bWeek : {true, false}) {
                if (byPutCall != 0) break;
                KIV::WMFutureTOPHisJPFile wm(false);
                if (wm.bOpenKey(k, bWeek)) {
                    wm.bUpdateFromDaysKey(k, &d, 1, true);
                    wm.vClose();
                }
            }
            char sz[32];
            std::snprintf(sz, sizeof sz, "%2X-%04X-%02X-%c", byRoute, wIndex, byMonth, byPutCall ? byPutCall : ' ');
            vTeleStockMsg(sz);
        }
        db.bCommit();
    } catch (const std::exception&) {
        // Closing without the commit rolls the day's rows back.
        db.m_db.vClose();
        db.m_bOpen = false;
        iBugOut(0, "[三大法人][大額交易]轉檔有問題, Line[%d]", 401);
        return false;
    }
    db.m_db.vClose();
    db.m_bOpen = false;
    if (pEnv) pEnv->vClearTeleLines();
    vTeleStockMsgClear();
    iBugOut(0, "[三大法人][大額交易]中間檔[%s]轉檔完成", sPath.c_str());
    return true;
}

bool bConvertLargeTradeDay(int32_t lDay, const std::string& sArchiveExt, const std::string& sDataExt, bool bDelete,
                           const std::string& sFolder, I_TeleConvertEnv* pEnv) {
    const std::string sDay = sTeleDayText(lDay);
    const std::string sArchive = sFolder + sDay + "." + sArchiveExt;
    const std::string sData = sFolder + sDay + "." + sDataExt;
    if (!N_Platform::bPathExists(sArchive)) {
        iBugOut(0, "[三大法人][大額交易]中間檔案[%s]不存在", sArchive.c_str());
    } else {
        // Entries with absolute names, drive letters or ".." are refused by the extraction.
        const bool bOk = bUnzipFileTo(sArchive, sFolder.empty() ? "./" : sFolder);
        if (!bOk || !N_Platform::bPathExists(sData))
            iBugOut(0, "[三大法人][大額交易]中間檔案[%s]解壓縮失敗", sArchive.c_str());
    }
    if (!bConvertLargeTradeFile(sData, lDay, pEnv)) return false;
    if (bDelete) {
        std::error_code ec;
        std::filesystem::remove(N_Platform::sNativePath(sArchive), ec);
        std::filesystem::remove(N_Platform::sNativePath(sData), ec);
    }
    return true;
}

bool bPruneTopJP() {
    C_TopJPDB db;
    if (!db.bOpen()) return false;
    db.bBegin();
    const bool bOk = db.bDeleteOld();
    db.bCommit();
    return bOk;
}
