#pragma once
// The everyday quote columns: name, code, states, notes and remarks; bid,
// ask, last and the day's prices; changes and change rates; volumes; volume
// and range ratios; index weight, market value and index points. Each class
// is named by its index in the column name registry.
#include "quotefields/FieldBase.h"

namespace N_Quote::C_Quote_Field {

// Shared rules of the family.
class C_PriceVolumeField : public C_Field_Base {
public:
    using C_Field_Base::C_Field_Base;

protected:
    // Int sort keys of prices are scaled by 100 for two decimals.
    int32_t iScale() const { return iDecimals() == 2 ? 100 : 1; }
    // (a - b) * k / base in single precision, truncated; 0 when a or base
    // is 0, or (bEqualZero) a equals b.
    static int32_t iRate(int32_t a, int32_t b, int32_t base, float k);
    static double dRate(int32_t a, int32_t b, int32_t base, double k);
    void vDeclareInts(std::initializer_list<int32_t> ids);
    void vDeclareTexts(std::initializer_list<int32_t> ids);
    static void vTextCell(T_CellInfo& c, const std::string& s, int32_t iColor);
};

// A text field shown in one colour (the remark columns also declare 6, 12).
class C_TextItem : public C_PriceVolumeField {
public:
    C_TextItem(const char* pszTitle, int32_t iText, int32_t iColor, bool bWithPrices);
    void vDeclareData() override;
    void vFormat(T_QuoteRow& row, T_CellInfo& cell) override;
    void sGetValue(std::string& sOut) override { sOut = S(m_iText); }

private:
    int32_t m_iText, m_iColor;
    bool m_bWithPrices;
};

// The price columns: which formatter p goes through.
enum class E_PriceRule { kBid, kAsk, kLast, kPlain, kTodayAvg, kPrevAvg };
class C_PriceItem : public C_PriceVolumeField {
public:
    C_PriceItem(const char* pszTitle, int32_t iField, E_PriceRule eRule);
    void vDeclareData() override;
    void vFormat(T_QuoteRow& row, T_CellInfo& cell) override;
    int32_t iGetValue() override;
    double dGetValue() override;

private:
    int32_t m_iField;
    E_PriceRule m_eRule;
};

// A volume field, white "%d" ("0" for 0) unless the column has a rule.
enum class E_VolumeRule { kPlain, kTotal, kTrade, kGuess, kLimit };
class C_VolumeItem : public C_PriceVolumeField {
public:
    C_VolumeItem(const char* pszTitle, int32_t iField, E_VolumeRule eRule, bool bDouble);
    void vDeclareData() override;
    void vFormat(T_QuoteRow& row, T_CellInfo& cell) override;
    int32_t iGetValue() override;
    double dGetValue() override;

private:
    int32_t m_iField;
    E_VolumeRule m_eRule;
    bool m_bDouble;
};

#define TQ_QUOTE_ITEM(NAME, BASE)                    \
    class NAME : public BASE {                       \
    public:                                          \
        NAME();                                      \
        void vDeclareData() override;                \
        void vFormat(T_QuoteRow& row, T_CellInfo& cell) override; \
        int32_t iGetValue() override;                \
        double dGetValue() override;                 \
        void sGetValue(std::string& sOut) override;  \
    }

// Columns with a rule of their own.
class C_Item0 : public C_PriceVolumeField {   // 名稱
public:
    C_Item0();
    void vDeclareData() override;
    void vFormat(T_QuoteRow& row, T_CellInfo& cell) override;
    void sGetValue(std::string& sOut) override { sOut = S(0); }
    bool bIsRowUpdated(T_QuoteRow& row) override;
};
TQ_QUOTE_ITEM(C_Item1, C_PriceVolumeField);    // 代碼
TQ_QUOTE_ITEM(C_Item24, C_PriceVolumeField);   // 狀態
TQ_QUOTE_ITEM(C_Item25, C_PriceVolumeField);   // 註記
TQ_QUOTE_ITEM(C_Item5, C_PriceVolumeField);    // 漲跌
TQ_QUOTE_ITEM(C_Item6, C_PriceVolumeField);    // 漲幅
TQ_QUOTE_ITEM(C_Item46, C_PriceVolumeField);   // 興櫃漲幅, titled 漲跌
TQ_QUOTE_ITEM(C_Item47, C_PriceVolumeField);   // 興櫃漲跌, titled 漲幅
TQ_QUOTE_ITEM(C_Item38, C_PriceVolumeField);   // 創今高
TQ_QUOTE_ITEM(C_Item39, C_PriceVolumeField);   // 破今低
TQ_QUOTE_ITEM(C_Item29, C_PriceVolumeField);   // 價差
TQ_QUOTE_ITEM(C_Item16, C_PriceVolumeField);   // 量增率
TQ_QUOTE_ITEM(C_Item73, C_PriceVolumeField);   // 昨日量增率
TQ_QUOTE_ITEM(C_Item41, C_PriceVolumeField);   // 估昨比
TQ_QUOTE_ITEM(C_Item17, C_PriceVolumeField);   // 振幅
TQ_QUOTE_ITEM(C_Item18, C_PriceVolumeField);   // 買賣氣
TQ_QUOTE_ITEM(C_Item74, C_PriceVolumeField);   // 次高
TQ_QUOTE_ITEM(C_Item75, C_PriceVolumeField);   // 次低
TQ_QUOTE_ITEM(C_Item113, C_PriceVolumeField);  // 停總比
TQ_QUOTE_ITEM(C_Item114, C_PriceVolumeField);  // 漲停板
TQ_QUOTE_ITEM(C_Item26, C_PriceVolumeField);   // 權值
TQ_QUOTE_ITEM(C_Item27, C_PriceVolumeField);   // 市值億
TQ_QUOTE_ITEM(C_Item28, C_PriceVolumeField);   // 點數

#undef TQ_QUOTE_ITEM

// Columns that are one field through a shared rule.
#define TQ_SHARED_ITEM(NAME, BASE, ...)                      \
    class NAME : public BASE {                               \
    public:                                                  \
        NAME() : BASE(__VA_ARGS__) {}                        \
    }

TQ_SHARED_ITEM(C_Item31, C_TextItem, "到期日", 124, 15, false);
TQ_SHARED_ITEM(C_Item32, C_TextItem, "標的股", 125, 14, false);
TQ_SHARED_ITEM(C_Item33, C_TextItem, "備註", 140, 15, true);
TQ_SHARED_ITEM(C_Item115, C_TextItem, "備註2", 141, 15, true);
TQ_SHARED_ITEM(C_Item132, C_TextItem, "備註3", 142, 15, true);
TQ_SHARED_ITEM(C_Item133, C_TextItem, "備註4", 143, 15, true);
TQ_SHARED_ITEM(C_Item134, C_TextItem, "備註5", 144, 15, true);
TQ_SHARED_ITEM(C_Item151, C_TextItem, "備註6", 145, 15, true);

TQ_SHARED_ITEM(C_Item2, C_PriceItem, "買進", 4, E_PriceRule::kBid);
TQ_SHARED_ITEM(C_Item3, C_PriceItem, "賣出", 5, E_PriceRule::kAsk);
TQ_SHARED_ITEM(C_Item4, C_PriceItem, "成交", 6, E_PriceRule::kLast);
TQ_SHARED_ITEM(C_Item11, C_PriceItem, "開盤", 7, E_PriceRule::kPlain);
TQ_SHARED_ITEM(C_Item12, C_PriceItem, "最高", 8, E_PriceRule::kPlain);
TQ_SHARED_ITEM(C_Item13, C_PriceItem, "最低", 9, E_PriceRule::kPlain);
TQ_SHARED_ITEM(C_Item14, C_PriceItem, "參考", 12, E_PriceRule::kPlain);
TQ_SHARED_ITEM(C_Item34, C_PriceItem, "今日均", 126, E_PriceRule::kTodayAvg);
TQ_SHARED_ITEM(C_Item36, C_PriceItem, "昨日均", 128, E_PriceRule::kPrevAvg);

TQ_SHARED_ITEM(C_Item7, C_VolumeItem, "總量", 22, E_VolumeRule::kTotal, true);
TQ_SHARED_ITEM(C_Item8, C_VolumeItem, "現量", 23, E_VolumeRule::kTrade, true);
TQ_SHARED_ITEM(C_Item9, C_VolumeItem, "內盤", 24, E_VolumeRule::kPlain, false);
TQ_SHARED_ITEM(C_Item10, C_VolumeItem, "外盤", 25, E_VolumeRule::kPlain, false);
TQ_SHARED_ITEM(C_Item15, C_VolumeItem, "昨收量", 26, E_VolumeRule::kPlain, true);
TQ_SHARED_ITEM(C_Item19, C_VolumeItem, "買量", 20, E_VolumeRule::kPlain, false);
TQ_SHARED_ITEM(C_Item20, C_VolumeItem, "賣量", 21, E_VolumeRule::kPlain, false);
TQ_SHARED_ITEM(C_Item22, C_VolumeItem, "今定盤", 29, E_VolumeRule::kPlain, false);
TQ_SHARED_ITEM(C_Item23, C_VolumeItem, "昨定盤", 30, E_VolumeRule::kPlain, false);
TQ_SHARED_ITEM(C_Item30, C_VolumeItem, "未平倉", 123, E_VolumeRule::kPlain, true);
TQ_SHARED_ITEM(C_Item35, C_VolumeItem, "筆數", 127, E_VolumeRule::kPlain, false);
TQ_SHARED_ITEM(C_Item37, C_VolumeItem, "總金額", 129, E_VolumeRule::kPlain, false);
TQ_SHARED_ITEM(C_Item40, C_VolumeItem, "預估量", 31, E_VolumeRule::kGuess, true);
TQ_SHARED_ITEM(C_Item21, C_VolumeItem, "停板量", 27, E_VolumeRule::kLimit, false);

#undef TQ_SHARED_ITEM

// The column of a registry index of this family; null for another index.
C_Field_Base* pNewPriceVolumeItem(int32_t iIndex);

}  // namespace N_Quote::C_Quote_Field
