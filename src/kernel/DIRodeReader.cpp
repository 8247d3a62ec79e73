#include "kernel/DIRodeReader.h"

#include "foundation/BugOut.h"

#include <atomic>

namespace {

// Before the hub exists: every read fails, and the absence shows once.
class C_MissingDIRode : public I_DIRodeReader {
public:
    bool bGetCurInt32(int32_t, const T_StockInfoKeys&, std::map<int32_t, int32_t>&) override { return bMissing(); }
    bool bGetCurDouble(int32_t, const T_StockInfoKeys&, std::map<int32_t, double>&) override { return bMissing(); }
    bool bGetCurString(int32_t, const T_StockInfoKeys&, std::map<int32_t, std::string>&) override {
        return bMissing();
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
    bool bCheckCurNotify(int32_t, const T_StockInfoKeys&, int32_t&) override { return bMissing(); }
    int32_t eGetRegistMode(const T_StockInfoKeys&) override {
        bMissing();
        return -1;
    }
    bool bRegisterCommodityPush(const T_StockInfoKeys&) override { return bMissing(); }

private:
    bool bMissing() {
        if (!m_bTraced.exchange(true)) iBugOut(0, "[C_DIRode] 更新中心尚未建立, 報價欄位無資料");
        return false;
    }
    std::atomic<bool> m_bTraced{false};
};

C_MissingDIRode g_missingHub;
std::atomic<I_DIRodeReader*> g_pHub{nullptr};

}  // namespace

I_DIRodeReader& rDIRodeReader() {
    I_DIRodeReader* p = g_pHub.load(std::memory_order_acquire);
    return p ? *p : g_missingHub;
}

void vSetDIRodeReader(I_DIRodeReader* pReader) { g_pHub.store(pReader, std::memory_order_release); }
