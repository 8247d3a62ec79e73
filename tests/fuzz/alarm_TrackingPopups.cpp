// Any bytes as one of the tracking systems' files (the first byte chooses:
// IWARDEN.TXT, 鐵衛's or 雪鴞's CHECKED.DAT, USERPOP2.DAT, POPUP2.DAT; with
// its high bit the list is read through the add-on's unscrambler): the
// tracking starts, takes ticks of every listed stock and stops; the own list
// counts whole records only, and a checked file kept holds whole records.
#include "alarm/TrackingPopups.h"

#include "FuzzSupport.h"
#include "display/LineScrambler.h"
#include "tickfile/TickFileFormat.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Stands in for both the market services and the pop-up screen, with fixed answers, so a run
// depends on the input bytes and not on a live market.
class C_FuzzTracking : public N_Alarm::I_TrackingServices, public N_Alarm::I_PopupDisplay {
public:
    bool bLocateCode(const char* psz, int32_t iLen, int16_t& iKind, int16_t& iRow) override {
        iKind = 1;
        // The copy of iLen characters gives atoi a terminated text. The remainder keeps rows below
        // 100: "1234" becomes row 34, and text that starts with no number becomes row 0.
        iRow = static_cast<int16_t>(std::atoi(std::string(psz, static_cast<size_t>(iLen)).c_str()) % 100);
        return true;
    }
    void vCommodityTexts(int32_t, int32_t iRow, std::string& sCode, std::string& sName) override {
        sCode = std::to_string(iRow);
        sName.assign(1, 'n');
    }
    N_Alarm::T_TrackCurValues tCurValues(int32_t, int32_t) override { return {}; }
    bool bIsNetClient() override { return false; }
    // A fixed day, so an input behaves the same whenever it is replayed.
    void vLocalDate(int32_t& y, int32_t& m, int32_t& d) override { y = 2024, m = 1, d = 15; }
    // No stored ticks, in step with bReadTick's refusal: the deals come from the entry's own
    // vOnTick calls.
    int32_t iTickCount(int32_t, int32_t) override { return 0; }
    bool bReadTick(int32_t, int32_t, int32_t, NTick::NKernel::T_ONETICK&) override { return false; }
    void vSetTickHook(bool) override {}
    bool bOnFirstScreen() override { return true; }
    int32_t iShowPopup(int32_t, const N_Alarm::T_PopupRecord&, const N_Alarm::T_TrackCurValues&, bool, bool) override {
        return 27;
    }
};

void vPutFile(const std::string& sWin, const std::string& s) {
    const std::string sPath = N_Platform::sNativePath(sWin);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(sPath).parent_path(), ec);
    std::ofstream(sPath, std::ios::binary | std::ios::trunc) << s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    // At least one byte is needed, since pData[0] picks the file and the rest is its content.
    if (uSize < 1 || uSize > 65536) return 0;
    sFuzzRoot();
    static C_FuzzTracking s_t;
    N_Alarm::vSetTrackingServices(&s_t, &s_t);
    const std::string s(reinterpret_cast<const char*>(pData) + 1, uSize - 1);
    const char* const kaszFiles[] = {"IWARDEN.TXT", "POPUPHIS\\CHECKED.DAT", "SYSTEM\\POPUPHIS\\POP2HIS\\CHECKED.DAT",
                                     "SYSTEM\\USERPOP2.DAT", "SYSTEM\\POPUP2.DAT"};
    // The low seven bits choose the file and the high bit the scrambling: 0x83 gives index 3,
    // SYSTEM\USERPOP2.DAT, with the unscrambler set.
    const unsigned uFile = (pData[0] & 0x7F) % 5;
    const bool bScrambled = (pData[0] & 0x80) != 0;
    N_Alarm::vSetLineUnscrambler(bScrambled ? &vUnscrambleLine : nullptr);
    const auto sListLine = [&](std::string sLine) {
        // Works on the by-value copy, so that the well-formed list lines match the reader chosen
        // above.
        if (bScrambled) vScrambleLine(sLine.data());
        return sLine;
    };
    std::error_code ec;
    // Clears what an earlier input in the same process left on disk; IWARDEN.TXT lies outside both
    // folders and is overwritten instead.
    std::filesystem::remove_all(N_Platform::sNativePath("POPUPHIS"), ec);
    std::filesystem::remove_all(N_Platform::sNativePath("SYSTEM"), ec);
    vPutFile("IWARDEN.TXT", sListLine("1,1\r\n") + sListLine("2,1,1,5,3,0\r\n"));
    // The explicit length keeps the zero bytes, at which a plain literal would be cut.
    vPutFile("SYSTEM\\USERPOP2.DAT", std::string("\x01\x00\x02\x00", 4));
    vPutFile("SYSTEM\\POPUP2.DAT", std::string("\x01\x01\x02\x00", 4));
    // Written last, so the fuzzed bytes replace one well-formed file while the others still give
    // tracking something to work on.
    vPutFile(kaszFiles[uFile], s);
    vFuzzReached();
    if (!N_Alarm::bStartTracking()) std::abort();
    // A trailing part record voids the whole list: 7 bytes must count as 0 stocks, not 1.
    if (uFile == 3 && s.size() % 4 != 0 && N_Alarm::iPop2StockCount() != 0) std::abort();
    for (int32_t i = 0; i < 100; ++i) {
        NTick::NKernel::T_ONETICK t{};
        t.wTime = static_cast<uint16_t>(33000 + i);
        t.lDeal = 1 + i % 9;
        t.lVolume = 5;
        // One tick for each row from 0 to 99, with times rising by one and deals cycling through 1
        // to 9.
        N_Alarm::vOnTick(static_cast<uint16_t>(i % 100), t, 1);
    }
    // Drains both sources; the second is asked only when the first has nothing to show.
    while (N_Alarm::bShowNextPopup() || N_Alarm::bShowNextPopup2()) {
    }
    N_Alarm::vStopTracking();
    for (const char* psz : {"POPUPHIS\\CHECKED.DAT", "SYSTEM\\POPUPHIS\\POP2HIS\\CHECKED.DAT"}) {
        const auto u = std::filesystem::file_size(N_Platform::sNativePath(psz), ec);
        // The path starting with S has a 6-byte head before its 26-byte records, so 58 bytes (6 +
        // 2 * 26) pass there and 52 in the other. A missing file sets ec and is skipped.
        const size_t uHead = psz[0] == 'S' ? 6 : 0;
        if (!ec && (u < uHead || (u - uHead) % 26 != 0)) std::abort();
    }
    // Resets the process-wide hooks after tracking has stopped, so the next input starts without
    // them.
    N_Alarm::vSetLineUnscrambler(nullptr);
    N_Alarm::vSetTrackingServices(nullptr, nullptr);
    return 0;
}
