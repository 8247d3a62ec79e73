/*
 * Answers the list model's questions from small in-memory tables and records what the model asks
 * of its store. C_FakeSources keeps its tables public, so a test can change them before it calls
 * the model; stocks are known by their position in vRows, and the category tables refer to those
 * positions. C_RecordingStore hands out vFile on a load, keeps the locators last set in vSet and
 * the order of the other calls in vCalls. Free helpers build the two key forms: route keys for
 * futures, kind and code for the rest.
 */
#pragma once
// The user list editor's test sources: six name-table rows, three futures,
// four categories, two emerging stocks and one sector kind; and a store
// that records what a load and a save do.
#include "lists/UserListModel.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace userlisttest {

using namespace N_GridViewSetSelf;

// byRoute is the value that bIsTaiexFuture and bIsMsciFuture look for in the key, so 1 and 2 put a
// future on different boards and 3 belongs to neither.
inline T_StockInfoKeys tFutureKey(uint8_t byRoute, uint16_t wIndex) {
    T_StockInfoKeys k;
    vSetRouteKey(k, byRoute, wIndex, 1);
    return k;
}

// Rows: 0 1101 台泥, 1 2330 台積電, 2 23301 (a longer code holding 2330),
// 3 6488 環球晶 (kind 1), 4 H-1234 權證 (kind 2), 5 0050 (kind 5).
class C_FakeSources : public I_UserListSources {
public:
    // The position is the row's id in the category tables and in the tests, so a new row belongs
    // at the end. An empty short name makes the chosen list show the full name.
    std::vector<T_Record> vRows = {
        {0, 1101, "1101", "", "台泥"},  {0, 2330, "2330", "台積", "台積電"}, {2, 3301, "23301", "", "台積權"},
        {1, 6488, "6488", "", "環球晶"}, {2, 1234, "H-1234", "", "權證甲"},  {5, 50, "0050", "", "元大50"},
    };
    // A chosen future is stored as its position here: the key with index 20 is item 2.
    std::vector<T_StockInfoKeys> vFutures = {tFutureKey(1, 10), tFutureKey(1, 11), tFutureKey(2, 20)};
    std::map<int32_t, std::vector<int32_t>> mCategories = {{0, {0, 1}}, {1, {3}}};
    // Two plain categories, one coded 200 for the filter of the self-select editor, and one
    // without a code whose name is long enough to be cut.
    std::vector<std::pair<std::string, std::string>> vCategoryTexts = {
        {"01", "水泥"}, {"24", "半導體"}, {"200", "其他"}, {"", "一個名稱很長很長的分類"}};
    // Category 1 names row 1 twice, to check that the pane shows a row once. Categories 2 and 3
    // have no stocks.
    std::map<int32_t, std::vector<int32_t>> mCategoryRows = {{1, {1, 2, 1}}, {0, {0}}};
    std::vector<uint16_t> vEmerging = {7001, 7002};
    std::vector<uint16_t> vSectorKernel = {31};

