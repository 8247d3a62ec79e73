/*
 * Text files are shown in a box or in a window of their own, driven by keys queued beforehand, and
 * the tests then check the line index, the first line, the result and the text read back from the
 * surface. The fixture joins a test screen, a temporary root folder for the files and a printer
 * that logs its calls, so printing from the viewer can be compared call by call. Further tests
 * cover the line printer, the code list and a real PDF file, which is unpacked to find its text.
 */
#include "display/TextFileViewer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cairo.h>
#ifdef TQ_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif
#include <zlib.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "support/GuiTestScreen.h"
#include "display/LinePrinter.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

using ::testing::ElementsAre;

namespace {

constexpr int kTextFileViewerEsc = 27, kTextFileViewerEnd = 131, kTextFileViewerUp = 134, kTextFileViewerDown = 136, kTextFileViewerPageDown = 130, kCtrlP = 592, kWheelBack = 0xFFDB;

class C_RecordingPrinter : public I_PrintBackend {
public:
    bool bStartJob(const std::string& s) override {
        v.push_back("job " + s);
        // The call is logged even when the printer is unavailable; the result then tells the
        // caller that no job was started.
        return m_bAvailable;
    }
    void vStartPage() override { v.push_back("page"); }
    void vTextOut(int x, int y, const std::string& s) override {
        v.push_back(std::to_string(x) + "," + std::to_string(y) + " " + s);
    }
    void vEndPage() override { v.push_back("end page"); }
    void vEndJob() override { v.push_back("end job"); }
    int iPageWidth() override { return 2480; }
    // The page is kept short so that a few lines are enough to force a page break.
    int iPageHeight() override { return 400; }
    int iResolution() override { return 300; }
    std::vector<std::string> v;
    bool m_bAvailable = true;
};

class C_Entry : public I_ViewerStockEntry {
public:
    bool bKeyInStockCode(int, T_CommodityLocator& t) override {
        // The typed key is ignored and entry always succeeds; a test steers the outcome through
        // m_wKind and m_sCode.
        vSetCommodityKey(t.tKey, m_wKind, 7);
        return true;
    }
    std::string sCommodityCode(const T_CommodityLocator&) override { return m_sCode; }
    std::string sCommodityName(const T_CommodityLocator&) override { return "NAME"; }
    uint16_t m_wKind = 3;
    std::string m_sCode = "ABC";
};

class TextFileViewerTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        guitest::C_GuiScreenTest::SetUp();
        vMakeRoot();
        vSetPrintBackend(&m_printer);
    }
    void TearDown() override {
        // An open job is ended while the recording printer is still set, and only then is the
        // printer taken away.
        vEndPrintJob();
        vSetPrintBackend(nullptr);
        vSetViewerStockEntry(nullptr);
        vRemoveRoot();
        guitest::C_GuiScreenTest::TearDown();
    }
    void vWrite(const std::string& sRel, const std::string& s) {
        std::filesystem::create_directories(std::filesystem::path(m_sRoot + "/" + sRel).parent_path());
        // Binary mode keeps the line ends exactly as the test wrote them.
        std::ofstream(m_sRoot + "/" + sRel, std::ios::binary) << s;
    }
    void vKeys(std::vector<int> v) {
        // The viewer holds control until it ends, so its keys are posted before the call, and the
        // last of them has to end the run.
        for (int k : v) m_pHost->vPost(k);
    }
    int F() const { return iGetFontSize(); }
    C_RecordingPrinter m_printer;
};

TEST_F(TextFileViewerTest, LinesWrapAtTheBoxWidth) {
    const std::string sLead = std::string(9, 'a') + "許" + std::string(14, 'b');  // 許 at bytes 9-10
    vWrite("A.TXT", std::string(25, 'x') + "\r\n" + sLead + "\r\n\r\nlast");
    C_TextFileViewer v;
    // The corners are inclusive and a narrow character is half the font size wide, so 5 * F()
    // pixels hold 10 columns. A double-width character is not split: after nine letters one column
    // is left, so it moves to the next line and takes eight of the letters behind it along. The
    // empty line keeps its place.
    v.iShowFile(10, 10, 10 + 5 * F() - 1, 10 + 10 * F() - 1, "A.TXT", 0, 0, nullptr, true, false);
    ASSERT_EQ(v.iColumns(), 10);
    EXPECT_EQ(v.iRows(), 10);
    std::vector<std::string> vLines;
    for (int i = 0; i < v.iLineCount(); ++i) vLines.push_back(v.sDisplayLine(i));
    EXPECT_THAT(vLines, ElementsAre(std::string(10, 'x'), std::string(10, 'x'), std::string(5, 'x'),
                                    std::string(9, 'a'), "許" + std::string(8, 'b'), std::string(6, 'b'), "", "last"));
    EXPECT_EQ(sReadText(10, 10, 10, F(), 14), std::string(10, 'x'));
    EXPECT_EQ(sReadText(10, 10 + 3 * F(), 10, F(), 14), std::string(9, 'a'));
}

