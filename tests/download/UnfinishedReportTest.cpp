// The report of the kinds whose download did not finish, as the program
// draws it: a window centred on the screen, 31 half-width characters wide
// and one text line high per kind, the lines in colour 14 in table order;
// the screen under it comes back when the report closes.
#include "download/DailyDownload.h"
#include "download/TeleHistory.h"

#include "display/TextOut.h"
#include "support/GuiTestScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class UnfinishedReport : public guitest::C_GuiScreenTest {};

struct T_ReportCase {
    const char* pszName;
    int iFontSize;
    std::vector<const char*> vFailed;  // the kinds whose download failed
};

TEST_F(UnfinishedReport, EachFailedKindOnItsOwnLineAndTheScreenComesBack) {
    const std::vector<T_ReportCase> vCases = {
        {"one kind", 16, {"DM"}},
        {"three kinds in table order", 24, {"GLOBAL_FINANCE", "OI", "TFE_OPTION"}},
        {"the longest names", 20, {"IMD", "TFE_OPTION", "STOCK_OPTION"}},
    };
    for (const T_ReportCase& c : vCases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_TRUE(bSetFontSize(c.iFontSize));
        N_TeleHistory::C_AllHisData tTable;
        for (const char* psz : c.vFailed) tTable.pFindKind(psz)->bResult = 0;
        const std::vector<std::string> vLines = vUnfinishedKindLines(tTable);
        ASSERT_EQ(c.vFailed.size(), vLines.size());

        vClear(3);
        const std::vector<uint8_t> vBefore = vSurface();
        rProgramTeleRunEnv().vShowReport(vLines);

        const int F = iGetFontSize(), W = m_pScreen->m_nWidth, H = m_pScreen->m_nHeight;
        ASSERT_EQ(c.iFontSize, F);
        const int w = 31 * (F / 2), h = static_cast<int>(vLines.size()) * F;
        const int x0 = (W - w) / 2, y0 = (H - h) / 2;
        // Line i of the table's failed kinds on text row i of the window.
        for (size_t i = 0; i < vLines.size(); ++i)
            EXPECT_EQ(vLines[i], sReadText(x0 + F / 4, y0 + static_cast<int>(i) * F, 30, F, 14)) << "line " << i;
        // Nothing of the report outside its window and frame.
        EXPECT_EQ(dwAt(x0 - 4, y0), dwPal(3));
        EXPECT_EQ(dwAt(x0 + w + 3, y0 + h - 1), dwPal(3));
        EXPECT_EQ(dwAt(x0, y0 - 4), dwPal(3));
        EXPECT_EQ(dwAt(x0, y0 + h + 3), dwPal(3));
        EXPECT_NE(dwAt(x0, y0 + h - 1), dwPal(3)) << "the window reaches its last line";

        rProgramTeleRunEnv().vHideReport();
        EXPECT_TRUE(vBefore == vSurface()) << "the screen under the report is put back";
    }
}

}  // namespace
