/*
 * Turns a first-generation result list into text and sends it to the line printer.
 * vPrintSmartSelectionResult asks for the range, fills a print job and hands it to
 * vPrintFSResultText, which writes the description of the search first and the boxed table after
 * it. The text leaves through the job's fnOut, and fnStop, when set, is asked before each display
 * item in use and each table row. The job only borrows the entries and the group, which must stay
 * alive until the text is out.
 */
#include "screening/FsResultPrint.h"

#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/LinePrinter.h"
#include "download/TeleFiles.h"
#include "formula/firstgen/FsCompiler.h"
#include "formula/firstgen/FsParser.h"
#include "formula/firstgen/FsResultCache.h"
#include "formula/firstgen/FsStore.h"
#include "frame/ScreenHelpers.h"
#include "screening/FsDisplay.h"
#include "screening/FsResultList.h"
#include "screens/statistics/TablePrinter.h"

#include <cstdio>
#include <cstring>

namespace {

std::string sFsPeriodText(const std::string& sLine) {
    char sz[32];
    if (!sLine.empty() && sLine[0] == 'M') {
        // The third character counts units of five minutes from '0': '3' gives 15 and '<', twelve
        // places after '0', gives 60.
        const int d = sLine.size() > 2 ? sLine[2] - '0' : 0;
        std::snprintf(sz, sizeof sz, "<%2d分線>  ", 5 * d);
        return sz;
    }
    // A line too short to carry a period character counts as day, like every character other than
    // '2' and '3'.
    const char c = sLine.size() > 2 ? sLine[2] : 0;
    return c == '2' ? "< 週線 > " : c == '3' ? "< 月線 > " : "< 日線 > ";
}

void vPrintCondition(const T_FSPrintJob& t) {
    const std::string s30(30, ' ');
    t.fnOut(s30 + "┌─────────────────┐\n");
    t.fnOut(s30 + "│    雲梭星證券即時行情分析系統    │\n");
    t.fnOut(s30 + "└─────────────────┘\n");
    t.fnOut("  表列名稱 : 智 慧 選 股\n");
    char szDate[32] = {};
    N_Frame::sFormatTradeDate(t.iDataDay, szDate, sizeof szDate, 0);
    t.fnOut(std::string("  資料日期 : ") + szDate + "\n");
    const T_FSDispGroup& g = *t.pGroup;
    const int iSearch = g.iSearchCode;
    if (iSearch < 0 || iSearch >= 100) {
        t.fnOut(std::string("  搜尋條件 : ") + pszFSScopeText(iSearch) + "\n");
    } else {
        std::string sLine;
        if (bReadFormulaLine(iSearch, sLine, 0)) {
            char sz[32];
            // Conditions and formulas are numbered from 0 inside and from 1 on paper.
            std::snprintf(sz, sizeof sz, "條件%-2d = ", iSearch + 1);
            // The formula text brings its own line end, so none is added here. A condition whose
            // line cannot be read prints no search line.
            t.fnOut(std::string("  搜尋條件 : ") + sz + sFSPrintFormulaText(sLine));
        }
    }
    char sz[48];
    std::snprintf(sz, sizeof sz, "%d\n", static_cast<int>(t.pEntries->size()));
    t.fnOut(std::string("  合格股票數 : ") + sz + "\n");
    t.fnOut("  顯示項目 : ");
    bool bFirst = true;
    for (int k = 0; k < 6; ++k) {
        const int n = g.aiDisplay[k];
        if (n < 0 || n >= 100) continue;
        if (t.fnStop && t.fnStop()) return; // the rest of the description and the sort line are skipped
        std::string sLine;
        if (!bReadFormulaLine(n, sLine, 1)) continue;
        // The first item follows the heading on its line; later ones are indented by the heading's
        // 13 columns to stand below it.
        if (!bFirst) t.fnOut(std::string(13, ' '));
        bFirst = false;
        std::string sLabel;
        if (C_FS_NameMap* p = pFormulaNames()) sLabel = p->szLabel(n + 1);
        if (sLabel.size() > 12) sLabel.resize(12);
        t.fnOut(sLabel); // a text, never a format
        t.fnOut(sFSPrintFormulaText(sLine));
    }
    t.fnOut("\n");
    if (t.iSortColumn < 0 || t.iSortColumn > 5) {
        t.fnOut("  排序方式 : 依股票順序\n");
    } else {
        std::snprintf(sz, sizeof sz, "  排序方式 : 依公式%d大小\n", g.aiDisplay[t.iSortColumn] + 1);
        t.fnOut(sz);
    }
}

void vPrintBody(const T_FSPrintJob& t) {
    const T_FSDispGroup& g = *t.pGroup;
    t.fnOut("┌──┬───────┬─────┬─────┬─────┬─────┬─────┬─────┐\n");
    std::string s = "│名次│ 股  名   代碼  ";
    for (int k = 0; k < 6; ++k) {
        const int n = g.aiDisplay[k];
        // An unused slot still takes its 10 columns, as wide as the heading of a used one, so the
        // box stays aligned.
        if (n < 0 || n >= 100) {
            s += "│          ";
        } else {
            char sz[16];
            std::snprintf(sz, sizeof sz, "公式%-2d", n + 1);
            s += std::string("│    ") + sz;
        }
    }
    t.fnOut(s + "│\n");
    t.fnOut("├──┼───────┼─────┼─────┼─────┼─────┼─────┼─────┤\n");
    // The range comes from the dialog, so both ends are clamped to the list before they are used
    // as indexes.
    const int iLast = std::min(t.iLast, static_cast<int>(t.pEntries->size()));
    for (int p = std::max(0, t.iFirst); p < iLast; ++p) {
        // Leaving the loop rather than the function lets the closing border still be printed.
        if (t.fnStop && t.fnStop()) break;
        const T_FSResultEntry& e = (*t.pEntries)[static_cast<size_t>(p)];
        char sz[16];
        std::snprintf(sz, sizeof sz, "%3d", p + 1);
        std::string sRow = std::string("│") + sz + " │ " + e.sName + "  " + e.sCode;
        if (e.sCode.size() < 7) sRow += std::string(7 - e.sCode.size(), ' ');
        for (int k = 0; k < 6; ++k) {
            const int n = g.aiDisplay[k];
            // A blank, eight characters of value and one of mark fill the same 10 columns as the
            // heading.
            if (n < 0 || n >= 100) sRow += "│          ";
            else sRow += "│ " + sFSPrintValue(e.afValue[k], e.aiMark[k]);
        }
        t.fnOut(sRow + "│\n");
    }
    t.fnOut("└──┴───────┴─────┴─────┴─────┴─────┴─────┴─────┘\n");
}

// The printing base's range dialog and job around the text.
class C_CPRN_FS : public C_CPRN {
public:
    explicit C_CPRN_FS(int iCount) {
        m_pszTitle = "智 慧 選 股";
        m_iRecordCount = iCount;
        // The range starts out as the whole list, the end exclusive.
        m_iFirstPrint = 0;
        m_iLastPrint = iCount;
    }
    // The base's printing hooks stay empty because vPrintFSResultText writes the heading and the
    // rows.
    void vPrintColumnHeads() override {}
    void vPrint() override {}
    static bool bStop() { return bStopRequested(); }
};

} // namespace