TEST_F(TextFileViewerTest, SkipCountAndTooSmallBox) {
    vWrite("A.TXT", "one\r\ntwo\r\nthree\r\n");
    C_TextFileViewer v;
    v.iShowFile(0, 0, 200, 200, "A.TXT", 0, 2, nullptr, true, false);
    EXPECT_EQ(v.iLineCount(), 1);
    EXPECT_EQ(v.sDisplayLine(0), "three");
    C_TextFileViewer w;
    // A box 6 pixels wide is too narrow, so no lines are read at all.
    w.iShowFile(0, 0, 5, 200, "A.TXT", 0, 0, nullptr, true, false);
    EXPECT_EQ(w.iLineCount(), 0);
}

TEST_F(TextFileViewerTest, PlainFormKeys) {
    std::string s;
    for (int i = 0; i < 30; ++i) s += "ROW" + std::to_string(i) + "\r\n";
    vWrite("LONG.TXT", s);
    vWrite("SHORT.TXT", "only\r\n");
    {
        // End on a short file and Up on the first page do nothing.
        C_TextFileViewer v;
        vKeys({kTextFileViewerEnd, kTextFileViewerUp, kTextFileViewerEsc});
        v.iShowFile(0, 0, 400, 10 * F() - 1, "SHORT.TXT", 0, 0, nullptr, false, false);
        EXPECT_EQ(v.iFirstLine(), 0);
        EXPECT_EQ(v.iResult(), 0);
    }
    {
        C_TextFileViewer v;
        // The box has 10 rows. The wheel moves a whole page and Down one line, so the first line
        // is 11 and the last row shows ROW20.
        vKeys({kWheelBack, kTextFileViewerDown, kTextFileViewerEsc});
        v.iShowFile(0, 0, 400, 10 * F() - 1, "LONG.TXT", 0, 0, nullptr, false, false);
        EXPECT_EQ(v.iFirstLine(), 11);
        EXPECT_EQ(sReadText(0, 0, 6, F(), 14), "ROW11");
        EXPECT_EQ(sReadText(0, 9 * F(), 6, F(), 14), "ROW20");
    }
    {
        C_TextFileViewer v;
        vKeys({kTextFileViewerEnd, '\t'});
        v.iShowFile(0, 0, 400, 10 * F() - 1, "LONG.TXT", 0, 0, nullptr, false, false);
        // End puts the last of the 30 lines on the last row, thus 30 - 10 = 20. Tab closes with
        // result 3, where ESC gives 0.
        EXPECT_EQ(v.iFirstLine(), 20);
        EXPECT_EQ(v.iResult(), 3);
    }
}

TEST_F(TextFileViewerTest, TypedStocksAndTheirDocuments) {
    vWrite("A.TXT", "bulletin\r\n");
    vWrite("subs/ABC.doc", "warrant document\r\nsecond line\r\n");
    C_Entry entry;
    vSetViewerStockEntry(&entry);
    {
        entry.m_wKind = 0;
        C_TextFileViewer v;
        vKeys({'2', kTextFileViewerEsc});
        v.iShowFile(0, 40, 400, 400, "A.TXT", 0, 0, nullptr, false, false);
        // With kind 0 the typed key itself ends the run: the result is 2, not the 0 of ESC.
        EXPECT_EQ(v.iResult(), 2);
    }
    {
        entry.m_wKind = 3;
        entry.m_sCode = "../ABC";  // a code that would leave subs\ is refused
        C_TextFileViewer v;
        vKeys({'2', kTextFileViewerEsc});
        v.iShowFile(0, 40, 400, 400, "A.TXT", 0, 0, nullptr, false, false);
        EXPECT_EQ(sReadText(0, 40, 10, F(), 14), "bulletin");
    }
    {
        entry.m_sCode = "ABC";
        C_TextFileViewer v;
        vKeys({'2', kTextFileViewerEsc});
        v.iShowFile(0, 40, 400, 400, "A.TXT", 0, 0, nullptr, false, false);
        EXPECT_EQ(sReadText(0, 40, 20, F(), 14), "warrant document");
        // The name is centred above the box: four characters of half the font size each, taken
        // from the screen width and divided by two.
        EXPECT_EQ(sReadText((m_pScreen->m_nWidth - 4 * (F() / 2)) / 2, 5, 4, F(), 15), "NAME");
    }
    // A code is 1 to 10 ASCII letters or digits. Ten characters pass and eleven fail, and a
    // separator, dot or space is refused because the code becomes part of a file name.
    for (const char* p : {"ABC", "0050", "A1b2C3d4E5"}) EXPECT_TRUE(bSafeDocumentCode(p)) << p;
    for (const char* p : {"", "../x", "a\\b", "ABCDEFGHIJK", "許", "A B"}) EXPECT_FALSE(bSafeDocumentCode(p)) << p;
}

