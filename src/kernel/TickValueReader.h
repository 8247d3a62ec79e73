#pragma once
// The tick-stream side of a commodity named by its key: code and name texts
// as the value reader has them, the kernel's tick manager with two tick
// watches (the selection's first and second list), the kernel's tick entry
// and the tick selection list users read the ticks through.
#include "foundation/TickSelection.h"
#include "kernel/CurValueReader.h"
#include "kernel/KernelTickLink.h"

#include <cstdint>
#include <memory>
#include <string>

class C_TickValueReader : public I_TickSelectionReader {
public:
    C_TickValueReader();
    // A copy is bound afresh to the source's key, query record and link,
    // then takes over its index-entry and tick-stream counter copies.
    C_TickValueReader(const C_TickValueReader& o);
    C_TickValueReader& operator=(const C_TickValueReader& o);
    ~C_TickValueReader() override;

    bool bBind(const T_StockInfoKeys* pKey, I_KernelRecordLink* pLink);
    bool bSetKey(const T_StockInfoKeys* pKey, const T_ReaderQuery* pQuery, I_KernelRecordLink* pLink);
    void vLoad();
    std::string sGetName();
    const T_StockInfoKeys* pGetStreamKey();
    // pBlock: 40 bytes the caller zeroed.
    bool bGetTradeDayBlock(uint8_t* pBlock);
    uint8_t iGetTradeMonth();
    uint8_t iGetTradeDay();
    bool bFuturesStoreChanged();
    bool bStreamChanged();
    void vReset();

    int32_t iType() const { return m_iType; }
    bool bBound() const { return m_bBound; }
    bool bLoaded() const { return m_bLoaded; }
    const T_StockInfoKeys& rKey() const { return m_tKey; }
    const T_StockInfoKeys& rResolvedKey() const { return m_tResolved; }
    const T_StockInfoKeys& rCurrentKey() const { return m_tCurrent; }
    I_KernelRecordLink* pLink() const { return m_pLink; }
    const T_ReaderQuery* pQuery() const { return m_pQuery.get(); }
    int32_t iTickEntry() const { return m_iTickEntry; }
    int32_t& rIndexEntryCopy() { return m_iIndexEntry; }
    C_TickSelection& rSelection() { return m_selection; }

    // What the tick selection reads of its reader.
    bool bIsReady() override { return m_bBound; }
    const uint8_t* pGetKey() override { return m_bHasKey ? m_tKey.abyKey : nullptr; }
    std::string sGetCode() override;
    std::string sGetSecondText() override { return sGetName(); }
    const uint8_t* pGetContractRecord() override;
    int iGetKind() override { return m_iType == RT_OPTIONS ? 2 : 0; }
    I_TickListStore& rStore(int i) override;
    int32_t lGetFuturesMapValue() override { return m_pLink ? m_pLink->iGetFuturesValue() : 0; }
    int32_t& rRememberedMapValue() override { return m_iFuturesCopy; }
    bool bCurrentDiffersFromBase() override;
    bool bBaseTexts(std::string& sCode, std::string& sSecond) override;
    bool bGetCurrentContractEntry(uint8_t& by1, uint8_t& by2) override;
    bool bGetOptionPair(uint8_t& by1, uint8_t& by2) override;

private:
    void vClearBinding();
    void vGiveBackWatches();
    // Copies of the live futures or option record and of the option's
    // product record; pProduct null without the product's.
    bool bLiveNew(T_LiveRecord& tRecord, T_LiveRecord& tProduct, const uint8_t*& pProduct);

    int32_t m_iType = RT_OLD;
    std::unique_ptr<T_ReaderQuery> m_pQuery;
    T_StockInfoKeys m_tKey;
    bool m_bHasKey = false;
    T_StockInfoKeys m_tResolved;
    bool m_bBound = false;
    T_StockInfoKeys m_tCurrent;
    I_KernelRecordLink* m_pLink = nullptr;
    std::string m_sCode, m_sName;
    bool m_bLoaded = false;
    int32_t m_iFuturesCopy = 0;
    int32_t m_iEntry = 0;
    I_KernelTickTable* m_pTickTable = nullptr;
    std::unique_ptr<I_TickListStore> m_pWatch[2];
    int32_t m_iTickEntry = 0;
    int32_t m_iIndexEntry = 0;
    int32_t m_iStreamCopy = 0;
    uint8_t m_abyBlock[40] = {};
    C_TickSelection m_selection;
};
