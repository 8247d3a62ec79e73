/*
 * Walks the folder "cvstrans\", takes a day and a category from an entry's name, and runs that
 * category's converter steps in a fixed order. vConvertDropFolder first removes links, then passes
 * the results of bParseTransFileDate and iFindDropCategory to C_DropWalk::vRun. The routines
 * behind vRun convert nothing themselves: steps, labels, switches and deletions go through
 * I_DropFolderSteps, so another implementation can stand in for the program's. The warrant switch
 * carries over between categories, as the technical routine stores it and the price-volume routine
 * reads it. After a routine returns, the walk unlinks the entry itself, except for a broker day
 * file.
 */
#include "convert/DropFolder.h"

#include "decode/SecondsCount.h"
#include "download/TeleHistory.h"
#include "download/TeleServices.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "platform/WinPath.h"
#include "shell/ExitCheck.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <system_error>

namespace {

// Written in the program's own path form; system calls such as lstat and unlink need
// N_Platform::sNativePath applied first.
constexpr const char* kDropFolder = "cvstrans\\";

// The extensions each category searches for, in table order.
struct T_DropCategory {
    // The number vRun switches on. A new row needs a matching case there; without one its files
    // are deleted by the walk but never converted.
    int iNo;
    std::initializer_list<const char*> vSearch;
};
// The first row holding a matching text wins, so a text added to an early row can take files from
// a later one. "20130105.FD6" matches nothing in rows 1 to 12 and stops at 13. The lists' backing
// arrays live as long as the table because they are initialised in place with it; a row assigned
// later from a braced list would point at a dead array.
const T_DropCategory kDropCategories[] = {
    {1, {".DD5", ".5M4", ".DD6", ".5M5", ".IBS"}},
    {2, {".DD4"}},
    {3, {".PQ4", ".PQ5"}},
    {4, {".OOY", ".OOT", ".OOW"}},
    {5, {".TWF", ".TWO", ".TWT"}},
    {6, {".GHX"}},
    {7, {".GHR"}},
    {8, {".PSQ", ".PSZ", ".SQL", ".PSX", ".SQ2", ".SQ4", ".PSY"}},
    {9, {".BK0", ".SMX"}},
    {10, {".FD3", ".FM3"}},
    {11, {".FBM"}},
    {12, {".FD5", ".FM5"}},
    {13, {".FD4", ".FM4", ".FD6", ".FM6"}},
    {14, {".FD0", ".FM0", ".FD_", ".FM_"}},
    {15, {".TOD", ".DTO", ".TOM", ".MTO"}},
    {16, {".OD3", ".DO3", ".OM3", ".MO3", ".OM4", ".MO4", ".OM1", ".OD1", ".MO1", ".DO1"}},
    {17, {".BNS", ".XML"}},
    {18, {".fm1", ".fm2", ".fd1", ".fd2"}},
    {19, {".FFA", ".FFI"}},
    {20, {".QSD", ".QS1", ".OTH", ".OTT", ".TLD", ".FOQ"}},
    {21, {".IMD", ".imd"}},
    {22, {".HLY"}},
    {23, {".DD2", ".D_2"}},
};

// atoi of the leading digits; no digit gives 0.
int32_t iDropLeadingNumber(const std::string& s) {
    // At most nine digits are taken, so the largest result, 999999999, fits int32_t. Stopping at
    // the first non-digit lets "05.DD5" give 5.
    int64_t ll = 0;
    for (size_t i = 0; i < s.size() && s[i] >= '0' && s[i] <= '9' && i < 9; ++i) ll = ll * 10 + (s[i] - '0');
    return static_cast<int32_t>(ll);
}

std::string sDropDayName(int32_t lDay) { return sTeleDayText(lDay); }

// Holds nothing but a reference to the steps, which must outlive the object. vRun ignores what the
// routines return, so a failed step changes the course only where a routine tests it.
class C_DropWalk {
public:
    explicit C_DropWalk(I_DropFolderSteps& r) : m_r(r) {}
    void vRun(int iCategory, int32_t lDay);

private:
    // One routine per category, in table order; each converts and deletes
    // the day's files of its kind and answers true.
    bool bDropTransTechnical(int32_t d);
    bool bDropTransBlockTrade(int32_t d);
    bool bDropTransPriceVolume(int32_t d);
    bool bDropTransMargin(int32_t d);
    bool bDropTransForeign(int32_t d);
    bool bDropTransDepository(int32_t d);
    bool bDropTransShareholding(int32_t d);
    bool bDropTransFundamentals(int32_t d);
    bool bDropTransBroker(int32_t d);
    bool bDropTransTaiwanFutures(int32_t d) {
        // The number in each pair picks the converter, and the four deletions cover the packed and
        // unpacked names of both files.
        return bFuturesCategory(d, "台灣期貨", {{"fd3/df3", 0}, {"fm3/mf3", 1}},
                                {".fd3", ".df3", ".fm3", ".mf3"});
    }
    bool bDropTransFuturesBuySell(int32_t d) {
        // With a null label no text is shown at the start, though bFuturesCategory still clears
        // the label line at the end.
        return bFuturesCategory(d, nullptr, {{"fbm/bfm", 2}},
                                {".fbm", ".bfm"});
    }
    bool bDropTransStockFutures(int32_t d) {
        return bFuturesCategory(d, "股票期貨", {{"fd5/df5", 0}, {"fm5/mf5", 1}},
                                {".fd5", ".df5", ".fm5", ".mf5"});
    }
    bool bDropTransIndexFutures(int32_t d) {
        // Two sets of files belong to this category; in each set the day file is converted before
        // its minute file.
        return bFuturesCategory(d, "台指期貨", {{"fd4/df4", 0}, {"fm4/mf4", 1}, {"fd6/df6", 0}, {"fm6/mf6", 1}},
                                {".fd4", ".df4", ".fm4", ".mf4", ".fd6", ".df6", ".fm6", ".mf6"});
    }
    bool bDropTransFutaiFutures(int32_t d) {
        // The minute file goes to converter 3 here, where the stock and index futures use 1.
        return bFuturesCategory(d, "富台期貨", {{"fd0/df0", 0}, {"fm0/mf0", 3}},
                                {".fd0", ".df0", ".fm0", ".mf0"});
    }
    // The flag settles two things in bOptionCategory: whether the stock options depend on the
    // switch, and which extensions are deleted.
    bool bDropTransFutOption(int32_t d) { return bOptionCategory(d, false); }
    bool bDropTransOptions(int32_t d) { return bOptionCategory(d, true); }
    bool bDropTransStockNews(int32_t d);
    bool bDropTransIntlFinance(int32_t d);
    bool bDropTransIntlIndex(int32_t d);
    bool bDropTransInstitutional(int32_t d);
    bool bDropTransRawMaterials(int32_t d);
    bool bDropTransEmerging(int32_t d);
    bool bOptionCategory(int32_t d, bool bStockAlways);
    // Takes the number before the text, the reverse of bStep, so that steps with only a number can
    // leave the text out.
    bool b(E_DropStep e, int32_t lDay, int iArg = 0, const char* psz = nullptr) { return m_r.bStep(e, lDay, psz, iArg); }
    // Deletes by day and extension, not by the name of the entry being walked. One entry's routine
    // can therefore remove other files of the same day before the walk reaches them.
    void vDel(int32_t lDay, std::initializer_list<const char*> v) {
        for (const char* p : v) m_r.vDeleteIntermediate(lDay, p);
    }
    void vLabel(const char* psz) { m_r.vTransType(psz); }
    void vFuturesPairs(int32_t lDay, std::initializer_list<std::pair<const char*, int>> v) {
        for (const auto& [psz, i] : v) b(E_DropStep::FUTURES_PAIR, lDay, i, psz);
    }
    // A futures category: its label where it has one of its own, its file
    // pairs, then its intermediate files deleted.
    bool bFuturesCategory(int32_t lDay, const char* pszLabel, std::initializer_list<std::pair<const char*, int>> vPairs,
                          std::initializer_list<const char*> vIntermediates) {
        if (pszLabel) vLabel(pszLabel);
        vFuturesPairs(lDay, vPairs);
        // Runs whatever the pairs returned, so the files of a pair that failed to convert are
        // deleted too.
        vDel(lDay, vIntermediates);
        m_r.vTransTypeClear();
        return true;
    }
    void vOptions(int32_t lDay, int iKind) {
        // The minute step runs only after the day step has answered true.
        if (b(E_DropStep::OPTION_DAY, lDay, iKind)) b(E_DropStep::OPTION_MIN, lDay, iKind);
    }
    I_DropFolderSteps& m_r;
};

// The case numbers must agree with iNo in kDropCategories. A number with no case, 0 included, does
// nothing.
void C_DropWalk::vRun(int iCategory, int32_t d) {
    switch (iCategory) {
    case 1: bDropTransTechnical(d); break;
    case 2: bDropTransBlockTrade(d); break;
    case 3: bDropTransPriceVolume(d); break;
    case 4: bDropTransMargin(d); break;
    case 5: bDropTransForeign(d); break;
    case 6: bDropTransDepository(d); break;
    case 7: bDropTransShareholding(d); break;
    case 8: bDropTransFundamentals(d); break;
    case 9: bDropTransBroker(d); break;
    case 10: bDropTransTaiwanFutures(d); break;
    case 11: bDropTransFuturesBuySell(d); break;
    case 12: bDropTransStockFutures(d); break;
    case 13: bDropTransIndexFutures(d); break;
    case 14: bDropTransFutaiFutures(d); break;
    case 15: bDropTransFutOption(d); break;
    case 16: bDropTransOptions(d); break;
    case 17: bDropTransStockNews(d); break;
    case 18: bDropTransIntlFinance(d); break;
    case 19: bDropTransIntlIndex(d); break;
    case 20: bDropTransInstitutional(d); break;
    case 21: bDropTransRawMaterials(d); break;
    case 22:
        b(E_DropStep::HLY, d);
        vDel(d, {".HLY"});
        break;
    case 23: bDropTransEmerging(d); break;
    default: break;
    }
}

bool C_DropWalk::bDropTransTechnical(int32_t d) {
    vLabel("技術分析");
    // A fresh answer of 0 or 1 is stored through vSetSubsChosen, where it outlasts this call and
    // decides whether a later price-volume file converts its warrants.
    const int i = m_r.iReadTeleSwitch("SUBS");
    if (i >= 0) m_r.vSetSubsChosen(i == 1);  // TELE.SET not loaded: the previous value
    // Read back once after the update, so both warrant steps below follow the same choice even
    // when TELE.SET gave -1.
    const bool bSubs = m_r.bSubsChosen();
    b(E_DropStep::STOCK_DAY, d);
    if (bSubs) b(E_DropStep::WARRANT_DAY, d);
    b(E_DropStep::MIN5, d);
    if (bSubs) b(E_DropStep::WARRANT_MIN, d);
    b(E_DropStep::IBS, d);
    // The names with "_" are deleted along with those the table searches for, whatever the steps
    // above returned.
    vDel(d, {".DD5", ".D_5", ".5M4", ".5_4", ".DD6", ".D_6", ".5M5", ".5_5", ".IBS"});
    m_r.vTransTypeClear();
    return true;
}

bool C_DropWalk::bDropTransBlockTrade(int32_t d) {
    vLabel("定價鉅額");
    // The path is rebuilt from the day instead of taken from the entry, so a file whose name
    // writes the day in another form is not found here and is only unlinked by the walk.
    const std::string sPath = std::string(kDropFolder) + sDropDayName(d) + ".DD4";
    if (N_Platform::bPathExists(sPath)) {
        b(E_DropStep::BIG_VOL_DAY, d, 0, sPath.c_str());
        vDel(d, {".DD4"});
    }
    m_r.vTransTypeClear();
    return true;
}

bool C_DropWalk::bDropTransPriceVolume(int32_t d) {
    vLabel("分價量表");
    // Conversion needs a successful unpacking. Both file names are deleted afterwards in either
    // case, before the warrant kind starts.
    if (b(E_DropStep::PQ_UNZIP, d, 0)) b(E_DropStep::PQ_CONVERT, d, 0);
    vDel(d, {".P_4", ".PQ4"});
    // The switch guards only the conversion: with warrants not chosen, the ".PQ5" files are still
    // deleted below.
    if (m_r.bSubsChosen() && b(E_DropStep::PQ_UNZIP, d, 1)) b(E_DropStep::PQ_CONVERT, d, 1);
    vDel(d, {".PQ5", ".P_5"});
    m_r.vTransTypeClear();
    return true;
}

bool C_DropWalk::bDropTransMargin(int32_t d) {
    vLabel("融資融券");
    // A failed check skips the conversion of that kind only; the other kind and the borrowing file
    // still get their turn.
    if (b(E_DropStep::MARGIN_CHECK, d, 0)) b(E_DropStep::MARGIN_CONVERT, d, 0);
    vDel(d, {".OOY"});
    if (b(E_DropStep::MARGIN_CHECK, d, 1)) b(E_DropStep::MARGIN_CONVERT, d, 1);
    vDel(d, {".OOT"});
    b(E_DropStep::BORROW, d);
    vDel(d, {".OOW"});
    m_r.vTransTypeClear();
    return true;
}

bool C_DropWalk::bDropTransForeign(int32_t d) {
    vLabel("外資分析");
    // The index is also the kind passed to the FOREIGN step, so the order of these extensions must
    // match the kinds the converter knows.
    const char* apsz[3] = {".TWF", ".TWO", ".TWT"};
    for (int k = 0; k < 3; ++k) {
        b(E_DropStep::FOREIGN, d, k);
        vDel(d, {apsz[k]});
    }
    m_r.vTransTypeClear();
    return true;
}

bool C_DropWalk::bDropTransDepository(int32_t d) {
    vLabel("集保庫存");
    b(E_DropStep::GHX, d);
    vDel(d, {".GHX"});
    m_r.vTransTypeClear();
    return true;
}

bool C_DropWalk::bDropTransShareholding(int32_t d) {
    // Shows a message in place of a label. No deletion follows; the walk's own unlink removes the
    // entry.
    m_r.vMessage(sDropDayName(d) + ".GHR");
    b(E_DropStep::GHR, d);
    m_r.vTransTypeClear();
    return true;
}

bool C_DropWalk::bDropTransFundamentals(int32_t d) {
    vLabel("基本分析");
    // One day's statements are spread over several files, and the first entry reached imports them
    // together. If the check fails, nothing is imported or deleted here, and just the entry that
    // led here is unlinked by the walk.
    if (b(E_DropStep::BAS_CHECK, d)) {
        b(E_DropStep::BAS_IMPORT, d);
        vDel(d, {".PSQ", ".PSZ", ".PSX", ".PSY", ".SQL", ".SQ2", ".SQ3", ".SQ4"});
        m_r.vMessage("個股比較資料轉檔中...");
        // Runs after the import whether or not the import answered true.
        b(E_DropStep::BAS_SUMMARY, d);
        m_r.vMessage("完成");
    }
    m_r.vTransTypeClear();
    return true;
}

bool C_DropWalk::bDropTransBroker(int32_t d) {
    vLabel("券商進出");
    // The broker step deletes each day file it converted or found
    // unusable and keeps one whose database step failed.
    b(E_DropStep::BROKER_DROP, d);
    // The scripts run after the day files are converted and before the maintenance step, so that
    // step sees the results of both.
    b(E_DropStep::BROKER_SMX, d);
    vLabel("整理券商歷史資料");
    b(E_DropStep::BROKER_MAINTAIN, d);
    vLabel("整理券商資料結束");
    m_r.vTransTypeClear();
    return true;
}

bool C_DropWalk::bOptionCategory(int32_t d, bool bStockAlways) {
    vLabel("期貨選擇權");
    vOptions(d, 0);
    // The ".TOD" category runs the stock options only when TELE.SET loads
    // and chooses them; the ".OD3" one always.
    if (bStockAlways || m_r.iReadTeleSwitch("STOCK_OPTION") == 1) {
        vLabel("個股選擇權");
        vOptions(d, 1);
    }
    // Each of the two categories deletes only the extensions in its own table row, so running one
    // does not remove files the other still has to convert.
    if (!bStockAlways)
        vDel(d, {".TOD", ".DTO", ".TOM", ".MTO"});
    else
        vDel(d, {".OD3", ".DO3", ".OM3", ".MO3", ".OM4", ".MO4", ".OM1", ".OD1", ".MO1", ".DO1"});
    m_r.vTransTypeClear();
    return true;
}

bool C_DropWalk::bDropTransStockNews(int32_t d) {
    vLabel("個股新聞");
    m_r.vMessage("轉 " + sDropDayName(d) + " 個股新聞");
    // No deletion follows; the entry is left to the walk's unlink.
    b(E_DropStep::STOCK_NEWS, d);
    m_r.vMessage("個股新聞轉檔完畢");
    m_r.vTransTypeClear();
    return true;
}

bool C_DropWalk::bDropTransIntlFinance(int32_t d) {
    vLabel("國際金融");
    b(E_DropStep::INTL_FINANCE, d);
    m_r.vTransTypeClear();
    return true;
}

bool C_DropWalk::bDropTransIntlIndex(int32_t d) {
    vLabel("國際指數");
    b(E_DropStep::INTL_INDEX, d);
    vDel(d, {".FFA", ".FFI"});
    m_r.vTransTypeClear();
    return true;
}

bool C_DropWalk::bDropTransInstitutional(int32_t d) {
    vLabel("三大法人");
    // Each file is deleted right after its own step, so a failure in one leaves no file behind and
    // does not hold up the next. The last two steps have no vDel here because they delete their
    // own files.
    b(E_DropStep::INSTITUTIONAL_QSD, d);
    vDel(d, {".QSD"});
    b(E_DropStep::INSTITUTIONAL_QS1, d);
    vDel(d, {".QS1"});
    b(E_DropStep::OTHER_ITEMS, d, 0);
    vDel(d, {".OTH"});
    b(E_DropStep::OTHER_ITEMS, d, 1);
    vDel(d, {".OTT"});
    b(E_DropStep::OTHER_ITEMS, d, 6);
    vDel(d, {".OTI"});
    b(E_DropStep::LARGE_TRADE, d);
    b(E_DropStep::FUTURES_JP, d);
    m_r.vTransTypeClear();
    return true;
}

bool C_DropWalk::bDropTransRawMaterials(int32_t d) {
    // The second form is tried only when the first did not convert. A name ending in ".IMD2" also
    // contains ".IMD", which is how it reaches this category.
    if (!b(E_DropStep::RAW_MATERIALS, d, 0)) b(E_DropStep::RAW_MATERIALS, d, 1);
    vDel(d, {".IMD", ".IMD2"});
    return true;
}

bool C_DropWalk::bDropTransEmerging(int32_t d) {
    b(E_DropStep::EMERGING_DAY, d);
    vDel(d, {".DD2", ".D_2"});
    return true;
}

// The entry's kind, without following a link.
enum class E_DropEntryKind { MISSING, REGULAR, LINK, FOLDER, OTHER };
E_DropEntryKind eDropEntryKind(const std::string& sProgramPath) {
    // lstat describes the link itself, where stat would report the file it points to and LINK
    // could never be returned. Any failure counts as MISSING, not just an absent file.
    struct stat st;
    if (::lstat(N_Platform::sNativePath(sProgramPath).c_str(), &st) != 0) return E_DropEntryKind::MISSING;
    if (S_ISLNK(st.st_mode)) return E_DropEntryKind::LINK;
    if (S_ISREG(st.st_mode)) return E_DropEntryKind::REGULAR;
    if (S_ISDIR(st.st_mode)) return E_DropEntryKind::FOLDER;
    return E_DropEntryKind::OTHER;
}

}  // namespace