TEST_F(TextFileViewerTest, CtrlPPrintsEveryLine) {
    vWrite("A.TXT", "ABC\r\n\r\nDEF\r\n");
    C_TextFileViewer v;
    // Each printed line polls one key: three lines take the three 'x'.
    vKeys({kCtrlP, 'x', 'x', 'x', kCtrlP, kTextFileViewerEsc, kTextFileViewerEsc});
    v.iShowFile(0, 0, 400, 400, "A.TXT", 0, 0, nullptr, false, false);
    // The second job stops at the ESC polled after its first line.
    EXPECT_THAT(m_printer.v, ElementsAre("job 雲梭星列印", "page", "80,80 ABC", "80,160 DEF", "end page", "end job",
                                         "job 雲梭星列印", "page", "80,80 ABC", "end page", "end job"));
}

TEST_F(TextFileViewerTest, LinePrinterPositionsAndPages) {
    // Two line ends in a row move the position down once, from 80 to 160. Text without a line end
    // leaves the position behind its last character, 20 units for each, so F continues at 120.
    EXPECT_EQ(vPrinterTextOut("ABC\n\n"), 1);
    EXPECT_EQ(tPrintPosition().x, 80);
    EXPECT_EQ(tPrintPosition().y, 160);
    EXPECT_EQ(vPrinterTextOut("DE"), 1);
    EXPECT_EQ(tPrintPosition().x, 80 + 2 * 20);
    vPrinterTextOut("F\n\n\n\n");  // past the page height of 400 less the margin
    EXPECT_EQ(tPrintPosition().y, 80);
    vEndPrintJob();
    EXPECT_THAT(m_printer.v, ElementsAre("job 雲梭星列印", "page", "80,80 ABC", "80,160 DE", "120,160 F", "end page",
                                         "page", "end page", "end job"));
    m_printer.v.clear();
    m_printer.m_bAvailable = false;
    // A job that cannot be started makes the call return 0.
    EXPECT_EQ(vPrinterTextOut("X\n"), 0);
}

TEST_F(TextFileViewerTest, WindowForm) {
    std::string s;
    for (int i = 0; i < 2000; ++i) s += "L" + std::to_string(i) + "\n";
    vWrite("BIG.TXT", s);
    {
        C_TextFileViewer v;
        ASSERT_TRUE(v.bSetup("BIG.TXT", "TITLE", 0, 0, 0, 0, 0, false));
        vKeys({kTextFileViewerPageDown, kWheelBack, kWheelBack, kTextFileViewerEsc});
        EXPECT_EQ(v.iRun(0), 0);
        EXPECT_EQ(v.iFirstLine(), v.iRows());  // the wheel pages only in the plain form
        EXPECT_EQ(v.iLineCount(), 0);  // closed after the run
    }
    {
        C_TextFileViewer v;
        ASSERT_TRUE(v.bSetup("BIG.TXT", nullptr, 100, 100, 700, 500, 0, true));
        vKeys({kTextFileViewerPageDown, 'y'});
        EXPECT_EQ(v.iRun(0), 1);
    }
    {
        // Yes/no with 30 s and no key: 0 after more than 30 s.
        C_TextFileViewer v;
        ASSERT_TRUE(v.bSetup("BIG.TXT", nullptr, 100, 100, 700, 500, 0, true));
        const uint32_t dwStart = m_pHost->m_clock.m_dwTick;
        EXPECT_EQ(v.iRun(30), 0);
        // The wait is measured on the host's clock, and the unsigned difference holds across a
        // wrap of the counter.
        EXPECT_GT(m_pHost->m_clock.m_dwTick - dwStart, 30000u);
    }
    EXPECT_FALSE(C_TextFileViewer().bSetup("", nullptr, 0, 0, 0, 0, 0, false));
}

