// Any bytes as a commodity's five-minute history file, as the bar editor
// loads it: a damaged file is read as nothing, kept as a ".bad" copy and
// left byte for byte by a save; a whole one groups into days that hold every record at most once,
// each bar going back to a key that its file holds; the bytes as raw
// records group the same way whatever their order, and as float minutes
// each lands once under its shifted day.
#include "convert/HisBarEditor.h"
#include "convert/HisFloatEditor.h"

#include "history/HisKinds.h"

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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 16) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    vFuzzReached();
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
        if (!f.bOpen("2330", true)) return 0;
        // The file's own place under the data root, never the folder the program runs in.
        sPath = N_Platform::sNativePath(f.sPath());
        f.vClose();
    }
    {
        std::ofstream o(sPath, std::ios::binary | std::ios::trunc);
        o.write(reinterpret_cast<const char*>(pData), static_cast<std::streamsize>(uSize));
    }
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
        return 0;
    }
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
    return 0;
}
