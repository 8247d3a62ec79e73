#pragma once
// The fixed-record current status of the old kinds: the common 76-byte
// record, the kind extensions and the 73-byte emerging-stock record. The
// same bytes reach the .DAT files, with the commodity's code word in place
// of the change masks.
//
// The rows live under the lock of the tables that keep them
// (rLegacyRowsLock, CurTables.h). The change masks are also taken and
// cleared by the update counters outside it, so they stay atomic words.
#include <cstddef>
#include <cstdint>

// Change masks of the in-memory records; p is a 16- or 32-bit word that may
// lie at an odd offset of a packed record.
uint16_t wLoadMask16(const void* p);
void vStoreMask16(void* p, uint16_t w);
void vOrMask16(void* p, uint16_t w);
uint32_t dwLoadMask32(const void* p);
void vStoreMask32(void* p, uint32_t dw);
void vOrMask32(void* p, uint32_t dw);

// The common record (prices in hundredths unless the commodity has other
// decimals; 999999 in lBid or lAsk is a market order).
struct T_CUR_STATUS {
    int32_t lYestVolume;       // 0x2000
    int32_t lRefPrice;         // 0x200, yesterday's close
    int32_t lUpLimit;          // 0x400
    int32_t lDownLimit;        // 0x800
    int32_t lOpen;             // 0x40
    int32_t lHigh;             // 0x80
    int32_t lLow;              // 0x100
    int32_t lBid;              // 0x1
    int32_t lAsk;              // 0x2
    int32_t lPrice;            // 0x4
    int32_t lTotalVolume;      // 0x8
    int32_t lCurVolume;        // 0x1000
    int32_t lInnerVolume;      // 0x10
    int32_t lOuterVolume;      // 0x20
    int32_t lUpBidVolume;      // 0x400, bid volume while the bid is at the limit up
    int32_t lDownAskVolume;    // 0x800, ask volume while the ask is at the limit down
    int32_t lFixedVolume;      // 0x8000
    int32_t lYestFixedVolume;  // 0x8000
    uint16_t wTickKind;        // 15 snapshot, 11 trade at the bid, 12 at the ask
    uint16_t wChangeMask;      // the code word in the files
};
static_assert(sizeof(T_CUR_STATUS) == 76);
static_assert(offsetof(T_CUR_STATUS, wChangeMask) == 74);

// Bit of wChangeMask: a tick of the commodity went to the tick store.
constexpr uint16_t kTickStoredBit = 0x4000;

#pragma pack(push, 1)
// Kinds 0 and 5, kept in a separate file of 12-byte records.
struct T_NewCurExt {
    int32_t lBidVolume;
    int32_t lAskVolume;
    uint8_t byStatus;          // status byte of the '6' packet, cleared by a trade
    uint8_t byReserved;
    uint16_t wExtMask;         // the code word in the extension file
};
static_assert(sizeof(T_NewCurExt) == 12);

// Kinds 1 and 6, behind each main record.
struct T_OtcCurExt {
    int32_t lBidVolume;
    int32_t lAskVolume;
    uint16_t wExtMask;
};
static_assert(sizeof(T_OtcCurExt) == 10);

// Kind 2 (warrants).
struct T_SubsCurExt {
    int32_t lBidVolume;
    int32_t lAskVolume;
    int32_t lWarrantValue1;    // received as 3 bytes
    int32_t lWarrantValue2;
    int32_t lWarrantValue3;
    int32_t lWarrantValue4;
    uint16_t wExtMask;
};
static_assert(sizeof(T_SubsCurExt) == 26);

// Kind 3.
struct T_TwiCurExt {
    int32_t lTwiValue;
    uint16_t wExtMask;
};
static_assert(sizeof(T_TwiCurExt) == 6);

// Kind 4: five-level book and nine values.
struct T_TfeCurExt {
    uint8_t abReserved[5];
    int32_t alBidPrice[5];     // level 1 first; mask 0x1
    int32_t alBidVolume[5];    // 0x2
    int32_t alAskPrice[5];     // 0x4
    int32_t alAskVolume[5];    // 0x8
    int32_t alTfeValue[9];     // lTfeValue1..9: 0x10 << i
    uint16_t wExtMask;
    uint16_t wReadCleared;     // zeroed whenever the extension is read
    uint8_t abReserved2[2];
};
static_assert(sizeof(T_TfeCurExt) == 127);
static_assert(offsetof(T_TfeCurExt, alTfeValue) == 85);
static_assert(offsetof(T_TfeCurExt, wExtMask) == 121);

// The trade-state extension of kinds 0, 1, 2 and 5 (a separate file).
struct T_NewTradeExt {
    int32_t lTradeValueA;
    int32_t lTradeValueB;
    int16_t nTradeValueC;      // never negative
    uint8_t byTradeState;
    uint8_t byStateFlag;       // 1 once the state became 3
    uint16_t wExtMask;         // 0x20 on every update
};
static_assert(sizeof(T_NewTradeExt) == 14);

// The latest-trade copy's extension.
struct T_StkCurExt {
    uint8_t abReserved[8];
};
static_assert(sizeof(T_StkCurExt) == 8);

