/*
 * Gathers several days of futures records in maps keyed by history path, then writes each history
 * file in one go. The bLoad functions unpack a day's file and run the shared readers, whose sinks
 * append to the maps. Alias files do not pass through the maps but are written during collection.
 * The maps grow until bWriteCollectedFutureFiles writes and clears them, so it has to be called
 * after the last day is loaded.
 */
#include "download/FutureCollect.h"

#include "download/TeleHistory.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/Packages.h"
#include "platform/WinPath.h"

#include <stdexcept>

namespace {

// A write that did not complete ends the writer as an exception would.
struct T_FutureWriteFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The first call for a path creates its entry. Equal keys from different days all stay in v; the
// stable sort in bFutMergeWrite later keeps the one appended last, so days collected later win.
template <class Record>
void vCollectInto(std::map<std::string, T_FutureCollected<Record>>& m, const std::string& sPath, const T_FutureKey& k,
                  const Record* p, int n) {
    T_FutureCollected<Record>& c = m[sPath];
    c.tKey = k;
    c.v.insert(c.v.end(), p, p + n);
}

std::string sCollectPairName(int32_t lDay, const char* pszExt) { return sTeleDayText(lDay) + "." + pszExt; }

// The packed file unpacked into the working folder when present (a failure
// is not reported: the unpacked file decides).
bool bCollectUnpack(int32_t lDay, const char* pszPacked, const char* pszUnpacked, std::string& sName) {
    const std::string sPacked = sCollectPairName(lDay, pszPacked);
    if (N_Platform::bPathExists(sPacked)) bUnzipHere(sPacked);
    sName = sCollectPairName(lDay, pszUnpacked);
    return N_Platform::bPathExists(sName);
}

// The alias file of a near/far contract written at once, migrated from its
// old path when new.
void vCollectAliasDay(const T_FutureKey& k, const KIV::DayRecord46& d, uint8_t byNearFar) {
    T_FutureKey a = k;
    a.byMonth = byFutureAliasMonth(byNearFar);
    bool bMigrated = false;
    const std::string sOld = k.wCode <= 255 ? sFutureHisPath(FUTURE_DAY, a, true) : "";
    // The alias lies in the contract's own folder, which the caller has already made, since the
    // folder depends on market and code only.
    bWriteFutureDayRecords(sFutureHisPath(FUTURE_DAY, a, false), sOld, &d, 1, bMigrated);
}

// Must run while p still holds the records of kind e, that is before the fold for one-minute data
// and after it for five-minute data.
void vCollectAliasMin(E_FutureData e, const T_FutureKey& k, const KIV::MinRecord32* p, int n, uint8_t byNearFar) {
    T_FutureKey a = k;
    a.byMonth = byFutureAliasMonth(byNearFar);
    bool bMigrated = false;
    const std::string sOld = k.wCode <= 255 ? sFutureHisPath(e, a, true) : "";
    bWriteFutureMinFile(sFutureHisPath(e, a, false), sOld, e == FUTURE_MIN1, p, n, bMigrated);
}

}  // namespace

bool bCollectFutureDayFile(const std::string& sName, int32_t lDay, T_FutureDayMap& mapDay) {
    return bReadFutureDayFile(sName, lDay, [&](const T_FutureKey& k, const KIV::DayRecord46& d, uint8_t byNearFar) {
        // Folders are made now because the later write only opens files. A contract whose folder
        // cannot be made is left out, and the file still counts as collected.
        if (!bMakeDirectoryTree(sFutureHisFolder(FUTURE_DAY, k, false))) return;
        vCollectInto(mapDay, sFutureHisPath(FUTURE_DAY, k, false), k, &d, 1);
        if (byNearFar) vCollectAliasDay(k, d, byNearFar);
    });
}

