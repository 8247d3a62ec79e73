#pragma once
// The LAN clients' requests to their data server, all beginning with 0xD1:
// a client forwards the tick back-fill requests it does not queue itself;
// the data server turns each back into a request of its own back-fill
// manager (whose answers reach every client through the relay), registers
// pushed commodities, and answers an option-rows request.
//
//   C9 / CE   6 bytes: kind low byte, code word, forced flag (stock / lending)
//   CA       15 bytes: flag a, flag b, the 11-byte key (contract or spread)
//   CB       51 bytes: flag a, flag b, key, the 36-byte reader query block
//   CC      4 + n   : n (16-bit), a raw back-fill request
//   CD      4 + n   : n (16-bit), a data set describing a tick handle
//   '$'             : '+' / '-', the key form 'C', 'A' or 'c', the key part
//   '*'     11 bytes: 'A', 1, the 7-byte option series id
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

constexpr int kLanReaderBlock = 36;
constexpr int kOptionRowBytes = 182;
constexpr int kOptionRowReply = 192;

// The client side's way out: this node is a LAN client, and the relay.
struct T_LanForwardHooks {
    std::function<bool()> fnLanClient;
    std::function<void(const uint8_t*, int)> fnSend;
    // The contract a near/far-month pseudo key (byte 0 0xFF or 0xFE)
    // stands for; false when it cannot be resolved.
    std::function<bool(const uint8_t*, uint8_t*)> fnResolvePseudoKey;
};
T_LanForwardHooks& rLanForwardHooks();

// "台灣股票" and "港股" send 0xC9, "台灣股票借券可賣" 0xCE; any other group nothing.
void vForwardKeyReq(const uint8_t* pbyKey, bool bForced, const std::string& sGroup);
void vForwardContractReq(const uint8_t* pbyKey, bool bFlagA, bool bFlagB);
// pbyBlock: the 36-byte query (id 16, name 16, query number 32-bit).
void vForwardReaderReq(const uint8_t* pbyKey, const uint8_t* pbyBlock, bool bFlagA, bool bFlagB);
// The tick handle description ("C_Tick": strKey, TickName, Command) with
// the request mode; false when it is too long for one request.
bool bForwardTickDataReq(const std::string& sKey, const std::string& sTickName, const std::string& sCommand,
                         const std::string& sMode);
// The 36-byte query block of an id, a name and a query number.
std::vector<uint8_t> vReaderBlock(const std::string& sId, const std::string& sName, int32_t iQuery);

// What the data server does with the requests.
struct T_LanRequestServices {
    std::function<void(const uint8_t* pbyKey, bool bForced)> fnStockBackFill;
    std::function<void(const uint8_t* pbyKey, bool bForced)> fnLendingBackFill;
    // Spreads (key byte 3 0x96) and other contracts.
    std::function<void(const uint8_t* pbyKey, bool bFlagA, bool bFlagB, bool bSpread)> fnContractBackFill;
    std::function<void(const uint8_t* pbyKey, const std::string& sId, const std::string& sName, int32_t iQuery,
                       bool bFlagA, bool bFlagB)>
        fnReaderBackFill;
    std::function<void(const uint8_t*, int)> fnRawBackFill;
    // False when the key text does not resolve to a commodity.
    std::function<bool(const std::string& sKey, const std::string& sTickName, const std::string& sCommand,
                       const std::string& sMode)>
        fnTickDataBackFill;
    std::function<bool(const uint8_t* pbyKey)> fnRegisterPush;
    // The option status table: the length of row list 0 or 1 of a series
    // (-1 without the table) and one of its rows; each call takes the
    // table's lock itself.
    std::function<int(const uint8_t* pbySeries, int iList)> fnOptionRowCount;
    std::function<bool(const uint8_t* pbySeries, int iList, int iIndex, uint8_t* pbyRow)> fnOptionRow;
    // The reply channel ("TS ServerSendPacket Channel": the relay sends it to all).
    std::function<void(const uint8_t*, int)> fnReply;
};

// True for the back-fill and option-rows requests it handled; false for the
// subscription form and for requests it drops.
bool bServeLanRequest(const uint8_t* p, int iLength, const T_LanRequestServices& t);
void vSendOptionRows(const uint8_t* pbySeries, const T_LanRequestServices& t);