// The result is nine bytes long: eight for the value and one for the mark. 123456.78 does not fit
// with two decimals and becomes "  123457".
std::string sFSPrintValue(float fValue, int iMark) {
    std::string s;
    if (fValue >= 100000000.0f) {
        s = "++++++++";
    } else if (fValue <= -10000000.0f) {
        s = "--------";
    } else {
        char sz[64];
        std::snprintf(sz, sizeof sz, "%8.2f", static_cast<double>(fValue));
        if (std::strlen(sz) > 8) std::snprintf(sz, sizeof sz, "%8.0f", static_cast<double>(fValue));
        s = sz;
    }
    s += iMark > 0 ? '\x0E' : iMark < 0 ? '\x0F' : ' ';
    return s;
}

std::string sFSPrintFormulaText(const std::string& sLine) {
    const std::string sPeriod = sFsPeriodText(sLine);
    std::string s = sPeriod;
    // Counts the columns used on the current line, the period text included.
    int iWidth = static_cast<int>(sPeriod.size()) + 10;
    // The first four characters are the line's prefix; a line without more gives the period text
    // alone.
    const std::string sText = sLine.size() > 4 ? sLine.substr(4) : std::string();
    const char* p = sText.c_str();
    char szToken[FS_TOKEN_BUFFER];
    while (p && (p = pFSNextToken(p, szToken)) != nullptr) {
        std::string sWord;
        if (!bTokenToDisplayText(szToken, sWord)) {
            // A token that cannot be put into words ends the text with the token itself and an
            // error mark.
            s += std::string(szToken) + "...錯誤\n";
            return s;
        }
        const int n = static_cast<int>(sWord.size());
        // Words are moved whole: at width 105 a word of 6 would reach 111, so it starts a new line
        // and the count restarts at 10.
        if (iWidth + n > 110) {
            s += "\n" + std::string(13, ' ');
            iWidth = 10;
        }
        s += sWord + " ";
        iWidth += n + 1;
    }
    return s + "\n";
}

void vPrintFSResultText(const T_FSPrintJob& t) {
    // fnStop may be left empty, but these three are needed.
    if (!t.pEntries || !t.pGroup || !t.fnOut) return;
    vPrintCondition(t);
    vPrintBody(t);
}

void vPrintSmartSelectionResult(const std::vector<T_FSResultEntry>& a, int iSortColumn) {
    C_CPRN_FS tPrinter(static_cast<int>(a.size()));
    if (tPrinter.iSelectPrintRange() != 1) return;
    T_FSPrintJob t;
    t.pEntries = &a;
    t.pGroup = &rFSCurrentGroup();
    t.iSortColumn = iSortColumn;
    t.iDataDay = lLastDataDay("1000");
    // Read only after the dialog, which may have changed the range set by the constructor.
    t.iFirst = tPrinter.m_iFirstPrint;
    t.iLast = tPrinter.m_iLastPrint;
    t.fnOut = [](const std::string& s) { vPrinterTextOut(s); };
    t.fnStop = [] { return C_CPRN_FS::bStop(); };
    vPrintFSResultText(t);
    // Reached after a stopped printout as well, so the print job is ended either way.
    tPrinter.vEndPrintJob();
}
