/*
 * Supplies the default range reads of the raw-data interface and keeps the process-wide maker of
 * its objects. The range reads go bar by bar through the virtual single-bar calls, so an
 * implementation gets them for free and may override them with faster ones.
 */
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
        // An unmapped bar gives 0.0 without calling pValueAt.
        pOut[i] = iBar < 0 ? 0.0 : *pValueAt(iSeries, iBar, iBack);
    }
}

void IRawData::vMapToSeriesAcross(int32_t iSeries, int32_t iFromBase, int32_t nBars, int32_t* pOut) {
    for (int32_t i = 0; i < nBars; ++i) pOut[i] = iMapToSeries(iSeries, iFromBase + i);
}

void IRawData::vMapToPeriodAcross(int32_t iPeriodKind, int32_t iMultiplier, int32_t iFromBase, int32_t nBars,
                                  int32_t* pOut) {
    for (int32_t i = 0; i < nBars; ++i) pOut[i] = iMapToPeriod(iPeriodKind, iMultiplier, iFromBase + i);
}

// Bars mapping to 7, 8, 9 give true with rFirst 7; 7, 7, 8 fail at the second.
bool IRawData::bMapsInARow(int32_t iSeries, int32_t iFromBase, int32_t nBars, int32_t& rFirst) {
    if (nBars <= 0) return false;
    rFirst = iMapToSeries(iSeries, iFromBase);
    if (rFirst < 0) return false;
    for (int32_t i = 1; i < nBars; ++i)
        if (iMapToSeries(iSeries, iFromBase + i) != rFirst + i) return false;
    return true;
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
    // Called after the lock is released, so a maker may itself install another without deadlock.
    return fn ? fn() : nullptr;
}

}  // namespace N_User_RW_Interface