    int32_t iRowCount() override { return static_cast<int32_t>(vRows.size()); }
    bool bGetRecord(int32_t i, T_Record& t) override {
        if (i < 0 || i >= iRowCount()) return false;
        t = vRows[static_cast<size_t>(i)];
        return true;
    }
    // Compares kind and number, not the text code: kind 2 with 3301 finds the row shown as 23301.
    // An unknown pair gives -1.
    int32_t iFindRow(int32_t iKind, uint16_t wCode) override {
        for (size_t i = 0; i < vRows.size(); ++i)
            if (vRows[i].byKind == iKind && vRows[i].wCode == wCode) return static_cast<int32_t>(i);
        return -1;
    }
    void vKindRows(int32_t iKind, std::vector<int32_t>& v) override {
        v.clear();
        for (size_t i = 0; i < vRows.size(); ++i)
            if (vRows[i].byKind == iKind) v.push_back(static_cast<int32_t>(i));
    }
    // Board 0 alone has categories; for the others the list comes back empty.
    void vCategories(int32_t iBoard, std::vector<int32_t>& v) override {
        v.clear();
        if (iBoard == 0) v = {0, 1, 2, 3};
    }
    bool bGetCategory(int32_t c, std::string& sCode, std::string& sName) override {
        if (c < 0 || c >= static_cast<int32_t>(vCategoryTexts.size())) return false;
        sCode = vCategoryTexts[static_cast<size_t>(c)].first;
        sName = vCategoryTexts[static_cast<size_t>(c)].second;
        return true;
    }
    // An unknown category gets an empty entry from the map's operator[], and so an empty list.
    void vCategoryRows(int32_t c, std::vector<int32_t>& v) override { v = mCategoryRows[c]; }
    bool bIsFuture(const T_CommodityLocator& t) override { return t.tKey.bIsNewForm(); }
    void vFutureKeys(std::vector<T_StockInfoKeys>& v) override { v = vFutures; }
    bool bIsTaiexFuture(const T_StockInfoKeys& k) override { return k.abyKey[3] == 1; }
    bool bIsMsciFuture(const T_StockInfoKeys& k) override { return k.abyKey[3] == 2; }
    // The three future texts start differently, so a test can tell which one the model used: F20
    // in the stock pane, 期貨20 in the chosen list.
    std::string sFutureCode(const T_StockInfoKeys& k) override { return "F" + std::to_string(k.wIndex()); }
    std::string sFutureDisplayName(const T_StockInfoKeys& k) override { return "期" + std::to_string(k.wIndex()); }
    std::string sFutureName(const T_StockInfoKeys& k) override { return "期貨" + std::to_string(k.wIndex()); }
    // Answers two kernel names, with kind 112 for emerging stocks and 95 for sector indexes. Any
    // other name leaves the list empty.
    void vKernelKeys(const char* psz, std::vector<T_StockInfoKeys>& v) override {
        v.clear();
        const std::string s = psz;
        const std::vector<uint16_t>& w = s == "興櫃" ? vEmerging : vSectorKernel;
        if (s != "興櫃" && s != "新大盤類股") return;
        for (uint16_t c : w) {
            T_StockInfoKeys k;
            vSetCommodityKey(k, s == "興櫃" ? 112 : 95, c);
            v.push_back(k);
        }
    }
    std::string sCommodityCode(uint16_t, uint16_t w) override { return std::to_string(w); }
    std::string sCommodityName(uint16_t wKind, uint16_t w) override {
        return (wKind == 112 ? "興" : "指") + std::to_string(w);
    }
    // Kinds run from 0 to iKinds - 1, and those in vEmptyKinds count as having no rows.
    int32_t iKinds = 7;
    std::vector<int32_t> vEmptyKinds;
    int32_t iKindDirectoryCount() override { return iKinds; }
    bool bKindHasRows(int32_t k) override {
        return k >= 0 && k < iKinds && std::find(vEmptyKinds.begin(), vEmptyKinds.end(), k) == vEmptyKinds.end();
    }
    // The two sector lookups are each other's inverse for the one pair 31 and 10303; 0 means
    // unknown.
    int32_t iSectorKindToCode(int32_t iKind) override { return iKind == 31 ? 10303 : 0; }
    int32_t iSectorCodeToKind(int32_t iCode) override { return iCode == 10303 ? 31 : 0; }
    T_CommodityLocator tLocatorOf(uint16_t wKind, uint16_t wCode) override {
        T_CommodityLocator t;
        vSetCommodityKey(t.tKey, wKind, wCode);
        // 7 lies outside the six rows, so it serves as a mark: a saved locator with iRow 7 came
        // through here. Kinds 112 and 95 have no row and keep the default.
        if (wKind != 112 && wKind != 95) t.iRow = 7;
        return t;
    }
    T_CommodityLocator tLocatorOfKey(const T_StockInfoKeys& k) override {
        T_CommodityLocator t;
        t.tKey = k;
        return t;
    }
    // The key-in lookup over these rows: under 4 characters a category code,
    // else the first stock of the text's first two characters; from 4 on a
    // stock's code, an emerging code or a futures code "TX<index>".
    std::vector<int32_t> vLookUpModes;
    // A negative result means nothing found, with out left as it was. iCategory is set only when a
    // category matched. The mode is recorded but does not change the search.
    int32_t iLookUpKeyIn(const std::string& s, int32_t iMode, T_CommodityLocator& out, int32_t& iCategory) override {
        vLookUpModes.push_back(iMode);
        iCategory = -1;
        const auto row = [&](int32_t r) {
            out = tOldKey(vRows[static_cast<size_t>(r)].byKind, vRows[static_cast<size_t>(r)].wCode);
            return r;
        };
        if (s.size() < 4) {
            // A category without stocks is passed over: "200" matches category 2, which is empty,
            // so the search goes on with the prefix "20" and ends at -1.
            for (size_t c = 0; c < vCategoryTexts.size(); ++c)
                if (vCategoryTexts[c].first == s && !mCategoryRows[static_cast<int32_t>(c)].empty()) {
                    iCategory = static_cast<int32_t>(c);
                    return row(mCategoryRows[iCategory].front());
                }
            std::vector<int32_t> v;
            vCodePrefixRows(s.substr(0, 2), v);
            // The comma first puts the group's first stock into out, then yields 1. For "23" that
            // stock is 2330.
            return v.empty() ? -1 : (row(v.front()), 1);
        }
        for (size_t r = 0; r < vRows.size(); ++r)
            if (vRows[r].sCode == s) return row(static_cast<int32_t>(r));
        for (uint16_t w : vEmerging)
            if (std::to_string(w) == s) return (out = tOldKey(112, w), 1);
        for (const T_StockInfoKeys& k : vFutures)
            if ("TX" + std::to_string(k.wIndex()) == s) return (out = tLocatorOfKey(k), 1);
        return -1;
    }
    // A code shorter than the prefix does not match, and an empty prefix matches every row.
    void vCodePrefixRows(const std::string& sPrefix, std::vector<int32_t>& v) override {
        v.clear();
        for (size_t r = 0; r < vRows.size(); ++r)
            if (vRows[r].sCode.compare(0, sPrefix.size(), sPrefix) == 0) v.push_back(static_cast<int32_t>(r));
    }

private:
    static T_CommodityLocator tOldKey(uint16_t wKind, uint16_t wCode) {
        T_CommodityLocator t;
        vSetCommodityKey(t.tKey, wKind, wCode);
        return t;
    }
};

