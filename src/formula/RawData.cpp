#include "formula/RawData.h"

#include <mutex>
#include <utility>

namespace N_User_RW_Interface {

namespace {
std::mutex g_mtxRawDataFactory;
T_RawDataFactory g_fnRawDataFactory;
}  // namespace

void IRawData::vValuesAcross(int32_t iSeries, int32_t iFromBase, int32_t nBars, int32_t iBack, double* pOut) {
    for (int32_t i = 0; i < nBars; ++i) {
        const int32_t iBar = iMapToSeries(iSeries, iFromBase + i);
        pOut[i] = iBar < 0 ? 0.0 : *pValueAt(iSeries, iBar, iBack);
    }
}

void vSetRawDataFactory(T_RawDataFactory fn) {
    std::lock_guard<std::mutex> lk(g_mtxRawDataFactory);
    g_fnRawDataFactory = std::move(fn);
}

std::unique_ptr<IRawData> pNewRawData() {
    T_RawDataFactory fn;
    {
        std::lock_guard<std::mutex> lk(g_mtxRawDataFactory);
        fn = g_fnRawDataFactory;
    }
    return fn ? fn() : nullptr;
}

}  // namespace N_User_RW_Interface