// The emerging-stock record of kind 112; the letter is the sub-packet that
// sets the field.
struct T_OcsStatus {
    int32_t lC0;
    int32_t lU4;
    int32_t lc8;
    int32_t lU12;
    int32_t lU16;
    int32_t lB20;
    int32_t lS24;
    int32_t lT28;
    int32_t lT32;
    int32_t lB36;
    int32_t lS40;
    int32_t lu44;
    int32_t lu48;
    int32_t lu52;
    int32_t lC56;
    uint16_t wT60;
    uint16_t wC62;
    uint16_t wc64;
    uint8_t abReserved[2];
    uint8_t byC68;
    uint32_t dwChangeMask;     // the code word (zero-extended) in CVS_OCS.DAT
};
static_assert(sizeof(T_OcsStatus) == 73);
static_assert(offsetof(T_OcsStatus, dwChangeMask) == 69);
#pragma pack(pop)

// Reads exactly 73 bytes.
bool bReadOcsStatus(int iFd, T_OcsStatus& r);

// The record objects: the 76-byte record, then the extension, in one object.
class C_CUR_STATUS : public T_CUR_STATUS {
public:
    C_CUR_STATUS() : T_CUR_STATUS{} {}
    virtual ~C_CUR_STATUS() = default;
    C_CUR_STATUS(const C_CUR_STATUS&) = default;
    C_CUR_STATUS& operator=(const C_CUR_STATUS&) = default;

    // Zeroes the extension (never the record).
    virtual void vClear() {}
    // Bytes of the extension stored behind the record in the main file.
    virtual int iExtSize() const { return 0; }
    // Write or read iExtSize bytes at the file position; true when all moved.
    virtual bool bWriteExt(int iFd) const;
    virtual bool bReadExt(int iFd);
    // The whole extension in memory (also one kept in a separate file).
    virtual uint8_t* pExt() { return nullptr; }
    const uint8_t* pExt() const { return const_cast<C_CUR_STATUS*>(this)->pExt(); }
    virtual int iExtBytes() const { return 0; }
    // Offset of the extension's mask word, -1 without one.
    virtual int iExtMaskOffset() const { return -1; }

    T_CUR_STATUS& rRecord() { return *this; }
    const T_CUR_STATUS& rRecord() const { return *this; }
    // The record and the whole in-memory extension of an object of the same class.
    void vCopyFrom(const C_CUR_STATUS& o);
    // 76 bytes; then, for bReadWithExt, slot 3.
    bool bReadRecord(int iFd);
    bool bReadWithExt(int iFd);

    uint16_t wGetChangeMask() const { return wLoadMask16(&wChangeMask); }
    void vSetChangeMask(uint16_t w) { vStoreMask16(&wChangeMask, w); }
    void vAddChange(uint16_t w) { vOrMask16(&wChangeMask, w); }
    uint16_t wGetExtMask() const;
    void vSetExtMask(uint16_t w);
    void vAddExtChange(uint16_t w);

protected:
    bool bWriteStored(int iFd) const;
    bool bReadStored(int iFd);
    static bool bReadSide(int iFd, void* p, int32_t n);
};

// An extension of TExt kept in the object; iMask is the offset of its mask
// word (-1 without one). With bStored it travels behind the record in the
// main file through slots 2 and 3; otherwise through a side file of its own.
template <class TExt, int iMask, bool bStored>
class C_ExtStatus : public C_CUR_STATUS {
public:
    void vClear() override { m_tExt = {}; }
    int iExtSize() const override { return bStored ? static_cast<int>(sizeof(TExt)) : 0; }
    bool bWriteExt(int iFd) const override { return bStored ? bWriteStored(iFd) : true; }
    bool bReadExt(int iFd) override { return bStored ? bReadStored(iFd) : true; }
    uint8_t* pExt() override { return reinterpret_cast<uint8_t*>(&m_tExt); }
    int iExtBytes() const override { return sizeof(TExt); }
    int iExtMaskOffset() const override { return iMask; }
    // One record of the side file (kinds 0 and 5, the trade states).
    bool bReadSideFile(int iFd) { return bReadSide(iFd, &m_tExt, sizeof m_tExt); }
    TExt m_tExt{};
};

// Kind 0: the extension travels only through the extension file.
class C_NEW_CUR_STATUS : public C_ExtStatus<T_NewCurExt, offsetof(T_NewCurExt, wExtMask), false> {};
// Kind 5.
class C_TDR_CUR_STATUS : public C_NEW_CUR_STATUS {};
// Kind 1: ten bytes behind each record.
class C_OTC_CUR_STATUS : public C_ExtStatus<T_OtcCurExt, offsetof(T_OtcCurExt, wExtMask), true> {};
// Kind 6.
class C_TIGER_CUR_STATUS : public C_OTC_CUR_STATUS {};
// Kind 2.
class C_SUBS_CUR_STATUS : public C_ExtStatus<T_SubsCurExt, offsetof(T_SubsCurExt, wExtMask), true> {};
// Kind 3.
class C_TWI_CUR_STATUS : public C_ExtStatus<T_TwiCurExt, offsetof(T_TwiCurExt, wExtMask), true> {};
// Kind 4; its read also zeroes the word at extension offset 123.
class C_TFE_CUR_STATUS : public C_ExtStatus<T_TfeCurExt, offsetof(T_TfeCurExt, wExtMask), true> {
public:
    bool bReadExt(int iFd) override;
};
// The process-wide latest-trade copy (never stored in a table file).
class C_STK_CUR_STATUS : public C_ExtStatus<T_StkCurExt, -1, true> {};
// The trade-state row of kinds 0, 1, 2 and 5 (a separate file).
class C_NEWTRADE_STATUS : public C_ExtStatus<T_NewTradeExt, offsetof(T_NewTradeExt, wExtMask), false> {};