const char* pszDropStepName(E_DropStep e) {
    // The names are matched by position, so they must stay in the order of E_DropStep; an
    // enumerator inserted in the middle needs its name at the same place.
    static const char* const kNames[] = {
        "STOCK_DAY",      "WARRANT_DAY",     "MIN5",         "WARRANT_MIN",     "IBS",          "BIG_VOL_DAY",
        "PQ_UNZIP",       "PQ_CONVERT",      "MARGIN_CHECK", "MARGIN_CONVERT",  "BORROW",       "FOREIGN",
        "GHX",            "GHR",             "BAS_CHECK",    "BAS_IMPORT",      "BAS_SUMMARY",  "BROKER_DROP",
        "BROKER_SMX",     "BROKER_MAINTAIN", "FUTURES_PAIR", "OPTION_DAY",      "OPTION_MIN",   "STOCK_NEWS",
        "INTL_FINANCE",   "INTL_INDEX",      "INSTITUTIONAL_QSD", "INSTITUTIONAL_QS1", "OTHER_ITEMS", "LARGE_TRADE",
        "FUTURES_JP",     "RAW_MATERIALS",   "HLY",          "EMERGING_DAY",
    };
    // A value past the end of the table gives "?" instead of reading beyond it.
    const size_t i = static_cast<size_t>(e);
    return i < sizeof kNames / sizeof kNames[0] ? kNames[i] : "?";
}

