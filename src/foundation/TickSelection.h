#pragma once
// A commodity's ticks from one or two tick stores presented as one indexed
// list of 20-byte entries: the first store holds the commodity's own ticks,
// the second the list two selector bytes choose (for a continuous contract,
// the list of the contract the futures kernel maps today). The tick reader
// and its stores live in the kernels; they answer through the interfaces.
#include "foundation/TickListKey.h"

#include <cstdint>
#include <string>

// One tick store of a reader, attached to a tick list by key.
class I_TickListStore {
public:
    virtual ~I_TickListStore() = default;
    virtual bool bAttach(const T_TickListKey& tKey) = 0;
    virtual void vDetach() = 0;
    virtual int iCount() = 0;
    // Past the end: the store's default entry.
    virtual const uint8_t* pEntryAt(int i) = 0;
    // New ticks arrived since it was last asked.
    virtual bool bChanged() { return false; }
};

// What the selection reads of the commodity's tick reader.
class I_TickSelectionReader {
public:
    virtual ~I_TickSelectionReader() = default;
    // Pointed at a commodity.
    virtual bool bIsReady() = 0;
    // The commodity's 11-byte key.
    virtual const uint8_t* pGetKey() = 0;
    virtual std::string sGetCode() = 0;
    virtual std::string sGetSecondText() = 0;
    // The contract record (selectors at bytes 34 and 35); null when none.
    virtual const uint8_t* pGetContractRecord() = 0;
    // The old kind of the commodity: 0 stocks and futures, 2 options.
    virtual int iGetKind() = 0;
    virtual I_TickListStore& rStore(int i) = 0;
    // Continuous contracts: the futures kernel's mapping value, the one the
    // reader remembers, and whether its current contract left its base key
    // (7 bytes compared).
    virtual int32_t lGetFuturesMapValue() = 0;
    virtual int32_t& rRememberedMapValue() = 0;
    virtual bool bCurrentDiffersFromBase() = 0;
    // A scratch reader pointed at the base key with the same kernel link:
    // its code and second text; false when it cannot be pointed there.
    virtual bool bBaseTexts(std::string& sCode, std::string& sSecond) = 0;
    // The selectors from the kernels: the current contract entry of kind 0
    // (read under the kernel's lock) and the options kernel's value pair.
    virtual bool bGetCurrentContractEntry(uint8_t& by1, uint8_t& by2) = 0;
    virtual bool bGetOptionPair(uint8_t& by1, uint8_t& by2) = 0;
};

class C_TickSelection {
public:
    explicit C_TickSelection(I_TickSelectionReader* pReader = nullptr) : m_pReader(pReader) {}
    void vSetReader(I_TickSelectionReader* pReader) { m_pReader = pReader; }

    // Mode 0: first list only, 1: second only, 2: both. The answer is the
    // last attach; false while the reader is missing or not ready.
    bool vLoad(uint8_t bySelector1, uint8_t bySelector2, int iMode);
    void vClear();
    int iCount();
    // Mode 2: the second list's entries come first.
    const uint8_t* pTickAt(int i);
    int iGetMode() const { return m_iMode; }
    // The tick stores of the mode report new ticks (mode 2 asks both).
    bool bHasChanged();

private:
    bool bReady() { return m_pReader && m_pReader->bIsReady(); }
    void vFillFromCommodity(T_TickListKey& tKey);
    void vFollowContinuous(T_TickListKey& tKey);

    I_TickSelectionReader* m_pReader;
    uint8_t m_abyDefault[20] = {};
    int m_iMode = 0;
};

// The owner of a selection (a commodity's tick list object).
class I_TickSelectionOwner {
public:
    virtual ~I_TickSelectionOwner() = default;
    virtual C_TickSelection* pGetTickSelection() = 0;
};

class C_TickSelectionRef {
public:
    explicit C_TickSelectionRef(I_TickSelectionOwner* pOwner) : m_pOwner(pOwner) {}
    bool vLoad(uint8_t by1, uint8_t by2, int iMode);
    void vClear();
    int iCount();

private:
    C_TickSelection* pSelection() { return m_pOwner ? m_pOwner->pGetTickSelection() : nullptr; }
    I_TickSelectionOwner* m_pOwner;
};