class C_RecordingStore : public I_UserListStore {
public:
    // Returned by each load and left alone by a save, so a list saved here does not come back on
    // the next load.
    std::vector<T_CommodityLocator> vFile;
    // One text per call with its arguments, so a test can compare a whole sequence. vSetLocators
    // leaves no entry.
    std::vector<std::string> vCalls;
    std::vector<T_CommodityLocator> vSet;
    // Makes every save report failure; the attempt is still recorded.
    bool bFail = false;
    void vLoad(const std::string& s, int32_t n, uint8_t c, std::vector<T_CommodityLocator>& v) override {
        vCalls.push_back("load " + s + " " + std::to_string(n) + " " + std::to_string(c));
        v = vFile;
    }
    void vSetLocators(const std::vector<T_CommodityLocator>& v) override { vSet = v; }
    bool bSaveFile(const std::string& s) override {
        vCalls.push_back("save " + s);
        return !bFail;
    }
    void vLoadListMarks(const std::string& s) override { vCalls.push_back("marks " + s); }
    void vRefreshAlarmSettings(const std::string& s) override { vCalls.push_back("alarm " + s); }
};

// Builds an entry as a list file would hold it: kind and code, with the row at its default.
inline T_CommodityLocator tOldLocator(uint16_t wKind, uint16_t wCode) {
    T_CommodityLocator t;
    vSetCommodityKey(t.tKey, wKind, wCode);
    return t;
}


}  // namespace userlisttest
