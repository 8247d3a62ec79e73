#pragma once
// The bars of one stock and period for the first-generation indicators:
// day, week and month bars from the stock's history files, 5- to 90-minute
// bars folded from its five-minute file, today's bar from the live record
// or the ticks, and for day bars a copy with ex-rights adjusted prices.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace N_GUI {
class C_DivTranslate;
}

#pragma pack(push, 1)
struct T_FSBar {
    int16_t iDay; // days since 1970-01-01
    float fClose;
    float fOpen;
    float fHigh;
    float fLow;
    float fVolume;
};
#pragma pack(pop)
static_assert(sizeof(T_FSBar) == 22);

// Kind 2: the week number (day + 4) / 7, weeks Sunday to Saturday; kind 3:
// the month number (year - 1970) x 12 + month - 1; others the day itself.
int iPeriodNumber(int iKind, int iDay);

// A live record in prices (already divided by the decimals).
struct T_FSLiveRecord {
    float fClose = 0, fOpen = 0, fHigh = 0, fLow = 0, fVolume = 0;
};

// One tick of today: its 16-bit time of day (a time below 21600 is past
// 18:00, stored as seconds - 64800), deal price in the stock's decimals and
// volume.
struct T_FSTick {
    uint16_t wTime = 0;
    int32_t lDeal = 0;
    int32_t lVolume = 0;
};

// What the bars take from the running program; tests give their own.
class I_FSBarServices {
public:
    virtual ~I_FSBarServices() = default;
    virtual std::string sCode(const T_CommodityLocator& t);
    virtual int iDecimals(const T_CommodityLocator& t);
    virtual int iKindCount(int iKind);
    // Today's day number (the clock's seconds / 86400).
    virtual int iToday();
    // False with more than one window and "FS_REALTIME" off.
    virtual bool bAddLiveBar();
    // "BISDIVUSE".
    virtual bool bDivUse();
    // Kind 0 and 1: the current record; other kinds have none.
    virtual bool bLiveRecord(const T_CommodityLocator& t, T_FSLiveRecord& r);
    // Today's ticks of the stock (the window's tick list).
    virtual std::vector<T_FSTick> aTicks(const T_CommodityLocator& t);
    // Five-minute records of a session day (W) and trading minutes / 5 (S).
    virtual int iFiveMinuteBars();
    virtual int iFiveMinuteCount();
    // The stock's ex-rights events into the adjuster.
    virtual void vLoadDividends(const std::string& sCode, N_GUI::C_DivTranslate& r);
};
I_FSBarServices& rFSProgramBarServices();

class C_FSBarLoader {
public:
    C_FSBarLoader(bool bMinute, I_FSBarServices& rServices);
    int iLoadDayWeekMonth(const T_CommodityLocator& t);
    int iLoadMinuteBars(const T_CommodityLocator& t);

    std::vector<T_FSBar> m_aBars; // m_iCapacity bars
    int m_iCapacity = 0;
    int m_iStart = 0;
    int m_iCount = 0;
    int m_iExtraSlots = 1;
    uint8_t m_byMinute = 0;
    int m_iPeriod = 1; // 1 day, 2 week, 3 month; minute bars: five-minute records per bar
    float m_fReserved = 0;

private:
    I_FSBarServices& m_rServices;
};

struct T_FSHistoryContext {
    explicit T_FSHistoryContext(I_FSBarServices& rServices = rFSProgramBarServices());
    ~T_FSHistoryContext();
    T_FSHistoryContext(const T_FSHistoryContext&) = delete;
    T_FSHistoryContext& operator=(const T_FSHistoryContext&) = delete;

    // Period codes 0 day, 1 week, 2 month, 3-10 bars of 1, 2, 3, 4, 6, 9,
    // 12 and 18 five-minute records; the number of bars loaded.
    int iLoad();
    void vAppendRealtime();
    void vClear();

    // The bar i positions after the start.
    const T_FSBar* pBar(int i) const;
    const T_FSBar* pAdjusted(int i) const;

    int m_iPeriodCode = -1;
    T_CommodityLocator m_tLocator;
    std::unique_ptr<C_FSBarLoader> m_pLoader;
    int m_iCount = 0;
    int m_iStart = 0;
    int m_iEvalValue = 0;
    std::vector<T_FSBar>* m_pBars = nullptr; // the loader's
    std::vector<T_FSBar> m_aAdjusted;        // day bars with "BISDIVUSE" only
    std::vector<float> m_aExtra;

private:
    I_FSBarServices& m_rServices;
};

// The five-minute records per bar of a period code 3-10 (1 otherwise).
int iFSMinuteRecordsPerBar(int iPeriodCode);
