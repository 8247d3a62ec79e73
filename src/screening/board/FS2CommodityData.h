#pragma once
// The board panels' binding to the current commodity: its current-status
// handle, its tick handles and the index of every field the panels show,
// looked up once by display name when the commodity is bound; and the text
// formats the panels share (prices with compact decimals, abbreviated
// volumes, tick times, limit highlighting).
//
// Colours are palette indexes: 0 black, 9 blue, 11 light cyan, 12 light
// red, 14 yellow, 15 white. Prices are scaled integers ("小數位數" decimals
// belong to the integer); 999999 in a bid or ask is a market order, which
// the panels show as "市價" and never format as a price; 0 is no price.
#include "kernel/CurStatus.h"
#include "kernel/Tick.h"

#include <cstdint>
#include <string>

class C_Commodity;

namespace N_FS2MixQuo {

inline constexpr int32_t kMarketOrderPrice = 999999;

// The price as decimal text, zero-padded to decimals + 1 digits (a minus
// sign before them), its last decimals characters as the compact digits
// 0x10-0x19; no decimal point. Colour 15 at the reference, 12 above, 11
// below. Decimals are clamped to 0-9.
std::string szCompactPrice(int32_t iPrice, int32_t iReference, int32_t iDecimals, int32_t& iColor);
// "0"; below 100000 (negative ones too) the number; from 1000000 the
// millions and "M"; else the thousands and "K" (both truncated).
std::string sVolumeText(int32_t iVolume);

class C_FS2CommodityData {
public:
    // The current-status fields, in the order of m_aiStatus.
    enum E_Status {
        kReference, kDecimals, kLimitUp, kLimitDown,
        kBid1, kBid2, kBid3, kBid4, kBid5, kBidVol1, kBidVol2, kBidVol3, kBidVol4, kBidVol5,
        kAsk1, kAsk2, kAsk3, kAsk4, kAsk5, kAskVol1, kAskVol2, kAskVol3, kAskVol4, kAskVol5,
        kInnerVolume, kOuterVolume, kTotalVolume, kBuyDeals, kSellDeals, kPeriodHigh, kPeriodLow,
        kStatusCount
    };
    enum E_Tick { kTickTime, kTickBid, kTickAsk, kTickTrade, kTickVolume, kTickCount };
    enum E_FuturesTick {
        kFutTime, kFutBuyOrders, kFutSellOrders, kFutBuyLots, kFutSellLots, kFutCount
    };
    static const char* const kStatusNames[kStatusCount];
    static const char* const kTickNames[kTickCount];
    static const char* const kFuturesTickNames[kFutCount];
    static constexpr const char* kFuturesTickKind = "期貨委買賣量";

    C_FS2CommodityData();

    // Refuses (false, nothing changed) a null or unresolved commodity;
    // otherwise takes its handles and field indexes. The futures tick handle
    // is replaced only for a commodity of the second futures market: a
    // stock bound after a futures commodity keeps the old one.
    bool bBind(const C_Commodity* pCommodity);
    bool bIsValid() const;
    bool bIsFuturesStyle() const { return m_bFutureA || m_bFutureB; }

    // A status value: 0 when the field is missing or there is no data.
    int32_t iStatus(E_Status e) const;
    // The compact price against the reference and decimals read now.
    std::string szPriceText(int32_t iPrice, int32_t& iColor) const;
    // "%02d:%02d:%02d" of the seconds since 1970: the UTC clock for a
    // futures-style commodity, eight hours earlier for the others (taken
    // from the seconds, so that the hour never goes below 0); a time below
    // one day (a stock's tick, seconds of the day) as it is. White on black.
    void vTimeCell(int64_t llTime, std::string& sText, int32_t& iFore, int32_t& iBack) const;
    // Price 0 leaves the text and gives colours 0 and 0; a price at or above
    // a nonzero limit-up is 14 on 12, at or below a nonzero limit-down 14 on
    // 9, else the price colour on 0.
    void vPriceCell(int32_t iPrice, std::string& sText, int32_t& iFore, int32_t& iBack) const;

    const C_Commodity* m_pCommodity = nullptr;  // not owned
    bool m_bFutureA = false;   // the "摩根" futures market
    bool m_bFutureB = false;   // the "台指" futures market
    int32_t m_iCurrentRow = 0; // the tick row the detail grid asks about
    N_ApKernel::C_CurStatus m_oCurStatus;
    int32_t m_aiStatus[kStatusCount];
    N_ApKernel::C_Tick m_oTick;
    int32_t m_aiTick[kTickCount];
    N_ApKernel::C_Tick m_oFuturesTick;
    int32_t m_aiFuturesTick[kFutCount];
};

// The tick field index of a name, -1 without tick data or such a field.
int iTickFieldIndex(const N_ApKernel::C_Tick& t, const char* pszName);

}  // namespace N_FS2MixQuo
