/*
 * Turns the day's trade reports into the rows and cells of a message grid. The constructor opens
 * the report channel and loads the day log: the log is opened, read as fixed-size records into
 * m_vRows and sorted by a numeric time key. Later vReceiveReports appends what waits on the
 * channel to the same vector, without sorting again. The column classes take a pointer to such a
 * record, pick the futures or the stock fields by its kind, and fill text and colour through
 * vTdCell.
 */
#include "tradereport/DataProcess.h"

#include "display/DisplayTypes.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "gui/TextSearch.h"
#include "platform/WinPath.h"
#include "shell/SystemConfig.h"
#include "tradereport/TD_Packet_Manager.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace N_TradeReport {

using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::T_CellInfo;

namespace {

constexpr int32_t kTdGrey = 0x00A9A9A9;  // RGB (169, 169, 169) as 0x00BBGGRR

// The search gives a position, so 0, a match at the very start, counts as found.
bool bTdHas(const std::string& s, const char* pszWord) { return N_GUI::iFindBig5(s, pszWord) >= 0; }

const T_TdReportRecord& rTdRow(void* p) { return *static_cast<const T_TdReportRecord*>(p); }

// strtol skips leading blanks and stops where the number ends: "0012" gives 12, and a text without
// digits gives 0.
long lTdInteger(const std::string& s) { return std::strtol(s.c_str(), nullptr, 10); }

std::string sTdLong(long l) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%ld", l);
    return sz;
}

// The kind is tested first because kMarket is a stock field; a futures record holds other data in
// those bytes.
bool bTdOtc(const T_TdReportRecord& r) { return r.byKind() == '1' && sTdField(r, N_TdStock::kMarket) == "店頭"; }

// Every cell: black background, a palette foreground, a blank for no text.
void vTdCell(T_CellInfo* p, std::string s, int32_t iColor, bool bBlankWhenEmpty = true) {
    if (s.empty() && bBlankWhenEmpty) s = " ";
    p->strData = std::move(s);
    p->iTextColor = iColor;
    p->iTextColorKind = 0;
    p->iBackColor = 0;
    p->iBackColorKind = 0;
}

bool bTdDigits(const uint8_t* p, int n) {
    for (int i = 0; i < n; ++i)
        if (p[i] < '0' || p[i] > '9') return false;
    return true;
}

}  // namespace

// ---- time order ----------------------------------------------------------------------

uint32_t uTdTimeKey(const T_TdReportRecord& r) {
    // Futures times are six bare digits: "090503" gives 90503, the same key that the stock text
    // "09:05:03" gets below.
    if (r.bIsFuture()) {
        const uint8_t* p = r.abyData + N_TdFuture::kTime.iOffset;
        // One character that is no digit makes the whole time unreadable. A blank field must not
        // become key 0, midnight, and sort to the front.
        if (!bTdDigits(p, 6)) return kTdNoTime;
        uint32_t u = 0;
        for (int i = 0; i < 6; ++i) u = u * 10 + uint32_t(p[i] - '0');
        return u;
    }
    if (r.byKind() != '1') return kTdNoTime;
    // "hh:mm:ss"; one-digit parts ("9:05:03") count as well.
    const std::string s = sTdField(r, N_TdStock::kTime);
    uint32_t a[3] = {0, 0, 0};
    int iPart = 0, iDigits = 0;
    // Digits build the current part and a colon closes it. The limit on iPart keeps the index
    // inside a[3]: a third colon ends in the else branch.
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            if (++iDigits > 2) return kTdNoTime;
            a[iPart] = a[iPart] * 10 + uint32_t(c - '0');
        } else if (c == ':' && iDigits > 0 && iPart < 2) {
            ++iPart;
            iDigits = 0;
        } else {
            return kTdNoTime;
        }
    }
    // All three parts are required: "09:05" stops at part 1, and "09:05:" has no digit in part 2.
    if (iPart != 2 || iDigits == 0) return kTdNoTime;
    // Two decimal places per part keep clock order: 9, 5 and 3 give 90000 + 500 + 3 = 90503.
    return a[0] * 10000 + a[1] * 100 + a[2];
}

