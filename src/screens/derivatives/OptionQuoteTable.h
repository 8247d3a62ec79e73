#pragma once
// The option quote table (T-quote) on the older list framework: one row per
// strike of one product and month, the call's columns left of the strike,
// the put's right of it, each contract's implied volatility among them.
//   C_OPTQuoTitle  the 57 column titles (QUOTITLE.INI section "OPT") and the
//                  default columns for the width of the title area;
//   C_OPTData      the rows: finds the product and month, registers them for
//                  live quotes, fetches the option keys from the options
//                  kernel and keeps one C_OPTInfo per strike;
//   C_OPTInfo      one strike: its call and put contracts and the cells.
#include "frame/QuoScreen.h"
#include "frame/QuoTitle.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/CurValueReader.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_Commodity;
class C_SHUTTLE;

// What the table asks of the quote-server session, the LAN relay and the
// push registry; the program's answers unless a test installs others.
class I_OptionTableLinks {
public:
    virtual ~I_OptionTableLinks() = default;
    virtual bool bLanEdition() = 0;
    // LAN edition on and this node not the data server.
    virtual bool bLanClient() = 0;
    virtual bool bHasEventBuffer() = 0;
    // Slot keys (kind word, code word) of the event buffer's first list.
    virtual void vRegisterSlotKey(uint16_t wKind, uint16_t wCode, bool bAdd) = 0;
    // Key bytes 0-3 of a product and month, for the server's option push.
    virtual void vRegisterFilterKey(const std::array<uint8_t, 4>& aKey, bool bAdd) = 0;
    virtual bool bRegisterContractPush(const T_StockInfoKeys& tKey) = 0;
    virtual void vSendLanRecord(const uint8_t* pRecord, int iLength) = 0;
};
I_OptionTableLinks& rOptionTableLinks();
// Null restores the program's links. The caller keeps the object alive.
void vSetOptionTableLinks(I_OptionTableLinks* p);

// Colour word: foreground x 256 + background.
constexpr uint16_t kColourWhite = 15 << 8;
constexpr uint16_t kColourRise = 12 << 8;
constexpr uint16_t kColourFall = 11 << 8;
constexpr uint16_t kColourCaption = 14 << 8;
// 0 for a zero value, else rise, white or fall against the reference.
uint16_t wCompareColor(int32_t lValue, int32_t lReference);

// Decimals of a commodity's prices (field 47) and strike (field 49),
// clamped to 0..9: the counts come from server records.
int32_t lGetPriceDecimals(C_Commodity& rCommodity);
int32_t lGetStrikeDecimals(C_Commodity& rCommodity);
int32_t lGetPriceDecimals(C_CurValueReader& rReader);
int32_t lGetStrikeDecimals(C_CurValueReader& rReader);

// A LAN client asks its data server for a product's quotes: the code
// 0x01412AD1 (little-endian) and the 7 bytes of the product key text.
void vNotifyLanProduct(const char* pszKeyText);

// The volatility field of an option record as a fraction: 1000 and above in
// ten-thousandths, 100 and above in thousandths, 10 and above in
// hundredths, else in tenths; 0 or less unscaled.
double dScaleVolatility(int32_t lField);

class C_OPTQuoTitle : public N_Frame::C_QuoTitle {
public:
    static constexpr int kTitleCount = 57;
    static constexpr int kPutOffset = 45;

    C_OPTQuoTitle();

    int iRowCaptionId() const { return 91; }
    int iRowKeyId() const { return 90; }
    int iDefaultItems(int32_t* piIds, int iMax);
    // Builds the title table once and selects the stored column group.
    void vInitTitles();

    // The framework's slots.
    int iInfoColumnId() override { return iRowCaptionId(); }
    int iMarkedColumnId() override { return iRowKeyId(); }
    bool bFixedFirstColumn() override { return false; }
    int iDefaultIds(int32_t* piIds, int iMax) override { return iDefaultItems(piIds, iMax); }

    int32_t m_iAreaWidth = 0;  // of the title area, in pixels
    int32_t m_iAreaExtra = 0;  // set by the screen beside the width; not read here

private:
    std::vector<N_Frame::T_TitleItem> m_vTitles;
};

// The titles of the table, in title order.
const std::array<N_Frame::T_TitleItem, C_OPTQuoTitle::kTitleCount>& rOptionTitles();

// The underlying of a table: the navigator's commodity and a reader of its
// record for futures and options underlyings.
struct T_OptionUnderlying {
    T_CommodityLocator tLocator;
    // The price in units: the record's last price over its decimals for a
    // new-form key, the fixed current row's price over 100 for an old one,
    // 0 without an underlying.
    double dPrice();

private:
    C_CurValueReader m_oReader;
    bool m_bBound = false;
};

