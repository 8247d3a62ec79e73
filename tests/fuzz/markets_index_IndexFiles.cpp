// The index library's readers of history and server files, from arbitrary
// bytes; the first byte picks the reader:
//   0-3 the day, week, month or five-minute history file of one stock, read
//       by the derived-data manager's pass (C_HisDataManger::vRunOnce; its
//       day, week, month and minute loads); bit 4 of the first byte runs the
//       extended pass (which reads the minutes), bit 5 turns the ex-rights
//       adjustment off
//   4   SKINDIDX.XML, the index kernel's own kinds (C_IDXKernelEntity::
//       bLoadKindXml, then a lookup in them)
//   5   CVS_TI.DAT, the index kernel's trade date (vLoadTodayDateFile)
//   6   other-data records (42 bytes each; the next two bytes give their
//       length, the rest is the stock's day history file) through the chip
//       thread's valuation job (C_ChipAnalysisThread::vReadValuation in its
//       pass); the program's reader of those files is not built, so the
//       records come through the job's file interface
// No crash, no read past a file or a list.
#include "kernel/Kernel.h"
#include "markets/index/ChipAnalysisThread.h"
#include "markets/index/ChipSources.h"
#include "markets/index/HisDataManger.h"
#include "markets/index/IDXKernelEntity.h"
#include "shell/SystemConfig.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// An owner of the listed market without quotes or ticks.
class C_FuzzOwner : public N_ApKernel::C_Kernel {
public:
    C_FuzzOwner() : C_Kernel("上市", 0, "TW") {}
    bool bHasCommodity(const T_StockInfoKeys&) override { return false; }
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys&) override { return nullptr; }
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys&, const char*) override { return nullptr; }
    void vProcessPacket(const uint8_t*, int) override {}
    void vRoutine() override {}
};

void vHistory(uint8_t bySelect, const uint8_t* p, size_t n) {
    static const char* const kFolders[] = {"DAY", "WEEK", "MONTH", "MIN5"};
    vPutFuzzFile(std::string("HIS/") + kFolders[bySelect & 3] + "/2/3/2330", p, n);
    const T_SystemConfig tSaved = g_tConfig;
    g_tConfig.bPennaflex = (bySelect & 0x10) != 0;
    g_tConfig.bDivUse = (bySelect & 0x20) == 0;
    static C_FuzzOwner s_owner;
    N_ApKernel::C_HisDataManger m;
    m.vSetOwnerKernel(&s_owner);
    m.vSetBackFill([](const T_StockInfoKeys&, bool) {});
    m.vSetStockCodes({"2330"});
    vFuzzReached();
    m.vRunOnce();
    for (int k = N_ApKernel::C_HisDataManger::BAR_DAY; k <= N_ApKernel::C_HisDataManger::BAR_YEAR; ++k) {
        std::vector<N_ApKernel::T_PriceBar> v;
        m.bGetBars(static_cast<N_ApKernel::C_HisDataManger::E_BarKind>(k), "2330", v);
    }
    g_tConfig = tSaved;
}

void vIndexKindXml(const uint8_t* p, size_t n) {
    vPutFuzzFile("SKINDIDX.XML", p, n);
    N_ApKernel::N_Kernel::C_IDXKernelEntity e(nullptr);
    vFuzzReached();
    e.bLoadKindXml();
    std::string sType;
    N_ApKernel::N_Kernel::T_KindAttributes vKind;
    e.bFindOwnKind("0001", sType, vKind);
}

void vTradeDate(const uint8_t* p, size_t n) {
    vPutFuzzFile("CVS_TI.DAT", p, n);
    N_ApKernel::N_Kernel::C_IDXKernelEntity e(nullptr);
    vFuzzReached();
    e.vLoadTodayDateFile();
}

// The other-data records of every stock: those of the input.
class C_FuzzOtherFiles : public N_ApKernel::I_ChipOtherFiles {
public:
    explicit C_FuzzOtherFiles(std::vector<N_ApKernel::T_OtherRecord> v) : m_v(std::move(v)) {}
    bool bReadAll(const std::string&, std::vector<N_ApKernel::T_OtherRecord>& v) override {
        v = m_v;
        return !v.empty();
    }
    std::vector<N_ApKernel::T_OtherRecord> m_v;
};

void vValuation(const uint8_t* p, size_t n) {
    if (n < 2) return;
    const size_t uRecords = std::min<size_t>(static_cast<size_t>(p[0] | p[1] << 8), n - 2);
    std::vector<N_ApKernel::T_OtherRecord> v(uRecords / sizeof(N_ApKernel::T_OtherRecord));
    if (!v.empty()) std::memcpy(v.data(), p + 2, v.size() * sizeof(N_ApKernel::T_OtherRecord));
    vPutFuzzFile("HIS/DAY/2/3/2330", p + 2 + uRecords, n - 2 - uRecords);
    N_ApKernel::T_ChipSources t;
    t.fnOtherFiles = [v] { return std::make_unique<C_FuzzOtherFiles>(v); };
    const N_ApKernel::T_ChipSources tSaved = N_ApKernel::tGetChipSources();
    N_ApKernel::vSetChipSources(t);
    {
        N_ApKernel::C_ChipAnalysisThread chip;
        chip.vSetStockCodes({"2330"});
        vFuzzReached();
        chip.vRunOnce();
        chip.iGetPe("2330");
    }
    N_ApKernel::vSetChipSources(tSaved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 65536) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    const uint8_t* p = data + 1;
    const size_t n = size - 1;
    const int iReader = (data[0] & 0x0F) % 7;
    if (iReader < 4)
        vHistory(static_cast<uint8_t>((data[0] & 0xF0) | iReader), p, n);
    else if (iReader == 4)
        vIndexKindXml(p, n);
    else if (iReader == 5)
        vTradeDate(p, n);
    else
        vValuation(p, n);
    return 0;
}
