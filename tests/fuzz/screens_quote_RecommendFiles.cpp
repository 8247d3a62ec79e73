// Any bytes as the files of the quote screens' recommended stocks: the
// first byte picks the file and how it is made.
//   0 a news picks file .\NEWS\<id>.Q01 of the bytes themselves
//   1 the bytes LZO-packed and Base64-coded, as the news service writes
//     them, so that the data-set reader meets them
//   2 a picks data set built from the input (its name, the table's columns
//     and rows), written by the writer's own encoding
//   3 RCMDSTK.TJG, the institutional picks: a data set built from the input
//     (MENU, the group's page names, each page's codes), ZIP-packed
//   4 RCMDSTK.TJG of the bytes themselves
// The picks go through the reader chain (Base64, LZO, data set) into the
// grid's rows; RCMDSTK.TJG through the block's page builder at a page of
// the input. No crash, no read past a buffer; the block has a page for each
// page name.
#include "screens/quote/AdvisorPicks.h"
#include "screens/quote/ExtraContents.h"
#include "screens/quote/QuoteInvestors.h"

#include "foundation/Base64InStreamBuf.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "foundation/StreamAdapter.h"
#include "platform/WinPath.h"

#include "FuzzBytes.h"
#include "StatTableFuzzMarket.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kPickCodes[] = {"1101", "1102", "2330", "", "1101 ", "0050"};
const char* const kPickNumbers[] = {"12.35", "500.5", "-1", "99999999999", "abc", "", "0", "1e9"};

// A STRING table of the columns, n rows of the input's texts (or picks).
void vRecommendTable(C_FuzzBytes& in, C_DataSet& set, const std::string& sName, std::initializer_list<const char*> vColumns,
            size_t uMaxRows, const std::vector<std::string>& vRecommendPicks) {
    C_DataSetTable* p = set.pTable(sName);
    for (const char* c : vColumns)
        if (in.u8() % 8 != 0) C_DataSetTableRef(p).bAddStringColumn(c, "");
    const size_t n = in.u8() % (uMaxRows + 1);
    for (size_t r = 0; r < n && !in.bEmpty(); ++r) {
        C_DataSetRow row(p);
        row.iAppendRow();
        for (const char* c : vColumns) {
            const uint8_t k = in.u8();
            row.tGetCell(c).vSetString(k < 224 && !vRecommendPicks.empty() ? vRecommendPicks[k % vRecommendPicks.size()] : in.sText(12));
        }
    }
}

void vWriteRecommendFile(const std::string& sProgramPath, const std::string& s) {
    vPutProgramFile(sProgramPath, reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

void vRecommendPicks(C_FuzzBytes& in, int iMode) {
    const uint16_t wSource = static_cast<uint16_t>(3 + in.u8());
    const std::string sFile = N_AdvisorPicks::sPicksFileName(wSource);
    if (iMode == 0) {
        vWriteRecommendFile(sFile, in.sRest());
    } else if (iMode == 1) {
        std::ostringstream packed;
        {
            N_System::N_IO::C_LzoOutStream lzo(packed);
            const std::string s = in.sRest();
            lzo.write(s.data(), static_cast<std::streamsize>(s.size()));
            lzo.flush();
        }
        vWriteRecommendFile(sFile, N_System::N_Convert::sBase64Encode(packed.str(), 76));
    } else {
        C_DataSet set;
        set.vSetName(in.u8() % 8 ? "20070920" : in.sText(8));
        std::vector<std::string> v(std::begin(kPickCodes), std::end(kPickCodes));
        v.insert(v.end(), std::begin(kPickNumbers), std::end(kPickNumbers));
        vRecommendTable(in, set, in.u8() % 8 ? "設定" : in.sText(4), {"代碼", "價高於", "價低於", "量大於", "備註"}, 16, v);
        vWriteRecommendFile(sFile, N_AdvisorPicks::sEncodePicks(set));
    }
    C_DataSet set;
    vFuzzReached();
    N_AdvisorPicks::vReadPicksFile(set, wSource);
    N_AdvisorPicks::C_MyData d;
    d.vLoad(set);
    for (int32_t i = 0; i <= d.iGetRowCount(); ++i) {
        void* pRow = d.pGetRow(i);
        if (!pRow) continue;
        for (auto* p : d.m_vItems) {
            N_GUI::N_Controls::T_CellInfo t;
            p->vGetCellInfo(pRow, &t, false);
            (void)p->sGetText(pRow);
        }
        (void)d.bAlarmOf(i);
    }
}

void vRecommendInvestors(C_FuzzBytes& in, int iMode) {
    const int iKind = in.u8() & 1 ? 5 : 6;
    const std::string sGroup = iKind == 5 ? "法人買" : "法人賣";
    const int32_t iPage = static_cast<int32_t>(in.u8() % 6) - 1;
    if (iMode == 3) {
        C_DataSet set;
        const std::vector<std::string> vGroups = {"法人買", "法人賣", "其他"};
        const std::vector<std::string> vDates = {"20240315", "2024031", "", "20241301"};
        std::vector<std::string> vMenu = vGroups;
        vMenu.insert(vMenu.end(), vDates.begin(), vDates.end());
        vRecommendTable(in, set, "MENU", {"TABLE_NAME", "DATE"}, 6, vMenu);
        const std::vector<std::string> vPages = {"頁一", "頁二", "", "MENU", sGroup};
        vRecommendTable(in, set, sGroup, {"TABLE_NAME"}, 6, vPages);
        for (const char* psz : {"頁一", "頁二"})
            vRecommendTable(in, set, psz, {"ID"}, 12, std::vector<std::string>(std::begin(kPickCodes), std::end(kPickCodes)));
        bSaveDataSetFile(N_Platform::sNativePath(C_Extra_Contents::kFile).c_str(), set, "ZIP");
    } else {
        vWriteRecommendFile(C_Extra_Contents::kFile, in.sRest());
    }
    vFuzzReached();
    N_Quote::C_Quote_Investors b(iKind);
    b.m_oContents.bLoad();
    b.m_iPage = iPage;
    b.vBuildPages();
    if (!b.m_vPageNames.empty() && b.m_vPages.size() != b.m_vPageNames.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    static const bool s_bReady = bSetUp();
    (void)s_bReady;
    if (uSize < 1 || uSize > 1 << 16) return 0;
    vClearFuzzRoot();
    C_FuzzBytes in(pData, uSize);
    const int iMode = in.u8() % 5;
    if (iMode < 3) vRecommendPicks(in, iMode);
    else vRecommendInvestors(in, iMode);
    return 0;
}
