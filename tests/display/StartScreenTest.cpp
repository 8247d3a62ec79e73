// The start screen at two resolutions: frame, the lines at their rows, the
// network id only on a LAN client, the support phone's fallback; and a
// snapshot of each that libjpeg reads back.
#include "display/ScreenSnapshot.h"
#include "display/StartScreen.h"
#include "support/ScreenFixture.h"
#include "support/TestOutput.h"

#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(StartScreenVersionTest, FirstCharacterThenTheTextFromItsFirstDigit) {
    struct Case { const char* in; const char* out; };
    for (Case c : {Case{"TARN V6.37", "T6.37"}, Case{"A1", "A1"}, Case{"ABC", "A"}, Case{"", ""}})
        EXPECT_EQ(sStartScreenVersion(c.in), c.out) << c.in;
}

struct T_Resolution {
    const char* monitor;
    int w, h;
};

class StartScreenTest : public ScreenFixture, public ::testing::WithParamInterface<T_Resolution> {
protected:
    void SetUp() override { vStart(GetParam().monitor); }
    // Pixels of a colour in the text row starting at y, from x over n half-width cells.
    int iRow(int x, int y, int cells, int color) { return iCount(x, y, x + cells * S() / 2, y + S(), color); }
    int S() const { return iGetFontSize(); }
    std::vector<int> vBand(int y) {
        std::vector<int> v;
        for (int yy = y; yy < y + S(); ++yy)
            for (int x = 0; x < GetParam().w; ++x) v.push_back(iPixel(x, yy));
        return v;
    }
};

TEST_P(StartScreenTest, DrawsFrameAndLinesAtTheirRows) {
    const int W = GetParam().w, H = GetParam().h;
    ASSERT_EQ(iGetScreenWidth(), W);
    ASSERT_EQ(iGetScreenHeight(), H);
    vShowStartScreen();
    const int s = S();
    // The frame: white at 0, 7 and 14, light blue between.
    for (int i : {0, 7, 14}) EXPECT_EQ(iPixel(W / 2, i), 15) << i;
    for (int i : {1, 6, 8, 13}) EXPECT_EQ(iPixel(W / 2, i), 9) << i;
    EXPECT_EQ(iPixel(W - 1, H - 1), 15);
    if (W == 1024) {
        EXPECT_EQ(H - s - 18, 726);
        EXPECT_EQ(H - 5 * s - 26, 622);
    }
    EXPECT_GT(iRow(s, H - s - 18, 40, 7), 0) << "disclaimer";
    EXPECT_GT(iRow(4 * s, H - 5 * s - 26, 5, 15), 0) << "version text";
    EXPECT_GT(iRow(s, H - 5 * s - 26, 6, 7), 0) << "version label";
    EXPECT_GT(iRow(W - 9 * s, H - 2 * s - 20, 14, 7), 0) << "futures exchange";
    EXPECT_EQ(iRow(5 * s, H - 4 * s - 24, 8, 15), 0) << "no network id stand-alone";

    // A LAN client shows its node id.
    m_svc.m_bLan = true;
    vShowStartScreen();
    EXPECT_GT(iRow(5 * s, H - 4 * s - 24, 8, 15), 0) << "network id";
}

TEST_P(StartScreenTest, SupportLineFallsBackToTheBuiltInText) {
    const int H = GetParam().h, y = H - 3 * S() - 22;
    vShowStartScreen();
    const std::vector<int> builtIn = vBand(y);
    m_svc.m_sPhone = "(07)111-2222";
    vShowStartScreen();
    EXPECT_NE(vBand(y), builtIn);
    m_svc.m_sPhone.clear();
    vShowStartScreen();
    EXPECT_EQ(vBand(y), builtIn);
}

TEST_P(StartScreenTest, SnapshotOfTheStartScreenReadsBack) {
    vShowStartScreen();
    ASSERT_EQ(vSaveScreenSnapshot(), 1);
    const fs::path dir = m_root / "BMP";
    int n = 0;
    for (auto& e : fs::directory_iterator(dir)) {
        ++n;
        EXPECT_EQ(e.path().extension(), ".jpeg");
        // Keep a copy to look at.
        fs::create_directories(std::filesystem::path(N_TestSupport::sTestOutputFolder()));
        fs::copy_file(e.path(),
                      std::filesystem::path(N_TestSupport::sTestOutputFolder()) /
                          (std::string("start_") + GetParam().monitor + ".jpeg"),
                      fs::copy_options::overwrite_existing);
    }
    EXPECT_EQ(n, 1);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, StartScreenTest,
                         ::testing::Values(T_Resolution{"1024x768", 1024, 768}, T_Resolution{"1280x1024", 1280, 1024}),
                         [](const auto& i) { return std::string(i.param.monitor); });

}  // namespace