bool bTimeTextLess(const T_TdReportRecord& a, const T_TdReportRecord& b) { return uTdTimeKey(a) < uTdTimeKey(b); }

// Each key is parsed once and sorted with its record's index, so the sort moves small pairs and
// not whole records. Keys 90503, kTdNoTime and 90001 end in index order 2, 0, 1, and the records
// are then copied out in that order.
void vSortTdRecords(std::vector<T_TdReportRecord>& v) {
    std::vector<std::pair<uint32_t, size_t>> vKeys(v.size());
    for (size_t i = 0; i < v.size(); ++i) vKeys[i] = {uTdTimeKey(v[i]), i};
    std::stable_sort(vKeys.begin(), vKeys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T_TdReportRecord> vSorted;
    vSorted.reserve(v.size());
    for (const auto& k : vKeys) vSorted.push_back(v[k.second]);
    v.swap(vSorted);
}

// ---- texts ---------------------------------------------------------------------------

std::string szFormatFutureTime(const T_TdReportRecord* p) {
    if (!p) return "--:--:--";
    const int o = N_TdFuture::kTime.iOffset;
    // Cuts two characters at offsets 0, 2 and 4: "134501" becomes "13:45:01". Nothing checks for
    // digits here, so a time that uTdTimeKey rejects is still shown.
    auto part = [&](int i) { return sTdFieldText(p->abyData, T_TdField{o + i, 2}); };
    return part(0) + ":" + part(2) + ":" + part(4);
}

std::string sTdFuturePriceText(const T_TdReportRecord& r) {
    const std::string s = sTdField(r, N_TdFuture::kPrice);
    if (s.empty()) return " ";
    const long c = lTdInteger(s);
    iBugOut(0, "[%s][%ld]", s.c_str(), c);
    char sz[48];
    // c counts hundredths. 1234567 reaches the million and prints as 12345, its hundredths cut
    // off; 123456 prints as 1234.6, 12345 as 123.45 and 1234 as 12.340. A name with 台指 takes the
    // integer form whatever the size.
    if (!bTdHas(sTdField(r, N_TdFuture::kName), "台指") && c / 1000000 <= 0) {
        const float v = float(c / 100.0);
        if (c / 100000 > 0) std::snprintf(sz, sizeof sz, "%.1f", double(v));
        else if (c / 10000 > 0) std::snprintf(sz, sizeof sz, "%.2f", double(v));
        else std::snprintf(sz, sizeof sz, "%.3f", double(v));
    } else {
        std::snprintf(sz, sizeof sz, "%ld", c / 100);
    }
    return sz;
}

// ---- the columns ---------------------------------------------------------------------

class C_DataProcess::C_TimeItem : public C_GridView::I_Item {
public:
    C_TimeItem() : I_Item("時間") {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool) override {
        const T_TdReportRecord& r = rTdRow(pRow);
        vTdCell(p, r.bIsFuture() ? szFormatFutureTime(&r) : sTdField(r, N_TdStock::kTime), 14, false);
    }
};

class C_DataProcess::C_AccountItem : public C_GridView::I_Item {
public:
    C_AccountItem() : I_Item("帳號") {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool) override {
        const T_TdReportRecord& r = rTdRow(pRow);
        vTdCell(p, sTdField(r, r.bIsFuture() ? N_TdFuture::kAccount : N_TdStock::kAccount), 15, false);
    }
};

class C_DataProcess::C_StockIdItem : public C_GridView::I_Item {
public:
    C_StockIdItem() : I_Item("代碼") {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool) override {
        const T_TdReportRecord& r = rTdRow(pRow);
        vTdCell(p, sTdField(r, r.bIsFuture() ? N_TdFuture::kCode : N_TdStock::kCode), bTdOtc(r) ? 2 : 14);
    }
};

class C_DataProcess::C_StockNameItem : public C_GridView::I_Item {
public:
    C_StockNameItem() : I_Item("商品名稱") {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool) override {
        const T_TdReportRecord& r = rTdRow(pRow);
        std::string s;
        if (r.bIsFuture()) {
            s = sTdField(r, N_TdFuture::kName);
        } else {
            s = sTdField(r, N_TdStock::kName);
            // A named stock shows as name;code. Without a name the code is left out too, and
            // vTdCell puts a blank in the cell.
            if (!s.empty()) s += ";" + sTdField(r, N_TdStock::kCode);
        }
        vTdCell(p, s, bTdOtc(r) ? 10 : 14);
    }
};

class C_DataProcess::C_DealPriceItem : public C_GridView::I_Item {
public:
    C_DealPriceItem() : I_Item("成交價格") {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool) override {
        const T_TdReportRecord& r = rTdRow(pRow);
        vTdCell(p, r.bIsFuture() ? sTdFuturePriceText(r) : sTdField(r, N_TdStock::kPrice), 15);
    }
};

class C_DataProcess::C_DealVolincItem : public C_GridView::I_Item {
public:
    C_DealVolincItem() : I_Item("成交股數") {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool) override {
        const T_TdReportRecord& r = rTdRow(pRow);
        // The futures quantity goes through a number and back, which removes leading zeros: "0003"
        // shows as 3.
        vTdCell(p, r.bIsFuture() ? sTdLong(lTdInteger(sTdField(r, N_TdFuture::kQuantity))) : sTdField(r, N_TdStock::kQuantity),
                15);
    }
};

class C_DataProcess::C_BuySellItem : public C_GridView::I_Item {
public:
    C_BuySellItem() : I_Item("買賣") {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool) override {
        const T_TdReportRecord& r = rTdRow(pRow);
        const std::string s = sTdField(r, r.bIsFuture() ? N_TdFuture::kBuySell : N_TdStock::kBuySell);
        vTdCell(p, s, bTdHas(s, "買") ? 12 : bTdHas(s, "賣") ? 11 : 15);
    }
};

class C_DataProcess::C_KidItem : public C_GridView::I_Item {
public:
    C_KidItem() : I_Item("資券") {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool) override {
        const T_TdReportRecord& r = rTdRow(pRow);
        const std::string s = sTdField(r, r.bIsFuture() ? N_TdFuture::kKindText : N_TdStock::kKindText);
        // The order decides for a text that matches both tests: with 資 and 券 together it takes
        // colour 1.
        if (bTdHas(s, "資") || bTdHas(s, "市價")) {
            vTdCell(p, s, 1);
        } else if (bTdHas(s, "券") || bTdHas(s, "沖銷")) {
            vTdCell(p, s, 4);
        } else {
            vTdCell(p, s, kTdGrey);
            // Must follow vTdCell, which sets the kind to 0; otherwise kTdGrey would be taken for
            // a palette index.
            p->iTextColorKind = COLOR_KIND_COLORREF;
        }
    }
};

class C_DataProcess::C_TotalMoneyItem : public C_GridView::I_Item {
public:
    C_TotalMoneyItem() : I_Item("成交金額") {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool) override {
        const T_TdReportRecord& r = rTdRow(pRow);
        std::string s = r.bIsFuture() ? sTdLong(lTdInteger(sTdField(r, N_TdFuture::kAmount))) : sTdField(r, N_TdStock::kAmount);
        std::vector<std::string> v;
        N_GUI::vSplitString(s, ".", v);
        // The decimals go before the sign is looked for: "+1500.00" shows as +1500 in colour 12.
        if (!v.empty()) s = v.front();
        vTdCell(p, s, bTdHas(s, "+") ? 12 : bTdHas(s, "-") ? 11 : 15);
    }
};

// ---- the row source ------------------------------------------------------------------

C_DataProcess::C_DataProcess() {
    m_vItems = {new C_TimeItem, new C_AccountItem, new C_StockIdItem, new C_StockNameItem, new C_DealPriceItem,
                new C_DealVolincItem, new C_BuySellItem, new C_KidItem, new C_TotalMoneyItem};
    // Listening starts before the log is read, so there is no gap between the end of the load and
    // the first report heard.
    m_oListener.iOpenListener(kTdReportChannel);
    vLoadToday();
}

C_DataProcess::~C_DataProcess() {
    if (m_pFile) {
        std::fflush(m_pFile);
        std::fclose(m_pFile);
    }
    m_oListener.vClose();
}

void C_DataProcess::vLoadToday() {
    m_vRows.clear();
    // The name is taken anew at each call, so a call after midnight moves on to the new day's log.
    m_sLogName = sTdLogNameToday();
    vWriteTDRealTimeData();
}

bool C_DataProcess::bOpenDayLog() {
    // The old handle is closed first, so m_pFile holds one file at most and is null after a failed
    // open.
    if (m_pFile) {
        std::fflush(m_pFile);
        std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    if (!bPathExists(kTdLogFolder)) bMakeDirectoryTree(kTdLogFolder);
    const std::string sPath = std::string(kTdLogFolder) + m_sLogName;
    // "r+b" does not create a file and "a+b" does, so the first open of a day makes an empty log
    // that loads as zero rows.
    m_pFile = N_Platform::pOpenFile(sPath, N_Platform::bPathExists(sPath) ? "r+b" : "a+b");
    if (m_pFile) iBugOut(0, "Deal Open %s Success ", sPath.c_str());
    return m_pFile != nullptr;
}

void C_DataProcess::vWriteTDRealTimeData() {
    iBugOut(0, "vWriteTDRealTimeData");
    // Has to come before the open: the size is taken once below, and what is written to the log
    // after that is not in this load.
    if (g_tConfig.bIpxDeal) C_TD_Packet_Manager::rInstance().vFlushDayLog();
    if (!bOpenDayLog()) return;
    m_vRows.clear();
    if (std::fseek(m_pFile, 0, SEEK_END) != 0) return;
    const long lSize = std::ftell(m_pFile);
    std::fseek(m_pFile, 0, SEEK_SET);
    // Only whole records count: a size of two and a half records gives 2. An empty file, or -1
    // from ftell, gives 0.
    const size_t n = lSize > 0 ? size_t(lSize) / kTdRecordSize : 0;
    m_vRows.resize(n);
    // Reads straight into the vector, which relies on T_TdReportRecord being exactly kTdRecordSize
    // bytes long.
    const size_t nRead = n ? std::fread(m_vRows.data(), kTdRecordSize, n, m_pFile) : 0;
    if (nRead < n) {
        iBugOut(0, "[%s] Read file Error", m_sLogName.c_str());
        // Only the records read whole: no blank rows for the rest.
        m_vRows.resize(nRead);
    }
    vSortTdRecords(m_vRows);
}

void C_DataProcess::vReceiveReports() {
    const unsigned char* p = nullptr;
    int n = 0;
    while (m_oListener.bFront(p, n)) {
        if (n == m_iMessageSize) {
            T_TdReportRecord r;
            std::memcpy(r.abyData, p, kTdRecordSize);
            m_vRows.push_back(r);
        }
        // The pop comes after the copy, as p is not to be used once its message is gone. It also
        // runs for a message of another size, or the loop would meet the same one again and never
        // end.
        m_oListener.vPopFront();
    }
}

// The pointer leads into m_vRows, so an append, a sort or a reload can make it invalid; do not
// keep it across vReceiveReports.
void* C_DataProcess::pGetRow(int32_t iIndex) {
    if (iIndex < 0 || iIndex >= iGetRowCount()) return nullptr;
    return &m_vRows[size_t(iIndex)];
}

}  // namespace N_TradeReport
