#include "app/PriceVolumeHistory.h"

#include "broker/TopRingFile.h"
#include "history/PQHisFile.h"
#include "kernel/CommodityLocator.h"

bool C_PriceVolumeRangeSources::bGetCodeRange(const std::string& sCode, int32_t& iFirst, int32_t& iLast) {
    // A reader: a missing file is not created.
    PQHisFile f(sCode, PQHisFile::READER);
    const int n = f.iGetDayCount();
    if (n <= 0) return false;
    iFirst = f.iGetDay(0);
    iLast = f.iGetDay(n - 1);
    return true;
}

bool C_PriceVolumeRangeSources::bGetPriceVolumeDateRange(const T_CommodityLocator& t, int32_t& iFirst, int32_t& iLast) {
    return bGetCodeRange(N_ApKernel::sGetStockCode(t), iFirst, iLast);
}

bool C_PriceVolumeRangeSources::bGetTopDateRange(const std::string& sCode, int32_t& iFirst, int32_t& iLast) {
    return bGetTopFileDateRange(sCode.c_str(), iFirst, iLast);
}

C_PriceVolumeHistoryWiring::C_PriceVolumeHistoryWiring() {
    vSetHistoryRangeSources(&m_tRanges);
}

C_PriceVolumeHistoryWiring::~C_PriceVolumeHistoryWiring() {
    vSetHistoryRangeSources(nullptr);
}
