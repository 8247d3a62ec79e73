#pragma once
// The raw-data interface through which the function libraries map bars
// between periods and read raw series. The formula data adapters implement it.
namespace N_User_RW_Interface {

class IRawData {
public:
    // Returned by the bar mappings for "the base bar itself".
    static constexpr int kBaseBar = -0x7FFFFFFF;

    virtual ~IRawData() = default;
    // The raw series value at index - back.
    virtual double dSeriesValue(int iSeries, int iIndex, int iBack) = 0;
    // The bar index in that period that holds the base bar, or kBaseBar.
    virtual int iPeriodIndex(int iPeriodKind, int iPeriodCount, int iBaseBar) = 0;
    // The index in the raw series that corresponds to the base bar, or kBaseBar.
    virtual int iSeriesIndex(int iSeries, int iBaseBar) = 0;
};

}  // namespace N_User_RW_Interface