// The underlying of an option product and month (a new-form key whose
// series the options kernel lists): a stock option product's stock, as the
// product's kind-7 name record links it (its code word the product index in
// the high byte, the route byte plus 128 in the low byte); else, for an
// index option product or one the name table lacks, the index futures' near
// month (the near pseudo key 255 of kind 148).
T_CommodityLocator tOptionProductUnderlying(const T_StockInfoKeys& tProduct);

class C_OPTInfo : public N_Frame::I_Stock_Info {
public:
    // One contract of a row: its commodity and a reader of its record.
    struct T_Contract;

    C_OPTInfo() = default;
    ~C_OPTInfo() override;

    // The cell of an id (0-44 call, 45-89 put, 90 strike, 91 caption): its
    // value or text, and the colour word.
    uint16_t wGetItem(int iId, std::string& sText, int32_t& lValue);
    bool bIsChanged(int iId);
    int iGetDecimals(int iId);
    void vRefresh();
    // Shares both contracts with this row.
    std::unique_ptr<C_OPTInfo> pClone() const;
    void vInitStrike(uint32_t dwStrike, const T_StockInfoKeys& tKey);
    void vInitFromKey(const T_StockInfoKeys& tKey);
    // The implied volatility in percent from the option's price; 0 when an
    // input is missing or none is found.
    double dImpliedVolatility(bool bCall);

    C_Commodity* pCommodity(bool bCall) const;

    // The framework's slots.
    int iColumnValue(int iId, std::string& sText, int32_t& lValue) override { return wGetItem(iId, sText, lValue); }
    bool bColumnChanged(int iId) override { return bIsChanged(iId); }
    int iColumnDecimals(int iId) override { return iGetDecimals(iId); }
    void vResetChangeMarks() override { vRefresh(); }

    char m_szCaption[11] = {};
    int32_t m_iDecimals = 0;
    uint32_t m_dwStrike = 0;
    std::shared_ptr<T_Contract> m_pCall;
    std::shared_ptr<T_Contract> m_pPut;
    T_OptionUnderlying* m_pUnderlying = nullptr;

private:
    std::shared_ptr<T_Contract> pMakeContract(const T_StockInfoKeys& tKey, uint8_t byLetter);
    void vRefreshCaption();
};

class C_OPTData : public N_Frame::I_StockData {
public:
    static constexpr uint32_t kKeyPollMs = 9900;

    // pszCodeText: the typed product code; cMonthLetter replaces its last
    // character (a code of one word gets a blank for it first).
    C_OPTData(C_SHUTTLE& rNavigator, char cMonthLetter, const char* pszCodeText);
    ~C_OPTData() override;
    C_OPTData(const C_OPTData&) = delete;
    C_OPTData& operator=(const C_OPTData&) = delete;

    int iGetRowCount() const { return m_iRowCount; }
    C_OPTInfo* pGetRow(int i);
    // Once per pass of the screen's loop: true when the options kernel now
    // lists another number of keys than the rows were built from.
    bool bPollKeys();
    C_Commodity* pGetRowCommodity(int i, bool bCall);

    const char* pszKeyText() const { return m_pKeyText.get(); }
    const char* pszLetters() const { return m_szLetters; }
    const std::array<uint8_t, 4>& rFilter() const { return m_aFilter; }
    const T_StockInfoKeys& rProductKey() const { return m_tProductKey; }
    int32_t iKeyCount() const { return m_iKeyCount; }

    // The framework's slots.
    void vColumnRequest(int) override {}
    int iRowCount() override { return iGetRowCount(); }
    N_Frame::I_Stock_Info* pRow(int i) override { return pGetRow(i); }
    bool bCaption(std::string&) override { return false; }
    int iPollChanged(int) override { return 0; }
    void vShownRange(int, int) override {}

private:
    void vProductPath(C_SHUTTLE& rNavigator, char cMonthLetter, const char* pszCodeText);
    void vContractPath();
    void vBuildRows();
    void vClearRows();
    bool bFetchKeys();

    std::unique_ptr<char[]> m_pKeyText;  // 8 bytes
    char m_szLetters[10] = {};
    int32_t m_iKeyCount = 0;
    int32_t m_iRowCount = 0;
    std::vector<T_StockInfoKeys> m_vKeys;
    std::vector<std::unique_ptr<C_OPTInfo>> m_vRows;
    std::array<uint8_t, 4> m_aFilter{};  // month code, product code (LE), market byte
    T_StockInfoKeys m_tProductKey;
    T_OptionUnderlying m_tUnderlying;
    uint32_t m_dwPollDue = 0;
    uint32_t m_dwPollLast = 0;
    // What the constructor registered, given back by the destructor.
    bool m_bListed = false;
    bool m_bSlotKey = false;
    bool m_bFilterKey = false;
};
