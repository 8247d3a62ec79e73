// Any bytes as a commodity's five-minute history file, as the bar editor
// loads it: a damaged file is read as nothing, kept as a ".bad" copy and
// left byte for byte by a save; a whole one groups into days that hold every record at most once,
// each bar going back to a key that its file holds; the bytes as raw
// records group the same way whatever their order, and as float minutes
// each lands once under its shifted day. The same bytes as the day file
// and the week and month files, edited as a user edits them: the rows
// paged through with keys the bytes give, a cell of each row keyed in and
// every cell shown, the changes saved; a damaged file is never written, a
// saved one reads back whole with its rows. The minute days are paged and
// edited the same way.
#include "convert/HisBarEditor.h"
#include "convert/HisFloatEditor.h"

#include "history/HisKinds.h"

#include "foundation/KeyCode.h"

#include "FuzzFolders.h"
#include "FuzzKindIndex.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <vector>

namespace {
std::string sFuzzReadAll(const std::string& sPath) {
    std::ifstream f(sPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void vPutAt(const std::string& sPath, const uint8_t* p, size_t n) {
    std::ofstream o(sPath, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(p), static_cast<std::streamsize>(n));
}

// The keys of the pagers: the bytes picked among the moving keys.
int iPagerKey(uint8_t b) {
    static const int k[] = {KEY_UP, KEY_DOWN, KEY_PGUP, KEY_PGDN, KEY_LEFT, KEY_RIGHT, KEY_HOME, KEY_END};
    return k[b % 8];
}

// A day or week/month file at sPath (a native path) holding the bytes,
// through the editor's load, page, edit and save.
template <class Load, class Save>
void vEditRows(const std::string& sPath, const uint8_t* pData, size_t uSize, Load fnLoad, Save fnSave) {
    vPutAt(sPath, pData, uSize);
    const std::string sBefore = sFuzzReadAll(sPath);
    std::vector<T_HisEditRow> v;
    if (!fnLoad(v)) {
        T_HisEditRow r;
        r.m_sDay = 20000;
        r.m_bModified = 1;
        const auto t = fnSave(std::vector<T_HisEditRow>{r});
        if (t.iWritten != 0 || sFuzzReadAll(sPath) != sBefore) std::abort();
        return;
    }
    N_HisEdit::C_RowPager pager(static_cast<int>(v.size()), 20);
    for (size_t i = 0; i < uSize && i < 64; ++i) {
        pager.bKey(iPagerKey(pData[i]), (pData[i] & 8) != 0);
        const int iRow = pager.iRowAtCursor();
        if (iRow < 0 || iRow >= static_cast<int>(v.size()) || pager.iLines() > 20) std::abort();
    }
    for (size_t i = 0; i < v.size(); ++i) {
        T_HisEditRow& r = v[i];
        for (int64_t ll : {r.m_llClose, r.m_llOpen, r.m_llHigh, r.m_llLow})
            if (N_HisEdit::sFormatScaled64(ll, 2).size() > 24) std::abort();
        if (N_HisEdit::sFormatVolume(r.m_llVolume).size() > 32) std::abort();
        int64_t ll = 0;
        if (N_HisEdit::bReadEntry(N_HisEdit::sFormatScaled64(r.m_llClose, 2), 2, N_HisEdit::E_EntryKind::SignedPrice, ll))
            N_HisEdit::vStoreCell(r, static_cast<int>(i % 5) + 1, ll);
        r.m_bModified = 1;
    }
    const auto t = fnSave(v);
    if (static_cast<size_t>(t.iWritten + t.iDropped) > v.size()) std::abort();
    std::vector<T_HisEditRow> w;
    if (t.iWritten > 0 && (!fnLoad(w) || w.size() != v.size())) std::abort();
}
}  // namespace

namespace {
void vMinuteFile(const uint8_t* pData, size_t uSize);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 16) return 0;
    sFuzzRoot();
    vFuzzLoadKindIndexOnce();
    vClearFuzzFiles();
    vFuzzReached();
    vMinuteFile(pData, uSize);
    {
        KIV::DayHisFile f(false);
        if (f.bOpen("2330")) {
            const std::string sPath = N_Platform::sNativePath(f.sPath());
            f.vClose();
            vEditRows(
                sPath, pData, uSize, [](std::vector<T_HisEditRow>& v) { return N_HisEdit::bLoadDayRows("2330", v); },
                [](const std::vector<T_HisEditRow>& v) { return N_HisEdit::tSaveDayRows("2330", v, false); });
        }
    }
    for (bool bWeek : {true, false}) {
        KIV::WMHisFile f(false);
        if (!f.bOpen("2330", bWeek)) continue;
        const std::string sPath = N_Platform::sNativePath(f.sPath());
        f.vClose();
        vEditRows(
            sPath, pData, uSize,
            [bWeek](std::vector<T_HisEditRow>& v) { return N_HisEdit::bLoadWeekMonthRows("2330", bWeek, v); },
            [bWeek](const std::vector<T_HisEditRow>& v) { return N_HisEdit::tSaveWeekMonthRows("2330", bWeek, v); });
    }
    return 0;
}

namespace {
void vMinuteFile(const uint8_t* pData, size_t uSize) {
    std::vector<KIV::MinRecord32> vRaw(uSize / sizeof(KIV::MinRecord32));
    if (!vRaw.empty()) std::memcpy(vRaw.data(), pData, vRaw.size() * sizeof(KIV::MinRecord32));
    std::vector<N_HisEdit::T_MinuteDayBlock> vDays;
    N_HisEdit::iBuildMinuteDays(static_cast<uint32_t>(vRaw.size()), vRaw.data(), vDays);
    size_t uBars = 0;
    for (const auto& b : vDays) {
        if (b.m_vBars.size() > N_HisEdit::kMinuteBarsPerDay) std::abort();
        uBars += b.m_vBars.size();
    }
    if (uBars > vRaw.size()) std::abort();
    // The same bytes as the float minutes of the international editor.
    std::vector<N_HisFloatEdit::T_FloatMinute> vFloat(vRaw.size());
    if (!vFloat.empty()) std::memcpy(vFloat.data(), pData, vFloat.size() * sizeof(N_HisFloatEdit::T_FloatMinute));
    std::map<int, std::vector<size_t>> mDays;
    N_HisFloatEdit::iGroupMinutesByDay(vFloat, mDays);
    size_t uGrouped = 0;
    for (const auto& [iDay, v] : mDays) {
        for (size_t u : v)
            if (u >= vFloat.size() || N_HisFloatEdit::iShiftedDay(vFloat[u].m_Key) != iDay) std::abort();
        uGrouped += v.size();
    }
    if (uGrouped != vFloat.size()) std::abort();

    // The same bytes as the file itself.
    std::string sPath;
    {
        KIV::MinHisFile f(false);
        if (!f.bOpen("2330", true)) return;
        // The file's own place under the data root, never the folder the program runs in.
        sPath = N_Platform::sNativePath(f.sPath());
        f.vClose();
    }
    vPutAt(sPath, pData, uSize);
    const std::string sBefore = sFuzzReadAll(sPath);
    const auto fnOpen = N_HisEdit::fnStockMinuteFile("2330", true);
    vDays.clear();
    const bool bLoaded = N_HisEdit::bLoadMinuteDays(fnOpen, "2330 minute", vDays);
    if (!bLoaded) {
        // Nothing to save; a save of a made-up change must not touch the file.
        N_HisEdit::T_MinuteDayBlock b;
        b.m_iDay = 20000;
        b.m_bModified = 1;
        b.m_vBars.resize(1);
        b.m_vBars[0].m_iTime = 600;
        const auto t = N_HisEdit::tSaveMinutes(fnOpen, "2330 minute", {b});
        if (t.iWritten != 0 || sFuzzReadAll(sPath) != sBefore) std::abort();
        // A damaged file's bytes are kept beside it, byte for byte: at least
        // one of this layout whose count disagrees with its length.
        uint32_t aHead[3] = {0, 0, 0};
        if (uSize >= 12) std::memcpy(aHead, pData, 12);
        const bool bDamaged = aHead[0] == 8 && aHead[1] != 0 &&
                              uint64_t(uSize - 12) != uint64_t(aHead[1]) * aHead[2];
        const bool bKept = std::filesystem::exists(sPath + ".bad");
        if ((bDamaged && !bKept) || (bKept && sFuzzReadAll(sPath + ".bad") != sBefore)) std::abort();
        return;
    }
    std::vector<size_t> vCounts;
    for (const auto& b : vDays) vCounts.push_back(b.m_vBars.size());
    N_HisEdit::C_MinutePager pager(vCounts, 20);
    for (size_t i = 0; i < uSize && i < 64 && !vDays.empty(); ++i) {
        pager.bKey(iPagerKey(pData[i]), (pData[i] & 8) != 0);
        if (pager.m_iBlock < 0 || pager.m_iBlock >= static_cast<int>(vDays.size())) std::abort();
        if (pager.uBarAtCursor() >= vDays[static_cast<size_t>(pager.m_iBlock)].m_vBars.size() && pager.iLines() > 0)
            std::abort();
    }
    for (size_t i = 0; i < vDays.size() && i < 8; ++i)
        if (!vDays[i].m_vBars.empty())
            N_HisEdit::bStoreMinuteCell(vDays[i], vDays[i].m_vBars[0], static_cast<int>(i % 5) + 1,
                                        vDays[i].m_vBars[0].m_iClose, false);
    for (auto& b : vDays) b.m_bModified = 1;
    const auto t = N_HisEdit::tSaveMinutes(fnOpen, "2330 minute", vDays);
    const std::string sAfter = sFuzzReadAll(sPath);
    // Every bar goes back to a record at most once.
    size_t uLoaded = 0;
    for (const auto& b : vDays) uLoaded += b.m_vBars.size();
    if (static_cast<size_t>(t.iWritten + t.iDropped) > uLoaded) std::abort();
    // A file of this layout keeps its length (an older, shorter layout is
    // widened by the history container when opened for writing).
    uint32_t aHead[2] = {0, 0};
    if (uSize >= 8) std::memcpy(aHead, pData, 8);
    if (aHead[0] == 8 && aHead[1] == sizeof(KIV::MinRecord32) && sAfter.size() != sBefore.size()) std::abort();
}
}  // namespace
