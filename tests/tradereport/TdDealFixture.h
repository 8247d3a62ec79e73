/*
 * Builds deal file images in memory, puts them where a query reads them and turns the query's
 * drawing back into cells a test can compare. Records are made field by field, joined into one
 * image, and written to the account's file under a temporary root. The fixture raises the screen,
 * the two font sizes and the root first, because the row positions depend on those sizes. A probe
 * attached to a query then collects each text with its place and colour, and vCells works back
 * from the place to line and column.
 */
#pragma once
// DEALDATA records as the back office writes them, a data root of their
// own, and a drawing probe that reads the texts a query drew back by line
// and column code.
#include "tradereport/TD_DEAL.h"

#include "support/GuiTestScreen.h"
#include "display/TextOut.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace N_TdTest {

using T_DealRecord = std::array<uint8_t, N_TradeReport::kTdDealRecordSize>;

// Each field is first written as empty text, so a field the caller doesn't name is not left as the
// zero bytes of r{}. The kind in byte 0 is '0' for an order and '1' for a deal, as the two helpers
// below pass it.
inline T_DealRecord tDealRecord(char cKind, std::initializer_list<std::pair<int, std::string>> fields) {
    T_DealRecord r{};
    r[0] = uint8_t(cKind);
    r[1] = ' ';
    for (int c = 0; c < N_TradeReport::kTdDealFieldCount; ++c) N_TradeReport::vPutTdDealField(r.data(), c, "");
    for (const auto& f : fields) N_TradeReport::vPutTdDealField(r.data(), f.first, f.second);
    return r;
}

// An order: number, stock, change text, quantity, buy/sell, time.
inline T_DealRecord tOrder(const std::string& sNumber, const std::string& sCode, const std::string& sChange,
                           const std::string& sQuantity, const std::string& sBuySell = "現買",
                           const std::string& sWas = "") {
    // Price and time are fixed. sWas goes to field 25 and holds the quantity before a change: a
    // cancel down to 400 from 1000 passes "400" and "1000".
    return tDealRecord('0', {{10, sNumber}, {11, sCode}, {12, sCode == "2330" ? "台積電" : "聯電"}, {6, sChange},
                             {0, sQuantity}, {1, "600.00"}, {22, sBuySell}, {13, "09:01:02"}, {25, sWas}});
}
// A deal: number, stock, price, quantity, amount, buy/sell, time.
inline T_DealRecord tDeal(const std::string& sNumber, const std::string& sCode, const std::string& sPrice,
                          const std::string& sQuantity, const std::string& sAmount,
                          const std::string& sBuySell = "現買", const std::string& sTime = "09:15:00") {
    return tDealRecord('1', {{10, sNumber}, {11, sCode}, {12, sCode == "2330" ? "台積電" : "聯電"}, {18, sPrice},
                             {15, sQuantity}, {19, sAmount}, {22, sBuySell}, {21, sTime}});
}

inline std::string sDealImage(const std::vector<T_DealRecord>& v) {
    std::string s;
    for (const T_DealRecord& r : v) s.append(reinterpret_cast<const char*>(r.data()), r.size());
    return s;
}

// The screen, a data root and the account's DEALDATA file.
class C_DealScreenTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeScreen("1280x1024", true);
        ASSERT_TRUE(bSetFontSize(16));
        ASSERT_TRUE(bSetThirdFontSize(16));
        vMakeRoot();
        // An output stream doesn't create folders, so without this the writes below would fail
        // silently.
        std::filesystem::create_directories(m_sRoot + "/DEALDATA");
        // Clearing comes first, as it would wipe an account set before it.
        m_tKey.vClear();
        m_tKey.vSetAccount("00001234");
    }
    void TearDown() override {
        vRemoveRoot();
        vDropScreen();
    }
    void vWriteDealData(const std::string& sImage, const std::string& sAccount = "00001234") {
        std::ofstream(m_sRoot + "/DEALDATA/" + sAccount + ".DAT", std::ios::binary) << sImage;
    }
    N_TradeReport::T_TdQueryKey m_tKey{};
};

// The texts drawn, in order.
struct T_Drawn {
    int x, y;
    std::string s;
    int iColour;
};
struct C_DrawProbe {
    std::vector<T_Drawn> v;
    // The hook captures the probe's address, so the probe must stay where it is for as long as the
    // query draws.
    void vAttach(N_TradeReport::C_TD_DEAL& q) {
        q.m_fnProbe = [this](int x, int y, const std::string& s, int c) { v.push_back({x, y, s, c}); };
    }
    // Line → column code → (trimmed text, colour) of the cells of a page.
    std::vector<std::map<int, std::pair<std::string, int>>> vCells(const N_TradeReport::C_TD_DATA& q) const {
        std::vector<std::map<int, std::pair<std::string, int>>> vLines;
        for (const T_Drawn& d : v) {
            for (int n = 0; n < q.m_nShownCount; ++n) {
                if (q.m_anColumnX[n] != d.x) continue;
                const int iLine = (d.y - 3 * iGetFontSize() - 20) / (iGetThirdFontSize() + 4);
                if (iLine < 0 || N_TradeReport::C_TD_DATA::iRowY(iLine) != d.y) continue;
                if (size_t(iLine) >= vLines.size()) vLines.resize(size_t(iLine) + 1);
                std::string s = d.s;
                // For a text of blanks alone find_first_not_of gives npos, and the minimum turns
                // that into erasing the whole text.
                s.erase(0, std::min(s.size(), s.find_first_not_of(' ')));
                vLines[size_t(iLine)][q.m_pFormat->vEntries[size_t(q.m_anShown[n])].cCode] = {s, d.iColour};
            }
        }
        return vLines;
    }
    // Gives the first match in drawing order, or null. The pointer goes stale once the probe
    // records another text.
    const T_Drawn* pFind(const std::string& sPrefix) const {
        for (const T_Drawn& d : v)
            if (d.s.rfind(sPrefix, 0) == 0) return &d;
        return nullptr;
    }
};

}  // namespace N_TdTest
