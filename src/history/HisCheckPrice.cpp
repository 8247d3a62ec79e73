/*
 * Finds obsolete price files of futures, options, warrants and technical analysis, and cuts
 * records older than a code's effective day. The bBuildKeepList methods turn the keys held by
 * running kernels into sets of paths, folders or ids, and the bCheckFolder walks look up what they
 * find there, so the lists must be built before a walk. Futures and options are matched by full
 * path, warrants and technical analysis by file name. The keep-set of the base class is filled
 * alongside for use after the check.
 */
#include "history/HisCheckPrice.h"

#include "decode/StockNameLookup.h"
#include "foundation/BugOut.h"
#include "history/HisKinds.h"
#include "history/HisPath.h"
#include "history/KindIndex.h"
#include "kernel/ApKernel.h"

#include <cstring>

namespace KIV {

namespace {

constexpr const char* kFuturePeriods[] = {"DAY", "MIN5", "MIN1"};
constexpr const char* kSeriesPeriods[] = {"DAY", "WEEK", "MONTH"};

bool bNameTable() { return pGetStockNameTable() != nullptr; }

// The effective day of a code in the name table, 0 when unknown.
int32_t iEffectiveDay(const std::string& sCode) { return bNameTable() ? iGetStockDays(sCode.c_str()) : 0; }

int32_t iKindOf(const std::string& sCode) { return iGetStockKindByCode(sCode.c_str()); }

// Empties the list and lets the named kernel fill it; false when no kernel
// of the name runs.
bool bFillKeys(const char* pszKernel, std::vector<T_StockInfoKeys>& v) {
    // Cleared before the kernel is looked for, so a kernel that is not running leaves an empty
    // list rather than the keys of an earlier call. The futures check relies on this when it tests
    // for empty lists.
    v.clear();
    const N_ApKernel::C_ApKernel* p = rHisCheckMarket().pKernels();
    if (!p || !p->pFindKernel(pszKernel)) return false;
    p->pGetAllKeysOf(pszKernel, v, "", "");
    return true;
}

int32_t iStrikeOf(const T_StockInfoKeys& k) {
    int32_t v;
    // The copy avoids reading a 32-bit integer through a pointer that may not be aligned for it.
    std::memcpy(&v, &k.abyKey[4], 4);
    return v;
}

}  // namespace

void vCutHistoryBefore(const std::string& sId, bool bIndex, int32_t iDay, bool bMinute) {
    {
        DayHisFile day(false);
        // The daily file decides: when it does not open, the week, month and minute files are left
        // as they are. The inner scope ends the daily object before the others are opened.
        if (!(bIndex ? day.bOpenIndex(sId.c_str()) : day.bOpen(sId.c_str()))) return;
        day.bDeleteBefore(iDay);
    }
    for (bool bWeek : {true, false}) {
        WMHisFile wm(false);
        if (bIndex ? wm.bOpenIndex(sId.c_str(), bWeek) : wm.bOpen(sId.c_str(), bWeek)) wm.bRebuild(iDay);
    }
    if (!bMinute) return;
    MinHisFile min5(false);
    // Minute records are keyed in minutes, so the day is scaled to its first minute: day 19000
    // becomes 27360000.
    if (bIndex ? min5.bOpenIndex(sId.c_str(), true) : min5.bOpen(sId.c_str(), true))
        min5.bDeleteBefore(iDay * 1440);
}

// ---- futures ------------------------------------------------------------------

bool C_CheckFutureHistoryFile::bBuildKeepList() {
    if (!rHisCheckMarket().pKernels()) return false;
    bFillKeys("台指", m_vTfe);
    bFillKeys("摩根", m_vTwi);
    bFillKeys("國際金融", m_vIntl);
    for (const auto* pv : {&m_vIntl, &m_vTfe, &m_vTwi})
        for (const T_StockInfoKeys& k : *pv)
            for (const char* p : kFuturePeriods) vAddContract(k, p);
    // The order counts: all six codes get FOQ paths, but only the first five get TLD paths, so
    // 7003A has to stay last. A code that does not resolve is skipped.
    static const char* const kSeries[] = {"7000A", "7001A", "7002A", "7010A", "7009A", "7003A"};
    for (size_t i = 0; i < 6; ++i) {
        T_StockInfoKeys k;
        if (!rHisCheckMarket().bKeyOfCode(kSeries[i], k)) continue;
        for (const char* p : kSeriesPeriods) vAddSeries(k, "FOQ", p);
        if (i < 5)
            for (const char* p : kSeriesPeriods) vAddSeries(k, "TLD", p);
    }
    return true;
}

void C_CheckFutureHistoryFile::vAddContract(const T_StockInfoKeys& tKey, const char* pszPeriod) {
    const T_HisKeyParts k = tHisKeyParts(&tKey);
    // The minute periods hold the contract's buy/sell minutes too, in BS\ of
    // the period's folder: what the minute chart shows, made again only by
    // a download.
    const bool bMinute = std::strcmp(pszPeriod, "DAY") != 0;
    for (const char* pszBook : {"", "BS\\"}) {
        if (*pszBook && !bMinute) continue;
        if (*pszBook) m_setFolders.insert(sHisUpper(sHisFormat("HIS\\%s\\FUTURE\\%s", pszPeriod, pszBook)));
        m_setFolders.insert(sHisUpper(sHisFormat("HIS\\%s\\FUTURE\\%s%02X\\", pszPeriod, pszBook, k.b3)));
        // The contract folder and file in both forms the history kinds read.
        for (const char* pszForm : {"HIS\\%s\\FUTURE\\%s%02X\\%04X\\", "HIS\\%s\\FUTURE\\%s%02X\\%02X\\"}) {
            // With DAY, b3 = 5, w1 = 0x12 and b0 = 3 the two forms give HIS\DAY\FUTURE\05\0012\03
            // and HIS\DAY\FUTURE\05\12\03. For MIN5 the same pair follows again below
            // HIS\MIN5\FUTURE\BS\.
            const std::string sFolder = sHisUpper(sHisFormat(pszForm, pszPeriod, pszBook, k.b3, k.w1));
            m_setFolders.insert(sFolder);
            const std::string sFile = sFolder + sHisFormat("%02X", k.b0);
            // Stored twice for two readers: m_setFiles serves the walk of this check, while the
            // keep-set is emptied when bMoveKeepSet hands it on.
            m_setFiles.insert(sFile);
            vKeep(sFile);
        }
    }
}

void C_CheckFutureHistoryFile::vAddSeries(const T_StockInfoKeys& tKey, const char* pszSeries, const char* pszPeriod) {
    const T_HisKeyParts k = tHisKeyParts(&tKey);
    m_setFolders.insert(sHisUpper(sHisFormat("HIS\\%s\\%s\\FUTURE\\%02X\\", pszSeries, pszPeriod, k.b3)));
    for (const char* pszForm : {"HIS\\%s\\%s\\FUTURE\\%02X\\%04X\\", "HIS\\%s\\%s\\FUTURE\\%02X\\%02X\\"}) {
        const std::string sFolder = sHisUpper(sHisFormat(pszForm, pszSeries, pszPeriod, k.b3, k.w1));
        m_setFolders.insert(sFolder);
        // Unlike contract files these carry the series as extension, as in
        // HIS\FOQ\DAY\FUTURE\05\0012\03.FOQ.
        const std::string sFile = sFolder + sHisFormat("%02X.%s", k.b0, pszSeries);
        m_setFiles.insert(sFile);
        vKeep(sFile);
    }
}

bool C_CheckFutureHistoryFile::bCheck() {
    // Without a kernel manager there is no list to compare with, so the check ends before it
    // touches a folder.
    if (!bBuildKeepList()) return true;
    // Lists filled from kernels that are not loaded yet would make every
    // futures folder look obsolete: then nothing is deleted here.
    if (m_vTfe.empty() || m_vTwi.empty() || m_vIntl.empty()) {
        iBugOut(0, "[刪除無用歷史資料][期貨]商品清單不完整[台指=%d][摩根=%d][國際金融=%d]，不刪除期貨資料",
                int(m_vTfe.size()), int(m_vTwi.size()), int(m_vIntl.size()));
        return true;
    }
    for (const char* psz : {"HIS\\DAY\\FUTURE\\", "HIS\\MIN5\\FUTURE\\", "HIS\\MIN1\\FUTURE\\",
                            "HIS\\FOQ\\DAY\\FUTURE\\", "HIS\\FOQ\\WEEK\\FUTURE\\", "HIS\\FOQ\\MONTH\\FUTURE\\",
                            "HIS\\TLD\\DAY\\FUTURE\\", "HIS\\TLD\\WEEK\\FUTURE\\", "HIS\\TLD\\MONTH\\FUTURE\\"})
        bCheckFolder(psz);
    return true;
}

bool C_CheckFutureHistoryFile::bCheckFolder(const std::string& sFolder) {
    for (const T_HisEntry& e : vListHisFolder(sFolder)) {
        if (e.bFolder) {
            // The upper-cased path is for the look-up and the log only; the walk and the deletion
            // use the name as listed on disk.
            const std::string sSub = sHisUpper(sFolder + e.sName + "\\");
            if (m_setFolders.count(sSub)) {
                bCheckFolder(sFolder + e.sName + "\\");
                continue;
            }
            iBugOut(0, "[刪除無用歷史資料][期貨][刪除]目錄[%s]", sSub.c_str());
            // An unknown folder goes with its whole content and without the date rule, so a path
            // missing from m_setFolders costs everything below it. A folder must therefore be
            // registered at every level down to its files.
            if (!bDeleteHisTree(sFolder + e.sName + "\\"))
                iBugOut(0, "[刪除無用歷史資料][期貨][刪除]目錄[%s]失敗", sSub.c_str());
            continue;
        }
        rHisCheckMarket().vStatus(e.sName);
        const std::string sPath = sFolder + e.sName;
        if (m_setFiles.count(sHisUpper(sPath))) continue;
        bDateRule(sPath, "[刪除無用歷史資料][期貨][刪除][%s], lastDay[%s]", "[刪除無用歷史資料][期貨][刪除][%s]失敗",
                  true);
    }
    return true;
}

// ---- options ------------------------------------------------------------------

bool C_CheckOptionHistoryFile::bBuildKeepList() {
    const N_ApKernel::C_ApKernel* p = rHisCheckMarket().pKernels();
    if (!p) return false;
    if (p->pFindKernel("選擇權")) {
        std::vector<T_StockInfoKeys> v;
        p->pGetAllKeysOf("選擇權", v, "", "");
        // Keys are appended to m_vKeys, not put in their place. A repeated call lists them again,
        // and the path sets absorb the duplicates.
        m_vKeys.insert(m_vKeys.end(), v.begin(), v.end());
    }
    for (const T_StockInfoKeys& k : m_vKeys)
        for (const char* psz : kFuturePeriods) vAddContract(k, psz);
    return true;
}

void C_CheckOptionHistoryFile::vAddContract(const T_StockInfoKeys& tKey, const char* pszPeriod) {
    const T_HisKeyParts k = tHisKeyParts(&tKey);
    const int32_t iStrike = iStrikeOf(tKey);
    const char c = static_cast<char>(tKey.abyKey[8]);
    for (const char* pszForm : {"HIS\\%s\\OPTION\\%02X\\%04X\\%02X\\%d%c", "HIS\\%s\\OPTION\\%02X\\%02X\\%02X\\%d%c"}) {
        // The strike is written in decimal and followed directly by the character from byte 8 of
        // the key. With b3 = 5, w1 = 0x12, b0 = 3, a strike of 18000 and 'C', the first form for
        // DAY is HIS\DAY\OPTION\05\0012\03\18000C.
        const std::string s = sHisUpper(sHisFormat(pszForm, pszPeriod, k.b3, k.w1, k.b0, iStrike, c));
        m_setFiles.insert(s);
        vKeep(s);
    }
}

bool C_CheckOptionHistoryFile::bCheckFolder(const std::string& sFolder) {
    for (const T_HisEntry& e : vListHisFolder(sFolder)) {
        if (e.bFolder) {
            // Subfolders are entered whether or not a contract needs them and are never removed;
            // only files are judged here.
            bCheckFolder(sFolder + e.sName + "\\");
            continue;
        }
        rHisCheckMarket().vStatus(e.sName);
        const std::string sPath = sFolder + e.sName;
        if (m_setFiles.count(sHisUpper(sPath))) continue;
        bDateRule(sPath, "[刪除無用歷史資料][選擇權][刪除][%s], lastDay[%s]", "[刪除無用歷史資料][選擇權][刪除][%s]失敗");
    }
    return true;
}

// ---- warrants -----------------------------------------------------------------

bool C_CheckSubsHistoryFile::bBuildKeepList() {
    if (!rHisCheckMarket().pKernels()) return false;
    m_setIds.clear();
    bFillKeys("權證", m_vKeys);
    iBugOut(0, "[刪除無用歷史資料][權證]開始建立要保留清單");
    for (const T_StockInfoKeys& k : m_vKeys) {
        std::string sCode;
        if (!rHisCheckMarket().bCodeOfKey(k, sCode)) continue;
        for (const char* p : {"DAY", "WEEK", "MONTH", "MIN5"}) vAddId(sCode, p);
    }
    iBugOut(0, "[刪除無用歷史資料][權證]建立要保留清單完成");
    return true;
}

void C_CheckSubsHistoryFile::vAddId(const std::string& sCode, const char* pszPeriod) {
    // The first two characters name the folders, so a shorter code has no path. "030001" gives
    // HIS\DAY\0\3\030001 and HIS\DD4\DAY\0\3\030001.DD4.
    if (sCode.size() < 2 || !bHisSafeName(sCode)) return;
    m_setFolders.insert(sHisUpper(sHisFormat("HIS\\%s\\%c\\%c\\", pszPeriod, sCode[0], sCode[1])));
    vKeep(sHisFormat("HIS\\%s\\%c\\%c\\%s", pszPeriod, sCode[0], sCode[1], sCode.c_str()));
    vKeep(sHisFormat("HIS\\DD4\\%s\\%c\\%c\\%s.DD4", pszPeriod, sCode[0], sCode[1], sCode.c_str()));
    m_setIds.insert(sCode);
}

bool C_CheckSubsHistoryFile::bCheck() {
    bBuildKeepList();
    for (const std::string& s : m_setFolders) bCheckFolder(s);
    bCheckDocFolder("Subs\\");
    return true;
}

bool C_CheckSubsHistoryFile::bCheckFolder(const std::string& sFolder) {
    for (const T_HisEntry& e : vListHisFolder(sFolder)) {
        if (e.bFolder) {
            bCheckFolder(sFolder + e.sName + "\\");
            continue;
        }
        rHisCheckMarket().vStatus(e.sName);
        const std::string& sId = e.sName;
        const std::string sPath = sFolder + e.sName;
        if (m_setIds.count(sId)) {
            const int32_t iDay = iEffectiveDay(sId);
            // A kept warrant without a known effective day keeps its full history, as there is no
            // date to cut at.
            if (iDay <= 0) continue;
            iBugOut(0, "[刪除無用歷史資料] 砍權證歷史資料[%s], Effective Date[%s]", sId.c_str(),
                    sLocalDayText(iDay).c_str());
            vCutHistoryBefore(sId, false, iDay, true);
            continue;
        }
        // Without the name table an unlisted id cannot be told from an unknown one, so the file
        // stays.
        if (!bNameTable()) continue;
        const int32_t iKind = iKindOf(sId);
        // Folders are shared by the first two characters of a code, so files of other kinds can
        // lie beside the warrants. A code the name table knows is kept whatever its kind.
        if (iKind >= 0) {
            iBugOut(0, "[刪除無用歷史資料][權證][保留][%sid][%s]", iKind == 2 ? "其它" : pszMarketWord(iKind),
                    sId.c_str());
            continue;
        }
        iBugOut(0, "[刪除無用歷史資料][權證][不存在id][%s]", sId.c_str());
        // Four-character names stay even when the code is unknown; longer or shorter ones go on to
        // the date rule.
        if (sId.size() == 4) {
            iBugOut(0, "[刪除無用歷史資料][權證][保留][%s]", sPath.c_str());
            continue;
        }
        bDateRule(sPath, "[刪除無用歷史資料][權證][刪除][%s], Last Modified Day[%s]",
                  "刪除無用歷史資料][權證][刪除失敗][%s]");
    }
    return true;
}

bool C_CheckSubsHistoryFile::bCheckDocFolder(const std::string& sFolder) {
    for (const T_HisEntry& e : vListHisFolder(sFolder)) {
        if (e.bFolder) {
            bCheckDocFolder(sFolder + e.sName + "\\");
            continue;
        }
        const std::string sPath = sFolder + e.sName;
        if (e.sName.find(".DOC") == std::string::npos) {
            // A name without ".DOC" is deleted at once, with no look at its date or at the code it
            // starts with.
            vDeleteNow(sPath, "砍檔：[%s]", "砍檔案失敗：[%s]", e.sName);
            continue;
        }
        const std::string sCode = e.sName.substr(0, e.sName.find('.'));
        T_StockInfoKeys k;
        // The text before the first dot is the code: "030001.DOC" is looked up as 030001 and
        // deleted if that does not resolve. Codes of four characters are kept either way.
        if (!rHisCheckMarket().bKeyOfCode(sCode, k) && sCode.size() != 4)
            vDeleteNow(sPath, "砍檔：[%s]", "砍檔案失敗：[%s]", sPath);
    }
    return true;
}

// ---- technical analysis -------------------------------------------------------

bool C_CheckDMHistoryFile::bBuildKeepList() {
    if (!rHisCheckMarket().pKernels()) return false;
    for (const char* pszMarket : {"上市", "上櫃", "興櫃"}) {
        // bFillKeys empties m_vKeys on each round, so it holds one market at a time; the sets
        // filled by vAddId gather all three.
        bFillKeys(pszMarket, m_vKeys);
        const bool bMin5 = std::strcmp(pszMarket, "興櫃") != 0;
        for (const T_StockInfoKeys& k : m_vKeys) {
            std::string sCode;
            if (!rHisCheckMarket().bCodeOfKey(k, sCode)) continue;
            iBugOut(0, "[刪除無用歷史資料][技術分析][保留][%s][%s]", pszMarket, sCode.c_str());
            std::string sName;
            bool bIndex = true;
            std::string sId = sCode;
            // Three cases set the id. A code with a kind index name is filed as an index under
            // that name, a code starting with "M_" as an index under itself, and the rest as plain
            // stocks under their code.
            if (bGetKindIndexName(sCode, sName) && !sName.empty())
                sId = sName;
            else if (sCode.compare(0, 2, "M_") != 0)
                bIndex = false;
            for (const char* p : {"DAY", "WEEK", "MONTH"}) vAddId(sId, bIndex, p);
            if (bMin5) vAddId(sId, bIndex, "MIN5");
        }
    }
    return true;
}

void C_CheckDMHistoryFile::vAddId(const std::string& sId, bool bIndex, const char* pszPeriod) {
    if (!bHisSafeName(sId)) return;
    if (bIndex) {
        m_setFolders.insert(sHisUpper(sHisFormat("HIS\\%s\\Index\\", pszPeriod)));
        vKeep(sHisFormat("HIS\\%s\\Index\\%s", pszPeriod, sId.c_str()));
        vKeep(sHisFormat("HIS\\DD4\\%s\\Index\\%s.DD4", pszPeriod, sId.c_str()));
        // These two indexes have a further IBS file in each period, which would otherwise be
        // absent from the keep-set.
        if (sId == "M_010300" || sId == "M_020300")
            vKeep(sHisFormat("HIS\\IBS\\%s\\Index\\%s.IBS", pszPeriod, sId.c_str()));
        m_setIndexIds.insert(sHisUpper(sId));
    } else {
        if (sId.size() < 2) return;
        vKeep(sHisFormat("HIS\\%s\\%c\\%c\\%s", pszPeriod, sId[0], sId[1], sId.c_str()));
        vKeep(sHisFormat("HIS\\DD4\\%s\\%c\\%c\\%s.DD4", pszPeriod, sId[0], sId[1], sId.c_str()));
    }
    // Index and stock ids share this set; m_setIndexIds tells them apart later, when
    // vCutHistoryBefore has to choose between the index and the stock files.
    m_setIds.insert(sHisUpper(sId));
}

bool C_CheckDMHistoryFile::bCheck() {
    bBuildKeepList();
    for (const std::string& s : m_setFolders) bCheckFolder(s);
    return true;
}

bool C_CheckDMHistoryFile::bCheckFolder(const std::string& sFolder) {
    for (const T_HisEntry& e : vListHisFolder(sFolder)) {
        if (e.bFolder) {
            bCheckFolder(sFolder + e.sName + "\\");
            continue;
        }
        rHisCheckMarket().vStatus(e.sName);
        const std::string sId = sHisUpper(e.sName);
        if (!m_setIds.count(sId)) continue;  // left to the final sweep
        T_StockInfoKeys k;
        if (!rHisCheckMarket().bKeyOfCode(e.sName, k)) continue;
        const int32_t iKind = iKindOf(e.sName);
        // Only listed, over-the-counter and emerging stocks are cut; other kinds and unknown codes
        // keep their records.
        if (iKind != 0 && iKind != 1 && iKind != 112) continue;
        const int32_t iDay = iEffectiveDay(e.sName);
        if (iDay <= 0) continue;
        iBugOut(0, "[刪除無用歷史資料][技術分析][ID=%s][生效日=%s]", e.sName.c_str(), sLocalDayText(iDay).c_str());
        // Kind 112 passes false for the minute file, in line with the keep list, which registers
        // no MIN5 path for that market.
        vCutHistoryBefore(e.sName, m_setIndexIds.count(sId) != 0, iDay, iKind != 112);
    }
    return true;
}

}  // namespace KIV