bool bCollectFutureMinRecords(const T_FutureKey& k, KIV::MinRecord32* p, int n, uint8_t byFlag, T_FutureMinMap& map1,
                              T_FutureMinMap& map5) {
    const uint8_t byNearFar = byFutureNearFar(byFlag);
    if (bMakeDirectoryTree(sFutureHisFolder(FUTURE_MIN1, k, false))) {
        // The map takes its own copy, which the fold below does not touch.
        vCollectInto(map1, sFutureHisPath(FUTURE_MIN1, k, false), k, p, n);
        if (byNearFar) vCollectAliasMin(FUTURE_MIN1, k, p, n, byNearFar);
    }
    // Folded even when the one-minute folder failed, and before the records join those of other
    // days, so a group does not mix records from two calls. Seven records give two groups, of five
    // and two.
    const int iGroups = iFoldFiveMinutes(p, n);
    if (bMakeDirectoryTree(sFutureHisFolder(FUTURE_MIN5, k, false))) {
        vCollectInto(map5, sFutureHisPath(FUTURE_MIN5, k, false), k, p, iGroups);
        if (byNearFar) vCollectAliasMin(FUTURE_MIN5, k, p, iGroups, byNearFar);
    }
    return true;
}

bool bCollectFutureMinFile(const std::string& sName, int32_t, T_FutureMinMap& map1, T_FutureMinMap& map5) {
    // The reader passes the raw near/far byte; bCollectFutureMinRecords reduces it.
    return bReadFutureMinFile(sName, false, [&](const T_FutureKey& k, KIV::MinRecord32* p, int n, uint8_t byNearFar) {
        return bCollectFutureMinRecords(k, p, n, byNearFar, map1, map5);
    });
}

bool bLoadFutureDayFile(int32_t lDay, const char* pszPacked, const char* pszUnpacked, T_FutureDayMap& mapDay) {
    std::string sName;
    return bCollectUnpack(lDay, pszPacked, pszUnpacked, sName) && bCollectFutureDayFile(sName, lDay, mapDay);
}

bool bLoadFutureMinFile(int32_t lDay, const char* pszPacked, const char* pszUnpacked, T_FutureMinMap& map1,
                        T_FutureMinMap& map5) {
    std::string sName;
    // The minute reader takes its price factors from the day's status file, found by
    // sFutureDayFileOf, so that file has to be unpacked in the working folder beforehand.
    return bCollectUnpack(lDay, pszPacked, pszUnpacked, sName) && bCollectFutureMinFile(sName, lDay, map1, map5);
}

bool bWriteCollectedFutureFiles(T_FutureDayMap& mapDay, T_FutureMinMap& map1, T_FutureMinMap& map5) {
    // Path and stage are kept outside the try block so the trace can tell which write was under
    // way. The stage numbers serve the trace only.
    std::string sPath;
    int iStage = 7602;
    try {
        for (const auto& [s, c] : mapDay) {
            if (c.v.empty()) continue;
            iStage = 7610;
            sPath = s;
            bool bMigrated = false;
            // The contract key is kept beside the records because the old path cannot be read off
            // the new one used as map key.
            const std::string sOld = c.tKey.wCode <= 255 ? sFutureHisPath(FUTURE_DAY, c.tKey, true) : "";
            if (!bWriteFutureDayRecords(s, sOld, c.v.data(), static_cast<int>(c.v.size()), bMigrated))
                throw T_FutureWriteFailed(s);
        }
        // A map is emptied only after all its files are written. After a failure the failing map
        // keeps everything, including what was already stored; writing it again replaces equal
        // keys.
        mapDay.clear();
        for (const E_FutureData e : {FUTURE_MIN1, FUTURE_MIN5}) {
            iStage = e == FUTURE_MIN1 ? 7627 : 7645;
            T_FutureMinMap& m = e == FUTURE_MIN1 ? map1 : map5;
            for (const auto& [s, c] : m) {
                if (c.v.empty()) continue;
                sPath = s;
                bool bMigrated = false;
                const std::string sOld = c.tKey.wCode <= 255 ? sFutureHisPath(e, c.tKey, true) : "";
                if (!bWriteFutureMinFile(s, sOld, e == FUTURE_MIN1, c.v.data(), static_cast<int>(c.v.size()), bMigrated))
                    throw T_FutureWriteFailed(s);
            }
            m.clear();
        }
        return true;
    } catch (...) {
        iBugOut(0, "[台指期貨][多日轉檔]寫入檔案錯誤!!, FilePath[%s], LINE[%d], File[%s]", sPath.c_str(), iStage,
                "Function/TRANSDM");
        return false;
    }
}
