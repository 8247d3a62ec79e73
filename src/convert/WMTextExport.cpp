#include "convert/WMTextExport.h"

#include "convert/BarTextExport.h"
#include "convert/TextExportFormat.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "history/HisKinds.h"

namespace N_TextExport {

namespace {

const char* pszWMLetter(int iKind) {
    switch (iKind) {
    case 0: return "D";
    case 1: return "O";
    case 112: return "S";
    default: return nullptr;
    }
}

// The commodity's week or month records in file order; false without a file.
bool bReadWM(const T_ExportCommodity& c, bool bWeek, std::vector<KIV::WMRecord>& v) {
    v.clear();
    const std::string sStem = sCodeStem(c.sCode);
    if (sStem.empty()) return false;
    KIV::WMHisFile f(true);
    f.m_bExistingOnly = true;
    if (!f.bOpen(sStem.c_str(), bWeek)) return false;
    v.resize(f.m_iRecordCount);
    const int n = v.empty() ? 0 : f.iReadRecords(v.data(), f.m_iRecordCount);
    v.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return true;
}

void vAppendWMValues(std::string& s, const KIV::WMRecord& r) {
    for (int i = 0; i < 4; ++i) vAppendPrice2Dec(s, r.m_aValue[i] / 100.0);
    vAppendVolume(s, r.m_aValue[4]);
}

bool bExportWMAll(int iDay, int iKind, const std::vector<T_ExportCommodity>& vList, bool bWeek) {
    const char* pszLetter = pszWMLetter(iKind);
    if (!pszLetter) {
        iBugOut(0, bWeek ? "週線選到奇怪的type[%d]" : "月線選到奇怪的type[%d]", iKind);
        return false;
    }
    const std::string sName = sRocDateDigits(iDay) + (bWeek ? "W" : "Ms") + (iKind == 0 ? "M" : pszLetter) + ".TXT";
    const std::string sPath = sTxtFilePath(bWeek ? "WEEK" : "MIN", sName);
    iBugOut(0, bWeek ? "[轉換成文字檔→週線資料][%s]" : "[轉換成文字檔→月線資料][%s]", sPath.c_str());
    vShowExportStatus(sName);
    std::string s = sRocDate(iDay) + "\n代碼   股            名       收          開          高          低          量\n";
    for (const T_ExportCommodity& c : vList) vWriteWMBarLine(c, s, iDay, bWeek);
    return bWriteCrLfFile(sPath, s);
}

}  // namespace

void vWriteWMBarLine(const T_ExportCommodity& c, std::string& sOut, int iDay, bool bWeek) {
    std::vector<KIV::WMRecord> v;
    if (!bReadWM(c, bWeek, v)) return;
    vShowExportStatus(c.sName);
    vAppendF(sOut, "%-6s %-16s  ", c.sCode.c_str(), c.sName.c_str());
    for (const KIV::WMRecord& r : v)
        if (r.m_sFirstDay <= iDay && iDay <= r.m_sEndDay) vAppendWMValues(sOut, r);
    sOut += '\n';
}

bool bExportWMBarsOne(int iFrom, const T_ExportCommodity& c, int iTo, bool bWeek) {
    const std::string sStem = sCodeStem(c.sCode);
    const char* pszLetter = pszWMLetter(c.iKind);
    if (sStem.empty() || !pszLetter) return false;
    const std::string sName = sStem + (bWeek ? "_W" : "_Ms") + pszLetter + ".TXT";
    const std::string sPath = sTxtFilePath(bWeek ? "WEEK" : "MONTH", sName);
    iBugOut(0, "[轉換成文字檔→%s線資料][%s]", bWeek ? "週" : "月", sPath.c_str());
    vShowExportStatus(sName);
    std::string s;
    vAppendF(s, "%-6s %-6s\n", c.sCode.c_str(), c.sName.c_str());
    s += " 日  期        收          開          高          低          量\n";
    if (!c.sName.empty()) vShowExportStatus("週月線:" + c.sName);
    std::vector<KIV::WMRecord> v;
    bReadWM(c, bWeek, v);
    for (const KIV::WMRecord& r : v) {
        const bool bTake = iFrom == iTo ? r.m_sEndDay > iFrom : (r.m_sFirstDay >= iFrom && r.m_sFirstDay <= iTo);
        if (!bTake) continue;
        s += sRocDate(r.m_sEndDay - 1) + "  ";
        vAppendWMValues(s, r);
        s += '\n';
        if (iFrom == iTo) break;
    }
    return bWriteCrLfFile(sPath, s);
}

bool bExportWeekBarsAll(int iDay, int iKind, const std::vector<T_ExportCommodity>& vList) {
    return bExportWMAll(iDay, iKind, vList, true);
}

bool bExportMonthBarsAll(int iDay, int iKind, const std::vector<T_ExportCommodity>& vList) {
    return bExportWMAll(iDay, iKind, vList, false);
}

void vExportWeekBarsRange(const T_ExportCommodity& tRep, int iFrom, int iTo, int iKind,
                          const std::vector<T_ExportCommodity>& vList, int* pnFailed) {
    std::vector<KIV::WMRecord> v;
    int nFailed = 0;
    if (bReadWM(tRep, true, v))
        for (const KIV::WMRecord& r : v)
            if (r.m_sFirstDay >= iFrom && r.m_sFirstDay <= iTo && !bExportWeekBarsAll(r.m_sFirstDay, iKind, vList))
                ++nFailed;
    if (pnFailed) *pnFailed = nFailed;
}

void vExportMonthBarsRange(const T_ExportCommodity& tRep, int iFrom, int iTo, int iKind,
                           const std::vector<T_ExportCommodity>& vList, int* pnFailed) {
    std::vector<KIV::WMRecord> v;
    int nFailed = 0;
    if (bReadWM(tRep, false, v))
        for (const KIV::WMRecord& r : v) {
            if (iFrom == iTo) {
                if (r.m_sEndDay <= iFrom) continue;
                nFailed = bExportMonthBarsAll(r.m_sEndDay - 1, iKind, vList) ? 0 : 1;
                break;
            }
            if (r.m_sFirstDay >= iFrom && r.m_sFirstDay <= iTo && !bExportMonthBarsAll(r.m_sEndDay - 1, iKind, vList))
                ++nFailed;
        }
    if (pnFailed) *pnFailed = nFailed;
}

}  // namespace N_TextExport
