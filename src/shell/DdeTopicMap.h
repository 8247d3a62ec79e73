#pragma once
// The topics and items of the DDE server: a topic is a commodity code (or
// an option series "<code>-<strike>-<C|P>"), an item one of the quote
// fields of the item table. Values go out as one-cell XlTable strings; a
// new link announces its value once, then only when it changes. The map is
// touched by the server thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A commodity as the DDE server reads it, through its current-status handle.
class I_DdeCommodity {
public:
    virtual ~I_DdeCommodity() = default;
    // Served through its I_CurStatus interface (foreign and derived data):
    // bids and asks are "買進價"/"賣出價" there, prices have 2 decimals.
    virtual bool bInterfaceServed() = 0;
    // The field of that display name in the record layout; -1 without one.
    virtual int iFieldIndex(const std::string& sFieldName) = 0;
    // Its key is one whose record state gives values (not state 4: key
    // bytes 0 and 3 both zero).
    virtual bool bKeyReadable() = 0;
    // The current-status handle has data.
    virtual bool bHasData() = 0;
    virtual int32_t iValue(int iField) = 0;
    // The current-status field "小數位數".
    virtual int iDecimals() = 0;
    // True once per change of the field since the last test.
    virtual bool bChanged(int iField) = 0;
};

class I_DdeQuoteSource {
public:
    virtual ~I_DdeQuoteSource() = default;
    // The commodity of a code text; null when it is not valid.
    virtual std::unique_ptr<I_DdeCommodity> pResolve(const std::string& sCode) = 0;
    // The option series on the underlying's record key with the strike
    // (bytes 4-7) and the letter 'C' or 'P' (byte 8); null when not valid.
    virtual std::unique_ptr<I_DdeCommodity> pResolveOption(const std::string& sUnderlying, int32_t iStrike, char cLetter) = 0;
};
// Null restores the stand-in, which resolves nothing (traced once).
void vSetDdeQuoteSource(I_DdeQuoteSource* p);
I_DdeQuoteSource& rDdeQuoteSource();

struct T_DdeItemSpec {
    const char* pszEnglish;  // nullptr: none
    const char* pszChinese;
    const char* pszField;
    const char* pszInterfaceField;  // for interface-served commodities
    bool bPrice;
};
// The item table entry of an item name: English names without regard to
// case, Chinese names exactly; null when none.
const T_DdeItemSpec* pFindDdeItem(const std::string& sItem);

// The one-cell XlTable string: 13 + n bytes for a text of n (at most 39).
size_t iBuildXlTableText(uint8_t* pBuffer, const std::string& sText);
constexpr size_t kXlTableMax = 13 + 39;
// Decodes it back; false when the bytes are not such a table.
bool bParseXlTableText(const uint8_t* p, size_t uLength, std::string& sText);

constexpr size_t kDdeTopicMax = 29;
constexpr size_t kDdeItemMax = 19;

// The DDE quote item store: topics by text, each with its commodity and its
// advised items. C_DdeItemStore, T_DdeTopic and T_DdeItem below are its
// names as the kernel side knows them.
class C_DdeTopicMap {
public:
    // One advised item of a topic.
    struct T_DdeItemEntry {
        int32_t iField = -1;   // in the commodity's layout; -1 without one
        uint8_t byNew = 1;     // 1 until its first value went out
        uint8_t byPrice = 0;   // 1: formatted with decimals
        bool bNameItem = false;
    };
    // One topic: its commodity (owned) and its advised items by text.
    struct T_DdeTopicEntry {
        std::unique_ptr<I_DdeCommodity> pCommodity;
        std::map<std::string, T_DdeItemEntry> mapItems;
    };

    bool bConnectTopic(const std::string& sTopic);
    bool bStartAdvise(const std::string& sTopic, const std::string& sItem);
    bool bStopAdvise(const std::string& sTopic, const std::string& sItem);
    // The value text (at most 39 bytes); false for an unknown topic or a
    // commodity without readable values.
    bool bFormatValue(const std::string& sTopic, const std::string& sItem, std::string& sText);
    // The (topic, item) pairs whose value is new or changed, sorted.
    bool bCollectChanged(std::vector<std::pair<std::string, std::string>>& vPairs);
    void vClear();
    bool bHasTopic(const std::string& sTopic) const { return m_mapTopics.count(sTopic) != 0; }

    // The store's operations: a connect, an advise start and stop, the
    // value of an advise (into the caller's zeroed 50-byte buffer).
    bool bAddTopic(const std::string& sTopic) { return bConnectTopic(sTopic); }
    bool bAddItem(const std::string& sTopic, const std::string& sItem) { return bStartAdvise(sTopic, sItem); }
    bool bRemoveItem(const std::string& sTopic, const std::string& sItem) { return bStopAdvise(sTopic, sItem); }
    bool bGetItemText(const std::string& sTopic, const std::string& sItem, char (&acOut)[50]);

private:
    std::map<std::string, T_DdeTopicEntry> m_mapTopics;
};

using C_DdeItemStore = C_DdeTopicMap;
using T_DdeTopicEntry = C_DdeTopicMap::T_DdeTopicEntry;
using T_DdeItemEntry = C_DdeTopicMap::T_DdeItemEntry;
using T_DdeTopic = T_DdeTopicEntry;
using T_DdeItem = T_DdeItemEntry;

// The value text of a raw value: "%ld" without decimals, else the value
// divided by 10^decimals with 1 to 5 places.
std::string sDdeValueText(int32_t iValue, int iDecimals);
