#include "convert/QuoteTableExport.h"

#include "convert/BarTextExport.h"
#include "convert/MarginTextExport.h"
#include "convert/TextExportFormat.h"
#include "decode/CurStatus.h"
#include "decode/OldKindCount.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/LittleEndian.h"
#include "lists/KindCounts.h"
#include "platform/WinPath.h"
#include "shell/AppAccessors.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>

namespace N_TextExport {

namespace {

// The program keeps none of these tables yet: each is traced once.
class C_AbsentQuoteSources : public I_QuoteTableSources {
public:
    bool bMarketSummary(int, T_MarketSummary&) override { return bAbsent(m_summary, "the market summary tables"); }
    bool bDailyCloses(const std::string&, double&, double&) override {
        return bAbsent(m_daily, "the international daily data files");
    }
    bool bLiveSlot(int, int32_t&, int32_t&) override { return bAbsent(m_live, "the international quote table"); }
    bool bExportJpRanking(const std::string&) override { return bAbsent(m_jp, "the institutional rankings JP.TXT"); }

private:
    static bool bAbsent(std::once_flag& f, const char* pszWhat) {
        std::call_once(f, [&] { iBugOut(0, "[TextExport] not built: %s", pszWhat); });
        return false;
    }
    std::once_flag m_summary, m_daily, m_live, m_jp;
};

I_QuoteTableSources* g_pSources = nullptr;

I_QuoteTableSources& rSources() { return g_pSources ? *g_pSources : rAbsentQuoteTableSources(); }

// Written as is ("wb"); false when the file cannot be opened or written.
bool bWriteBytes(const std::string& sPath, const std::string& s) {
    std::string sParent, sName;
    N_Platform::vSplitWinPath(sPath, sParent, sName);
    std::error_code ec;
    if (!sParent.empty()) std::filesystem::create_directories(N_Platform::sNativePath(sParent), ec);
    FILE* f = N_Platform::pOpenFile(sPath, "wb");
    if (!f) {
        iBugOut(0, "[轉換成文字檔] 無法開檔[%s]", sPath.c_str());
        return false;
    }
    const bool bOk = std::fwrite(s.data(), 1, s.size(), f) == s.size();
    if (std::fclose(f) == 0 && bOk) return true;
    iBugOut(0, "[轉換成文字檔] 寫檔失敗[%s]", sPath.c_str());
    std::remove(N_Platform::sNativePath(sPath).c_str());
    return false;
}

constexpr const char* kMarketHeading =
    "股名,代碼,漲跌,昨日量,昨收,漲停,跌停,開盤,最高,最低,買進,賣出,成交,總量,現量,內盤,外盤,定價量,昨定價量";

const char* pszMarketFile(int iKind) {
    switch (iKind) {
        case 0: return "TSE.TXT";
        case 1: return "OTC.TXT";
        case 4: return "TFE.TXT";
        case 3: return "TWI.TXT";
        default: return nullptr;
    }
}

// The total bid and ask quantities: the stock rows keep them right behind
// the record; a TAIEX futures row keeps them as the first two values of its
// book extension (lTfeValue1, lTfeValue2).
void vTotals(int iKind, const std::vector<uint8_t>& v, int32_t& lBid, int32_t& lAsk) {
    const size_t o = sizeof(T_CUR_STATUS) + (iKind == 4 ? offsetof(T_TfeCurExt, alTfeValue) : 0);
    lBid = lAsk = 0;
    if (v.size() < o + 8) return;
    lBid = N_LittleEndian::i32(v.data(), static_cast<int>(o));
    lAsk = N_LittleEndian::i32(v.data(), static_cast<int>(o + 4));
}

}  // namespace

void vSetQuoteTableSources(I_QuoteTableSources* p) { g_pSources = p; }

I_QuoteTableSources& rAbsentQuoteTableSources() {
    static C_AbsentQuoteSources tAbsent;
    return tAbsent;
}

bool bIsPseudoQuoteRow(uint16_t w) {
    const int16_t s = static_cast<int16_t>(w);
    return s == -80 || (s >= -64 && s <= -46) || (s >= -32 && s <= -2);
}

std::string sQuoteTableText(int iKind, const std::vector<T_QuoteTableRow>& vRows) {
    const bool bTotals = iKind != 3;
    std::string s = std::string(kMarketHeading) + (bTotals ? ",買量,賣量\r\n" : "\r\n");
    bool bCommaTraced = false;
    for (const T_QuoteTableRow& r : vRows) {
        if (bIsPseudoQuoteRow(r.wCodeWord)) continue;
        if (!r.sName.empty()) vShowExportStatus("即時:" + r.sName);
        if (r.vRecord.size() < sizeof(T_CUR_STATUS)) continue;
        T_CUR_STATUS c;
        std::memcpy(&c, r.vRecord.data(), sizeof c);
        // The names are written unquoted, as the table's readers take them.
        if (!bCommaTraced && r.sName.find(',') != std::string::npos) {
            iBugOut(0, "[轉換成文字檔] 名稱含逗號[%s]", r.sName.c_str());
            bCommaTraced = true;
        }
        std::string sCode = r.sCode;
        if (sCode.size() >= 5 && sCode[4] == ' ') sCode.resize(4);
        std::string sChange = "0";
        if (c.lRefPrice >= 1 && c.lPrice >= 1 && c.lRefPrice != c.lPrice) {
            sChange.clear();
            vAppendF(sChange, "%+3.2f", (c.lPrice - c.lRefPrice) / 100.0);
        }
        vAppendF(s, "%s,%s,%s,%ld", r.sName.c_str(), sCode.c_str(), sChange.c_str(), static_cast<long>(c.lYestVolume));
        for (int32_t l : {c.lRefPrice, c.lUpLimit, c.lDownLimit, c.lOpen, c.lHigh, c.lLow, c.lBid, c.lAsk, c.lPrice})
            vAppendF(s, ",%3.2f", l / 100.0);
        for (int32_t l : {c.lTotalVolume, c.lCurVolume, c.lInnerVolume, c.lOuterVolume, c.lFixedVolume, c.lYestFixedVolume})
            vAppendF(s, ",%ld", static_cast<long>(l));
        if (bTotals) {
            int32_t lBid = 0, lAsk = 0;
            vTotals(iKind, r.vRecord, lBid, lAsk);
            vAppendF(s, ",%ld,%ld", static_cast<long>(lBid), static_cast<long>(lAsk));
        }
        s += "\r\n";
    }
    return s;
}

std::vector<T_QuoteTableRow> vQuoteTableRows(int iKind) {
    std::vector<T_QuoteTableRow> v;
    const T_KindCounts* p = pGetKindCounts();
    if (!p || !p->m_pLocators) return v;
    int iIndex = -1;
    for (int i = 0; i < 8; ++i)
        if (T_KindCounts::kKinds[i] == iKind) iIndex = i;
    if (iIndex < 0) return v;
    const int32_t iFirst = iKind == 0 ? 0 : p->iSumUpTo(iKind);
    const int32_t n = p->m_aiCounts[iIndex];
    for (int32_t i = 0; iFirst >= 0 && i < n && iFirst + i < p->m_iTotal; ++i) {
        const T_CommodityLocator& t = p->m_pLocators[static_cast<size_t>(iFirst + i)];
        T_QuoteTableRow r;
        r.wCodeWord = t.tKey.wCode();
        int iRowKind = t.tKey.wKind();
        if (iRowKind > 255 && t.tKey.bExtraZero()) iRowKind = 4;
        r.sName = t.sGetName();
        r.sCode = t.sGetCode();
        if (!bIsPseudoQuoteRow(r.wCodeWord) && t.iRow >= 0 && t.iRow < iGetOldKindCount(iRowKind)) {
            const uint8_t* pRecord = pGetOldCurRecord(iRowKind, t.iCurrentRow);
            if (pRecord) r.vRecord.assign(pRecord, pRecord + iOldCurRowSize(iRowKind));
        }
        v.push_back(std::move(r));
    }
    return v;
}

int iExportQuoteTable(const std::string& sFolder, int iKind) {
    const char* pszFile = pszMarketFile(iKind);
    if (!pszFile) return 1;
    // The market tables go under the text folder's CurTXT.
    const std::string sPath = sTxtFilePath(sFolder, pszFile);
    return bWriteBytes(sPath, sQuoteTableText(iKind, vQuoteTableRows(iKind))) ? 0 : 1;
}

int iExportIndexTable(const std::string& sFolder) {
    std::string s =
        "名稱,昨收,指數,漲跌,金額,委買張數,委買筆數,平均買張,委賣張數,委賣筆數,平均賣張,成交張數,成交筆數,平均成交,"
        "漲停家數,跌停家數,平盤家數,上漲家數,下跌家數\r\n";
    vShowExportStatus("大盤類股");
    for (int iMarket = 0; iMarket < 2; ++iMarket) {
        T_MarketSummary t;
        if (!rSources().bMarketSummary(iMarket, t)) return 1;
        const char* pszName = iMarket == 0 ? "集中" : "店頭";
        if (t.iIndexPosition < 0) {
            vAppendF(s, "%s,0,0,0,0,", pszName);
        } else {
            const float fPrev = static_cast<float>(t.lPrevClose / 100.0);
            const float fIndex = static_cast<float>(t.lIndex / 100.0);
            const float fChange = fIndex - fPrev;
            const double dAmount = t.lTurnover / 1000.0;
            if (fChange != 0)
                vAppendF(s, "%s,%3.2f,%3.2f,%+3.2f,%4.3f,", pszName, fPrev, fIndex, fChange, dAmount);
            else
                vAppendF(s, "%s,%3.2f,%3.2f,0,%4.3f,", pszName, fPrev, fIndex, dAmount);
        }
        if (t.iOrderSlot < 0) {
            s += "0,0,0,0,0,0,0,0,0,";
        } else {
            auto avg = [](int32_t lLots, int32_t lCount) { return lCount > 0 ? static_cast<double>(lLots) / lCount : 0.0; };
            vAppendF(s, "%ld,%ld,%3.2f,%ld,%ld,%3.2f,%ld,%ld,%3.2f,", static_cast<long>(t.lBidLots),
                     static_cast<long>(t.lBidCount), avg(t.lBidLots, t.lBidCount), static_cast<long>(t.lAskLots),
                     static_cast<long>(t.lAskCount), avg(t.lAskLots, t.lAskCount), static_cast<long>(t.lTradeLots),
                     static_cast<long>(t.lTradeCount), avg(t.lTradeLots, t.lTradeCount));
        }
        vAppendF(s, "%d,%d,%d,%d,%d\r\n", t.iLimitUp, t.iLimitDown, t.iUnchanged, t.iRising, t.iFalling);
    }
    return bWriteBytes(sFolder + "\\INDEX.TXT", s) ? 0 : 1;
}

int iExportWorldTable(const std::string& sFolder, int iHour, int iMinute) {
    struct T_Item {
        const char* pszName;
        const char* pszSymbol;
        int iScale;
    };
    static constexpr T_Item kItems[] = {{"日圓", "USJPY", 100}, {"歐元", "USXEY", 10000}, {"英鎊", "GBUSY", 10000},
                                        {"瑞郎", "USCHY", 10000}, {"台幣", "USTDY", 1000}, {"美科", "NSDQY", 100},
                                        {"道瓊", "DJIA", 10},     {"ＳＰ", "SPY", 100},     {"日經", "SGNIY", 1},
                                        {"恆生", "HKHAY", 1}};
    const bool bDaily = iHour == 7 || (iHour == 8 && iMinute <= 45);
    std::string s = "名稱,昨收,現價,漲跌\r\n";
    for (int i = 0; i < 10; ++i) {
        const T_Item& it = kItems[i];
        std::string sValues;
        if (bDaily) {
            double dPrev = 0, dLast = 0;
            if (!rSources().bDailyCloses(it.pszSymbol, dPrev, dLast)) return 1;
            const double dChange = dPrev > 0 && dLast > 0 ? dLast - dPrev : 0;
            const char* pszFormat = it.iScale == 1      ? "%1.0f,%1.0f,%+1.0f"
                                    : it.iScale == 10   ? "%2.1f,%2.1f,%+2.1f"
                                    : it.iScale == 100  ? "%2.2f,%2.2f,%+2.2f"
                                    : it.iScale == 1000 ? "%4.3f,%4.3f,%+4.3f"
                                                        : "%5.4f,%5.4f,%+5.4f";
            vAppendF(sValues, pszFormat, dPrev, dLast, dChange);
        } else {
            int32_t lPrev = 0, lCurrent = 0;
            if (!rSources().bLiveSlot(i, lPrev, lCurrent)) return 1;
            const int32_t lChange = lPrev >= 1 && lCurrent >= 1 ? lCurrent - lPrev : 0;
            if (it.iScale == 1) {
                vAppendF(sValues, "%ld,%ld,%+ld", static_cast<long>(lPrev), static_cast<long>(lCurrent), static_cast<long>(lChange));
            } else {
                const char* pszFormat = it.iScale == 10    ? "%2.1lf,%2.1lf,%+2.1lf"
                                        : it.iScale == 100 ? "%2.2lf,%2.2lf,%+2.2lf"
                                        : it.iScale == 1000 ? "%4.3lf,%4.3lf,%+4.3lf"
                                                            : "%5.4lf,%5.4lf,%+5.4lf";
                const double d = it.iScale;
                vAppendF(sValues, pszFormat, lPrev / d, lCurrent / d, lChange / d);
            }
        }
        vShowExportStatus(std::string("即時:") + it.pszName);
        vAppendF(s, "%s,%s\r\n", it.pszName, sValues.c_str());
    }
    return bWriteBytes(sFolder + "\\M_INDEX.TXT", s) ? 0 : 1;
}

int iExportQuoteTables() {
    const std::string sFolder = "CurTXT";
    if (!bPathExists(sFolder) && !bMakeDirectoryTree(sFolder)) iBugOut(0, "[轉換成文字檔] 無法建立[%s]", sFolder.c_str());
    int iTable = 0;
    for (int iKind : {0, 1, 4, 3}) {
        ++iTable;
        if (iExportQuoteTable(sFolder, iKind) != 0) return iTable;
    }
    if (iExportIndexTable(sFolder) != 0) return 5;
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    if (iExportWorldTable(sFolder, tm.tm_hour, tm.tm_min) != 0) return 6;
    if (!bExportMarginRanking(sFolder, vListAllStocks())) return 7;
    if (!rSources().bExportJpRanking(sFolder)) return 8;
    return 0;
}

}  // namespace N_TextExport
