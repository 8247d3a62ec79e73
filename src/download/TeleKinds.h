#pragma once
// The twenty kind classes of the history download. Each requests its days
// with its own codes and trace texts; the kinds' conversions are added to
// their classes as their converters come.
#include "download/TeleHistory.h"

#include <memory>
#include <string>

namespace N_TeleHistory {

// The technical-analysis kind: day lines, five-minute lines and long/short
// power of stocks (and warrants with the option row "SUBS"), its date in
// His\DM.log (StockDmKind.cpp).
class C_StockDmHisData : public C_HisData {
public:
    C_StockDmHisData();
    bool bConvertDays(int32_t lFirstDay, int32_t lLastDay, bool bDeleteFiles) override;
    int32_t lLastConvertedDay() override;
};
// The margin and lending kind: margin ring files, the lending store and the
// margin remainders, its date in His\OI.log (StockOiKind.cpp).
class C_StockOiHisData : public C_HisData {
public:
    C_StockOiHisData();
    bool bConvertDays(int32_t lFirstDay, int32_t lLastDay, bool bDeleteFiles) override;
    int32_t lLastConvertedDay() override;
};
class C_StockPqHisData : public C_HisData {
public:
    C_StockPqHisData();
    bool bConvertDays(int32_t lFirstDay, int32_t lLastDay, bool bDeleteFiles) override;  // StockPqKind.cpp
    int32_t lLastConvertedDay() override;
};
class C_StockTwfHisData : public C_HisData {
public:
    C_StockTwfHisData();
    bool bConvertDays(int32_t lFirstDay, int32_t lLastDay, bool bDeleteFiles) override;  // StockTopTwfKinds.cpp
    int32_t lLastConvertedDay() override;
};
class C_StockJpHisData : public C_HisData {
public:
    C_StockJpHisData();
    bool bConvertDays(int32_t lFirstDay, int32_t lLastDay, bool bDeleteFiles) override;  // StockJpKind.cpp
    int32_t lLastConvertedDay() override;
};
class C_TfeIndexHisData : public C_HisData {
public:
    C_TfeIndexHisData();
    bool bConvertDays(int32_t lFirstDay, int32_t lLastDay, bool bDeleteFiles) override;  // FutureKinds.cpp
    int32_t lLastConvertedDay() override;
};
class C_SimexHisData : public C_HisData {
public:
    C_SimexHisData();
    bool bConvertDays(int32_t lFirstDay, int32_t lLastDay, bool bDeleteFiles) override;  // FutureKinds.cpp
    int32_t lLastConvertedDay() override;
};
class C_NationalIndexHisData : public C_HisData {
public:
    C_NationalIndexHisData();
    bool bConvertDays(int32_t lFirstDay, int32_t lLastDay, bool bDeleteFiles) override;  // GlobalKinds.cpp
    int32_t lLastConvertedDay() override;
};
class C_StockBasHisData : public C_HisData {
public:
    C_StockBasHisData();
    bool bConvertDays(int32_t lFirstDay, int32_t lLastDay, bool bDeleteFiles) override;  // StockBasKind.cpp
    int32_t lLastConvertedDay() override;
};
class C_StockHisNewsHisData : public C_HisData {
public:
    C_StockHisNewsHisData();
    bool bConvertDays(int32_t lFirstDay, int32_t lLastDay, bool bDeleteFiles) override;
    int32_t lLastConvertedDay() override;
};
class C_IMDHisData : public C_HisData {
public:
    C_IMDHisData();
    bool bConvertDays(int32_t lFirstDay, int32_t lLastDay, bool bDeleteFiles) override;
    int32_t lLastConvertedDay() override;
};
class C_StockTopHisData : public C_HisData {
public:
    C_StockTopHisData();
    bool bConvertDays(int32_t lFirstDay, int32_t lLastDay, bool bDeleteFiles) override;  // StockTopTwfKinds.cpp
    int32_t lLastConvertedDay() override;
};
class C_StockBigVolHisDate : public C_HisData {
public:
    C_StockBigVolHisDate();
    bool bConvertDays(int32_t lFirstDay, int32_t lLastDay, bool bDeleteFiles) override;
    int32_t lLastConvertedDay() override;
};
class C_OCSHisData : public C_HisData {
public:
    C_OCSHisData();
    bool bConvertDays(int32_t lFirstDay, int32_t lLastDay, bool bDeleteFiles) override;  // StockOcsKind.cpp
    int32_t lLastConvertedDay() override;
};
class C_TfeSTOCKHisData : public C_HisData {
public:
    C_TfeSTOCKHisData();
    bool bConvertDays(int32_t lFirstDay, int32_t lLastDay, bool bDeleteFiles) override;  // FutureKinds.cpp
    int32_t lLastConvertedDay() override;
};
class C_OptionHisData : public C_HisData {
public:
    C_OptionHisData();
    bool bConvertDays(int32_t lFirstDay, int32_t lLastDay, bool bDeleteFiles) override;  // OptionKinds.cpp
    int32_t lLastConvertedDay() override;
};
class C_StockOptionHisData : public C_HisData {
public:
    C_StockOptionHisData();
    bool bConvertDays(int32_t lFirstDay, int32_t lLastDay, bool bDeleteFiles) override;  // OptionKinds.cpp
    int32_t lLastConvertedDay() override;
};
class C_StockGhrHisData : public C_HisData {
public:
    C_StockGhrHisData();
    bool bConvertDays(int32_t lFirstDay, int32_t lLastDay, bool bDeleteFiles) override;
    int32_t lLastConvertedDay() override;
};
class C_GlobalFinanceHisData : public C_HisData {
public:
    C_GlobalFinanceHisData();
    bool bConvertDays(int32_t lFirstDay, int32_t lLastDay, bool bDeleteFiles) override;  // GlobalKinds.cpp
    int32_t lLastConvertedDay() override;
};
class C_TfeHisData : public C_HisData {
public:
    C_TfeHisData();
    bool bConvertDays(int32_t lFirstDay, int32_t lLastDay, bool bDeleteFiles) override;  // FutureKinds.cpp
    int32_t lLastConvertedDay() override;
};

// A new object of the kind class of the key; null for another key.
std::unique_ptr<C_HisData> pMakeTeleKind(const std::string& sKey);

}  // namespace N_TeleHistory