bool bParseTransFileDate(const std::string& sName, int32_t& lDay) {
    int32_t iYear = 0, iMonth = 0, iDay = 0;
    if (sName.find('-') == std::string::npos) {
        // The position test matters for short names: substr throws when its start lies past the
        // end. A missing part counts as 0, so "2013" gives year 2013, month 0 and day 0, and the
        // result is still true.
        auto part = [&](size_t i, size_t n) { return i < sName.size() ? iDropLeadingNumber(sName.substr(i, n)) : 0; };
        iYear = part(0, 4);
        iMonth = part(4, 2);
        iDay = part(6, 2);
    } else {
        std::vector<std::string> v;
        size_t i = 0;
        while (i <= sName.size()) {
            size_t j = sName.find('-', i);
            if (j == std::string::npos) j = sName.size();
            // Empty pieces are dropped, so doubled dashes do not add to the count of three.
            if (j > i) v.push_back(sName.substr(i, j - i));
            i = j + 1;
        }
        if (v.size() != 3) return false;
        // For "102-01-05.DD5" the pieces are "102", "01" and "05.DD5", which give 102 + 1911 =
        // 2013, month 1 and day 5.
        iYear = iDropLeadingNumber(v[0]) + 1911;
        iMonth = iDropLeadingNumber(v[1]);
        iDay = iDropLeadingNumber(v[2]);
    }
    // Month and day as read (a month past 12 counts its days no further).
    lDay = static_cast<int32_t>(llDaysFromEpoch(iYear, iMonth, iDay));
    return true;
}

