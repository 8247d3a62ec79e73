#pragma once
// Prices of a stock moved across its ex-rights and ex-dividend days: the
// stock's dividend events, sorted by date, adjust a price of a history
// record to a reference date (backwards) or back again (forwards). It lives
// with the kernels that adjust history records (the derived-data manager and
// the update hub); the screens reach it through them. It keeps the toolkit's
// namespace, where the tables that show adjusted prices know it.
#include <cstdint>
#include <string>
#include <vector>

namespace N_GUI {

// The store dates an event by the seconds of its ex-date at 00:00 in the
// program's one count of dates and times (the local wall clock taken as
// universal time, plus 18000): lDate / 86400 is the day number. A
// store written before kept the day as yyyymmdd; every such value lies
// below 100000000, which the seconds of any ex-date after 3 March 1973
// exceed, so the reader takes a value below it as yyyymmdd.
constexpr int32_t kDivDayStart = 18000;
constexpr int32_t kDivOldFormLimit = 100000000;
// The seconds of the day number at 00:00; 0 outside what the store holds.
int32_t lDivDateOfDay(int64_t llDay);
// A stored ex-date in the seconds form: yyyymmdd converted, 0 for no date
// (nothing positive, or a yyyymmdd that is no calendar day).
int32_t lDivDateOfStored(int64_t llStored);
inline int32_t iDivDayOfDate(int32_t lDate) { return lDate / 86400; }

struct T_DivEvent {
    std::string ID;
    int32_t lYear = 0;
    int32_t lDate = 0;  // seconds of the ex-date at 00:00
    float fEXR = 0;  // stock dividend, shares per 10 shares
    float fDIV = 0;  // cash dividend per share
    int32_t fZero = 0;
};

// The dividend store: "DIV_FILE" in "HIS\MISC\DIV\", table DivTable.
class C_DivDB {
public:
    C_DivDB();
    ~C_DivDB();
    C_DivDB(const C_DivDB&) = delete;
    C_DivDB& operator=(const C_DivDB&) = delete;
    // iReadOnly 0 (the readers): read-write, creating the folder and an
    // empty store with its table when missing; nonzero: read-only, false
    // when the store is missing. False when the store cannot be opened.
    bool bOpen(int iReadOnly);
    void vClose();
    // The stock's rows, their dates in the seconds form; false when nothing
    // was read.
    bool iReadDividends(std::vector<T_DivEvent>& vOut, const std::string& sCode);

    static constexpr const char* kPath = "HIS\\MISC\\DIV\\DIV_FILE";
    static constexpr const char* kCreateTable =
        "CREATE TABLE 'DivTable' ( 'StockSerial' INTEGER PRIMARY KEY,'ID' TEXT , 'lYear' TEXT , 'lDate' TEXT ,  "
        "'fEXR' TEXT , 'fDIV' TEXT , 'fZero' TEXT); ";

private:
    struct T_Impl;
    T_Impl* m_p;
};

class C_DivTranslate {
public:
    C_DivTranslate() = default;
    virtual ~C_DivTranslate() = default;

    bool vLoad(const std::string& sCode);
    // Dates here are in the store's form (seconds of a day) and compared by
    // their day numbers. -1: events between the date and a later reference
    // date; 1: between an earlier reference date and the date; 0: none.
    int iFindEvents(uint32_t uDate, int& iFirst, int& iLast) const;
    float fAdjustPrice(float fPrice, uint32_t uDate) const;

    uint32_t m_uReferenceDate = 0;
    uint8_t m_byLoaded = 0;
    std::vector<T_DivEvent> m_vEvents;
    int32_t m_iCount = 0;
};

}  // namespace N_GUI