TEST_F(TextFileViewerTest, WindowFormStopsAt1800LinesAndRestoresTheScreen) {
    std::string s;
    for (int i = 0; i < 2000; ++i) s += "L" + std::to_string(i) + "\n";
    vWrite("BIG.TXT", s);
    // A known ground is drawn first, so that a failure to restore it shows.
    vClear(5);
    const std::vector<uint8_t> vBefore = vSurface();
    {
        C_TextFileViewer v;
        ASSERT_TRUE(v.bSetup("BIG.TXT", "T", 0, 0, 0, 0, 0, false));
        vKeys({kTextFileViewerEnd, kTextFileViewerEsc});
        // The count is read inside the run: End lands on the last indexed page.
        EXPECT_EQ(v.iRun(0), 0);
        EXPECT_EQ(v.iFirstLine(), C_TextFileViewer::kMaxWindowLines - v.iRows());
        // The window is still on the surface after the run; the old picture returns when the
        // viewer object is destroyed at the end of this block.
        EXPECT_NE(vSurface(), vBefore);
    }
    EXPECT_EQ(vSurface(), vBefore);
}

TEST(CodeListTest, FindCodeIndexStaysInTheList) {
    std::vector<std::array<uint8_t, 13>> v(3);
    v[0][0] = 10;
    // The code is in the first two bytes of an entry, low byte first: 0x2C + 0x01 * 256 = 300.
    v[1][0] = 0x2C;
    v[1][1] = 0x01;  // 300
    v[2][0] = 7;
    vSetCodeList(&v);
    EXPECT_EQ(iFindCodeIndex("300", false), 1);
    EXPECT_EQ(iFindCodeIndex("7", true), 2);
    EXPECT_EQ(iFindCodeIndex("8", true), -1);
    vSetCodeList(nullptr);
    EXPECT_EQ(iFindCodeIndex("7", false), -1);
}

class PdfPrintTest : public ::testing::Test {};

// The inflated contents of every Flate stream of a PDF file, joined.
std::string sInflatedStreams(const std::string& sPdf) {
    std::string sOut;
    size_t uAt = 0;
    while ((uAt = sPdf.find("stream", uAt)) != std::string::npos) {
        size_t uStart = uAt + 6;
        // The keyword of a real stream is followed by a line end, which is not part of the data.
        // Where none follows, the word is something else and the search goes on behind it.
        if (sPdf.compare(uStart, 2, "\r\n") == 0) uStart += 2;
        else if (sPdf[uStart] == '\n') uStart += 1;
        else { uAt = uStart; continue; }
        const size_t uEnd = sPdf.find("endstream", uStart);
        if (uEnd == std::string::npos) break;
        z_stream z{};
        inflateInit(&z);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(sPdf.data() + uStart));
        z.avail_in = static_cast<uInt>(uEnd - uStart);
        char buf[65536];
        int r = Z_OK;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            r = inflate(&z, Z_NO_FLUSH);
            // Just the bytes produced in this pass are added. The loop ends at the end of the
            // stream or at an error, so data that is not in zlib form does not hold it up.
            sOut.append(buf, sizeof buf - z.avail_out);
        } while (r == Z_OK);
        inflateEnd(&z);
        // Stepping over the 9 letters of "endstream" keeps the "stream" inside that word from
        // being taken for a new start.
        uAt = uEnd + 9;
    }
    return sOut;
}

TEST_F(PdfPrintTest, AJobBecomesAPdfFile) {
    const C_ScopedDataRoot root;
    C_PdfPrintBackend b;
    ASSERT_TRUE(b.bStartJob("雲梭星列印"));
    b.vStartPage();
    b.vTextOut(80, 80, "ABC 測試");
    b.vEndPage();
    b.vEndJob();
    std::ifstream in(N_Platform::sNativePath(b.sLastFile()), std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(s.rfind("%PDF-", 0), 0u);
    EXPECT_NE(s.find("/Type /Page"), std::string::npos);
    // The job's name is the document's title, in UTF-16: 雲 梭 星 列 印.
    const size_t uTitle = s.find("/Title");
    ASSERT_NE(uTitle, std::string::npos);
    std::string sTitle = s.substr(uTitle, s.find('\n', uTitle) - uTitle);
    // Hex digits may be written in either case, so both sides are compared in capitals.
    for (char& c : sTitle) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(sTitle.find("96F268AD661F52175370"), std::string::npos) << sTitle;
    // The text's characters are in the PDF's Unicode map: A B C 測 試.
    std::string sMaps = sInflatedStreams(s);
    for (char& c : sMaps) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* p : {"<0041>", "<0042>", "<0043>", "<6E2C>", "<8A66>"}) EXPECT_NE(sMaps.find(p), std::string::npos) << p;
    // cairo's and fontconfig's caches, for the leak checker.
    cairo_debug_reset_static_data();
#ifdef TQ_HAVE_FONTCONFIG
    // cairo goes first because its font cache holds on to fontconfig objects.
    FcFini();
#endif
}

}  // namespace
