#include "kernel/DIRodeReader.h"

#include "foundation/BugOut.h"
#include "foundation/Singleton.h"
#include "kernel/DIRode.h"

#include <atomic>

namespace {

// The process-wide hub for the current values; the derived indicator
// records and push registration are not served by it yet, which shows once.
class C_HubReader : public I_DIRodeReader {
public:
    bool bGetCurInt32(int32_t b, const T_StockInfoKeys& k, std::map<int32_t, int32_t>& m) override {
        return pHub() && pHub()->bGetCurInt32(b, k, m);
    }
    bool bGetCurDouble(int32_t b, const T_StockInfoKeys& k, std::map<int32_t, double>& m) override {
        return pHub() && pHub()->bGetCurDouble(b, k, m);
    }
    bool bGetCurString(int32_t b, const T_StockInfoKeys& k, std::map<int32_t, std::string>& m) override {
        return pHub() && pHub()->bGetCurString(b, k, m);
    }
    bool bGetRSV(int32_t, const std::string&, std::map<std::string, T_RSVRecord>&) override { return bMissing(); }
    bool bGetMALines(int32_t, const std::string&, std::map<std::string, T_MALineRecord>&) override {
        return bMissing();
    }
    bool bGetDIF(int32_t, const std::string&, std::map<std::string, T_DIFRecord>&) override { return bMissing(); }
    bool bGetSeries(int32_t, const std::string&, std::map<std::string, T_SeriesRecord>&) override {
        return bMissing();
    }
    bool bGetDivTranslate(int32_t, const std::string&, std::map<std::string, T_DivTranslateRecord>&) override {
        return bMissing();
    }
    bool bGetJ2(int32_t, const T_StockInfoKeys&, std::map<std::string, T_J2Record>&) override { return bMissing(); }
    bool bCheckCurNotify(int32_t b, const T_StockInfoKeys& k, int32_t& iCounter) override {
        return pHub() && pHub()->bCheckCurNotify(b, k, iCounter);
    }
    int32_t eGetRegistMode(const T_StockInfoKeys& k) override { return pHub() ? pHub()->eGetRegistMode(k) : -1; }
    bool bRegisterCommodityPush(const T_StockInfoKeys&) override {
        if (!m_bPushTraced.exchange(true)) iBugOut(0, "[C_DIRode] 即時推播註冊尚未建立");
        return false;
    }

private:
    // Null once the hub is gone at process exit.
    static C_DIRode* pHub() {
        using T = N_System::N_Memory::C_Singleton<C_DIRode>;
        return T::bDestroyed() ? nullptr : &C_DIRode::rInstance();
    }
    bool bMissing() {
        if (!m_bTraced.exchange(true)) iBugOut(0, "[C_DIRode] 衍生指標資料尚未建立, 指標欄位無資料");
        return false;
    }
    std::atomic<bool> m_bTraced{false};
    std::atomic<bool> m_bPushTraced{false};
};

C_HubReader g_hubReader;
std::atomic<I_DIRodeReader*> g_pHub{nullptr};

}  // namespace

I_DIRodeReader& rDIRodeReader() {
    I_DIRodeReader* p = g_pHub.load(std::memory_order_acquire);
    return p ? *p : g_hubReader;
}

void vSetDIRodeReader(I_DIRodeReader* pReader) { g_pHub.store(pReader, std::memory_order_release); }
