#pragma once
// The institutional conversion of a day: the download's ".qsd" and ".qs1"
// files into HIS\MII\MII.DB (shares bought and sold per day and stock) and
// each stock's JP\<code>.JP (net lots per day).
#include <cstdint>
#include <string>
#include <vector>

class I_TeleConvertEnv;

class C_TransJP {
public:
    // One row of the day: the six amounts in shares, the nets in lots.
    struct T_Row {
        std::string sDate;  // yyyy-mm-dd
        int16_t nDay = 0;
        std::string sStockId;
        double dBuyQFII = 0, dSellQFII = 0;
        int32_t lFC = 0;
        double dBuySIT = 0, dSellSIT = 0;
        int32_t lIT = 0;
        double dBuyDEALER = 0, dSellDEALER = 0;
        int32_t lDEALER = 0;
    };

    // Makes HIS\MII and JP. pEnv: the conversion message line (null: none).
    explicit C_TransJP(I_TeleConvertEnv* pEnv = nullptr);
    ~C_TransJP();
    C_TransJP(const C_TransJP&) = delete;
    C_TransJP& operator=(const C_TransJP&) = delete;

    // sFolder + yyyymmdd + ".qsd" / ".qs1" (sFolder empty or ending in '\').
    bool bConvertQSD(int32_t lDay, const std::string& sFolder);
    bool bConvertQS1(int32_t lDay, const std::string& sFolder);
    // False when the file held no usable record, or when the store or a
    // stock file could not be written (the day is then not converted).
    bool bLoadIntermediate(int32_t lDay, const std::string& sPath);
    bool bWriteMIIDB();
    bool bWriteJPFiles();
    void vPruneMII();
    void vUpdateDBInfo();

    const std::vector<T_Row>& vRows() const { return m_vRows; }

private:
    void vMessage(const char* pszText);
    I_TeleConvertEnv* m_pEnv;
    std::vector<T_Row> m_vRows;
};

// The day's ".qsd", then the prune and the date range whatever its result;
// the result of the ".qsd" conversion.
bool bConvertJPDay(int32_t lDay, const std::string& sFolder, I_TeleConvertEnv* pEnv = nullptr);

// The store's schema, as created.
extern const char* const kMiiCreateTable;
extern const char* const kMiiCreateIndex;
extern const char* const kMiiCreateInfo;