static bool bBrokerDayFile(const std::string& sName) {
    // Tests the end of the name, unlike the substring search of iFindDropCategory, and needs at
    // least one character before the extension.
    return sName.size() > 4 && sName.compare(sName.size() - 4, 4, ".BK0") == 0;
}

int iFindDropCategory(const std::string& sPath) {
    for (const T_DropCategory& c : kDropCategories)
        for (const char* psz : c.vSearch)
            if (sPath.find(psz) != std::string::npos) return c.iNo;
    return 0;
}

void vConvertDropFolder(I_DropFolderSteps& rSteps) {
    g_bTeleConverting = true;
    iBugOut(0, "檢查cvstrans目錄");
    // Links are removed before anything is converted, so that no converter
    // reads through one a file outside the folder.
    {
        // With an error code passed, a folder that cannot be opened gives an empty range instead
        // of an exception.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(N_Platform::sNativePath(kDropFolder), ec)) {
            if (!e.is_symlink(ec)) continue;
            iBugOut(0, "[cvstrans] link [%s] removed, not followed", e.path().filename().c_str());
            ::unlink(e.path().c_str());
        }
    }
    C_FindFile find;
    // Nothing to walk: the function returns with the conversion flag already set.
    if (!find.bFindFirst(std::string(kDropFolder) + "*.*")) return;
    C_DropWalk tWalk(rSteps);
    int iHandled = 0;
    do {
        // The count includes "." and ".." and entries that are not converted. Whatever is left
        // past the limit stays in the folder.
        if (iHandled >= kDropFolderEntryLimit) {
            iBugOut(0, "[%s] [%d]", __FILE__, __LINE__);
            iBugOut(0, "檔案太多了吧!!! [%s] [%d]", __FILE__, __LINE__);
            break;
        }
        ++iHandled;
        const std::string sName = find.sFileName();
        if (sName == "." || sName == "..") continue;
        const std::string sPath = std::string(kDropFolder) + sName;
        const E_DropEntryKind eKind = eDropEntryKind(sPath);
        int32_t lDay = 0;
        bool bLeftToStep = false;
        if (eKind == E_DropEntryKind::FOLDER || eKind == E_DropEntryKind::LINK || eKind == E_DropEntryKind::OTHER) {
            // Only regular files are dispatched; nothing below is followed.
            iBugOut(0, "[cvstrans] [%s] is not a plain file: not converted", sPath.c_str());
        } else if (bParseTransFileDate(sName, lDay)) {
            iBugOut(0, "[%s]", sPath.c_str());
            // A name without a known extension gives 0: nothing runs, and the file is still
            // unlinked below.
            const int iCategory = iFindDropCategory(sPath);
            if (iCategory) tWalk.vRun(iCategory, lDay);
            // A broker day file is left to its conversion, which keeps it for
            // the next scan when a store could not take it.
            bLeftToStep = iCategory == 9 && bBrokerDayFile(sName);
        }
        // In a do-while loop continue goes to the condition, so the search still advances to the
        // next entry.
        if (bLeftToStep) continue;
        // One attempt; a folder is never removed (unlink refuses it).
        if (::unlink(N_Platform::sNativePath(sPath).c_str()) != 0) rSteps.vSleep(50);
    } while (find.bFindNext());
    find.vFindClose();
}

void vConvertDropFolder() { vConvertDropFolder(rProgramDropSteps()); }

namespace {

class C_ProgramDropFolder : public I_DropFolderConversion {
public:
    bool bConvertDropFolder() override {
        // The walk reports no result, so the service answers true even when steps failed or the
        // folder was empty.
        vConvertDropFolder();
        return true;
    }
};

}  // namespace

I_DropFolderConversion& rProgramDropFolder() {
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // callers that store it.
    static C_ProgramDropFolder s_t;
    return s_t;
}
