#pragma once
// The price-volume history files in the program's housekeeping: the date
// dialogs offer a commodity's first and last stored day; the broker
// top-trader files give theirs too. Installed for the life of the object.
#include "lists/HistoryDateRange.h"

class C_PriceVolumeRangeSources : public I_HistoryRangeSources {
public:
    // The first and last day of the commodity's file; false when it holds none.
    bool bGetPriceVolumeDateRange(const T_CommodityLocator& t, int32_t& iFirst, int32_t& iLast) override;
    // The first and last day of the stock's BROKER\<code>.TOP ring.
    bool bGetTopDateRange(const std::string& sCode, int32_t& iFirst, int32_t& iLast) override;
    // The same by code.
    static bool bGetCodeRange(const std::string& sCode, int32_t& iFirst, int32_t& iLast);
};

class C_PriceVolumeHistoryWiring {
public:
    C_PriceVolumeHistoryWiring();
    ~C_PriceVolumeHistoryWiring();
    C_PriceVolumeHistoryWiring(const C_PriceVolumeHistoryWiring&) = delete;
    C_PriceVolumeHistoryWiring& operator=(const C_PriceVolumeHistoryWiring&) = delete;

private:
    C_PriceVolumeRangeSources m_tRanges;
};
