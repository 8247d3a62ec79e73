// Developer's tool for the formula platform.
//   fmatool compile SOURCE [--out GROUPFILE]
// compiles a group source (Big5 text) into a group file (SOURCE with the
// extension ".fma" unless --out names one) and prints an error as
// "line N: <message>" (in UTF-8). Exit status 0 compiled, 1 compile error,
// 2 bad arguments or files.
//   fmatool series --data ROOT --stock CODE --field NAME --period day|week|month|min1|min5
//                  [--count N] [--today YYYY-MM-DD] [--align PERIOD]
// loads one formula series from the history files of a data root through
// the formulas' raw-data interface and prints its newest N values (all when
// N is 0), one "time<TAB>value" line each: days as YYYYMMDD, minutes as
// YYYYMMDD HH:MM. With --align a second series of the same field at PERIOD
// is registered; one "time<TAB>value<TAB>aligned value" line per bar of the
// finer of the two (the base), the first value that of --period, the second
// that of --align. Exit status 0 loaded, 1 nothing loaded, 2 bad arguments.
//   fmatool run --data ROOT --group FILE --formula NAME --stock CODE
//               [--period day|week|month|min1|min5] [--last N] [--today YYYY-MM-DD]
// links the formula NAME of the group file FILE (a path under ROOT, e.g.
// FORMULA\三陽線.FMA) into a template, runs it over the stock's history and
// today's bars and prints its newest N values (5 by default) as
// "time<TAB>value". Exit status 0 ran, 1 the link or the run failed, 2 bad arguments.
//   fmatool convert --data ROOT [--windows N] [--force]
// converts the first-generation formulas and conditions of the N windows
// (1 by default: SYSTEM\; more: TASK\NN\) of a data root into formula sets
// in its USERFMA folder, as the screening screens do, and prints the
// conversion's traces and messages (in UTF-8), then one line per set file
// saved, or that nothing needed converting. Exit status 0, 2 bad arguments.
//   fmatool list --data ROOT [--windows N] [--conditions]
// prints the formula-group catalogue of a data root as the formula selector
// offers it (in UTF-8): one "group<TAB>name<TAB>path" line per group (the
// user sets 自編N first, then the published and library groups), each
// followed by one line per formula, its display cells separated by tabs
// (name, period, arguments, description). Exit status 0 listed, 1 a group
// failed to load or there is no group, 2 bad arguments.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "decode/SecondsCount.h"
#include "formula/FmaBuilder.h"
#include "formula/FmaConverter.h"
#include "formula/FmaFolders.h"
#include "formula/FmaGroupList.h"
#include "formula/firstgen/FsError.h"
#include "foundation/AppFolders.h"
#include "formula/ExecData.h"
#include "formula/FmaCompiler.h"
#include "formula/Template.h"
#include "formula/RawSeries.h"
#include "formula/data/FormulaStockKey.h"
#include "formula/data/HistoryOnlySources.h"
#include "formula/data/RawDataInterface.h"
#include "formula/data/SeriesFilePath.h"
#include "formula/data/SeriesFields.h"
#include "formula/data/TarnClass.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"
#include "shell/MappingTable.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <strings.h>
#include <map>

namespace {

int iUsage() {
    std::fprintf(stderr,
                 "usage: fmatool compile SOURCE [--out GROUPFILE]\n"
                 "       fmatool series --data ROOT --stock CODE --field NAME --period day|week|month|min1|min5 "
                 "[--count N] [--today YYYY-MM-DD] [--align PERIOD]\n"
                 "       fmatool run --data ROOT --group FILE --formula NAME --stock CODE "
                 "[--period day|week|month|min1|min5] [--last N] [--today YYYY-MM-DD]\n"
                 "       fmatool convert --data ROOT [--windows N] [--force]\n"
                 "       fmatool list --data ROOT [--windows N] [--conditions]\n");
    return 2;
}

int iCompile(int argc, char** argv) {
    if (argc < 3) return iUsage();
    const std::string sSource = argv[2];
    std::string sOut;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc) sOut = argv[++i];
        else return iUsage();
    }
    if (sOut.empty()) sOut = std::filesystem::path(sSource).replace_extension(".fma").string();
    std::ifstream f(sSource, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "fmatool: cannot read %s\n", sSource.c_str());
        return 2;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    NPlatform::MyCompiler c;
    c.vOpenText(ss.str());
    if (!c.bRun()) {
        std::printf("line %d: %s\n", c.rError().iLine(), N_Platform::sBig5ToUtf8(c.rError().what()).c_str());
        return 1;
    }
    const std::string sNative = std::filesystem::absolute(sOut).string();
    if (!c.rBuilder().rGroup().bSaveFile(sNative)) {
        std::fprintf(stderr, "fmatool: cannot write %s\n", sNative.c_str());
        return 2;
    }
    std::printf("%s: %zu formulas\n", sNative.c_str(), c.rBuilder().rGroup().vHeaders().size());
    return 0;
}

using C_ToolSources = N_FormulaData::C_HistoryOnlySources;

std::string sDayText(int iDay) {
    T_PacketDate d{};
    T_PacketTime t{};
    vSecondsToDateTime(int64_t{iDay} * 86400 + kSecondsCountBase, d, t);
    char sz[16];
    std::snprintf(sz, sizeof sz, "%04d%02d%02d", d.iYear, d.byMonth, d.byDay);
    return sz;
}

std::string sValueText(double d) {
    char sz[64];
    std::snprintf(sz, sizeof sz, "%.4f", d);
    std::string s = sz;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

int iSeries(int argc, char** argv) {
    std::string sData, sStock, sField, sPeriod, sAlign;
    int iCount = 0;
    int iYear = 0, iMonth = 0, iDay = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string s = argv[i];
        if (i + 1 >= argc) return iUsage();
        const char* v = argv[++i];
        if (s == "--data") sData = v;
        else if (s == "--stock") sStock = v;
        else if (s == "--field") sField = v;
        else if (s == "--period") sPeriod = v;
        else if (s == "--align") sAlign = v;
        else if (s == "--count") iCount = std::atoi(v);
        else if (s == "--today") {
            if (std::sscanf(v, "%d-%d-%d", &iYear, &iMonth, &iDay) != 3) return iUsage();
        } else {
            return iUsage();
        }
    }
    static const std::map<std::string, int> kPeriods = {{"min1", 1}, {"min5", 2}, {"day", 3}, {"week", 4},
                                                         {"month", 5}};
    const auto itPeriod = kPeriods.find(sPeriod);
    const auto itAlign = kPeriods.find(sAlign);
    if (sData.empty() || sStock.empty() || itPeriod == kPeriods.end() || iCount < 0) return iUsage();
    if (!sAlign.empty() && itAlign == kPeriods.end()) return iUsage();
    if (!N_FormulaData::bIsSeriesFieldName(sField.c_str())) {
        std::fprintf(stderr, "fmatool: %s is not a series field\n", sField.c_str());
        return 2;
    }
    N_Platform::vSetDataRoot(std::filesystem::absolute(sData).string());
    int iTradeDay = 0;
    if (iYear > 0) {
        T_PacketDate d{};
        d.iYear = iYear;
        d.byMonth = static_cast<uint8_t>(iMonth);
        d.byDay = static_cast<uint8_t>(iDay);
        iTradeDay = static_cast<int>((lDateTimeToSeconds(d, T_PacketTime{}) - kSecondsCountBase) / 86400);
    }
    C_ToolSources sources(iTradeDay);
    // Through the raw-data interface the formulas read: the requested series
    // first, the --align series second; the finer one is the base.
    N_FormulaData::I_RawDataInterface o(N_FormulaData::pNewHistoryRawDataSource(&sources));
    const bool bAlign = itAlign != kPeriods.end();
    o.bAddSeries(sStock.c_str(), sField.c_str(), itPeriod->second, 1, nullptr);
    if (bAlign) o.bAddSeries(sStock.c_str(), sField.c_str(), itAlign->second, 1, nullptr);
    o.bLoad();
    const int iBase = o.rIndex().iBaseSeries;
    const std::vector<double>& vValues = *o.pValues(0);
    if (vValues.empty() || (bAlign && (o.pValues(1)->empty() || iBase < 0))) {
        std::fprintf(stderr, "fmatool: no %s %s series for %s\n", sPeriod.c_str(), sField.c_str(), sStock.c_str());
        return 1;
    }
    const int iShown = bAlign ? iBase : 0;
    const std::vector<int32_t>& vTimes = *o.pTimes(iShown);
    const bool bMinutes = o.rList().vSeries[static_cast<size_t>(iShown)].tHead.wPeriodKind <= 2;
    const size_t uAll = bAlign ? static_cast<size_t>(o.iLastBar() + 1) : vValues.size();
    const size_t uFrom = iCount > 0 && static_cast<size_t>(iCount) < uAll ? uAll - iCount : 0;
    for (size_t i = uFrom; i < uAll && i < vTimes.size(); ++i) {
        const int32_t t = vTimes[i];
        std::string sTime;
        if (bMinutes) {
            const int iDayOf = t >= 0 ? t / 1440 : (t - 1439) / 1440;
            const int iMinute = t - iDayOf * 1440;
            char sz[16];
            std::snprintf(sz, sizeof sz, " %02d:%02d", iMinute / 60, iMinute % 60);
            sTime = sDayText(iDayOf) + sz;
        } else {
            sTime = sDayText(t);
        }
        if (bAlign) {
            const int32_t b = static_cast<int32_t>(i);
            std::printf("%s\t%s\t%s\n", sTime.c_str(), sValueText(*o.pValueAligned(0, b, 0)).c_str(),
                        sValueText(*o.pValueAligned(1, b, 0)).c_str());
        } else {
            std::printf("%s\t%s\n", sTime.c_str(), sValueText(vValues[i]).c_str());
        }
    }
    return 0;
}

std::string sBarTimeText(int32_t t, bool bMinutes) {
    if (!bMinutes) return sDayText(t);
    const int iDayOf = t >= 0 ? t / 1440 : (t - 1439) / 1440;
    const int iMinute = t - iDayOf * 1440;
    char sz[16];
    std::snprintf(sz, sizeof sz, " %02d:%02d", iMinute / 60, iMinute % 60);
    return sDayText(iDayOf) + sz;
}

int iRun(int argc, char** argv) {
    std::string sData, sGroup, sFormula, sStock, sPeriod = "day";
    int iLast = 5, iYear = 0, iMonth = 0, iDay = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string s = argv[i];
        if (i + 1 >= argc) return iUsage();
        const char* v = argv[++i];
        if (s == "--data") sData = v;
        else if (s == "--group") sGroup = v;
        else if (s == "--formula") sFormula = v;
        else if (s == "--stock") sStock = v;
        else if (s == "--period") sPeriod = v;
        else if (s == "--last") iLast = std::atoi(v);
        else if (s == "--today") {
            if (std::sscanf(v, "%d-%d-%d", &iYear, &iMonth, &iDay) != 3) return iUsage();
        } else {
            return iUsage();
        }
    }
    static const std::map<std::string, int> kPeriods = {{"min1", 1}, {"min5", 2}, {"day", 3}, {"week", 4},
                                                         {"month", 5}};
    const auto itPeriod = kPeriods.find(sPeriod);
    if (sData.empty() || sGroup.empty() || sFormula.empty() || sStock.empty() || itPeriod == kPeriods.end() ||
        iLast < 0)
        return iUsage();
    N_Platform::vSetDataRoot(std::filesystem::absolute(sData).string());
    int iTradeDay = 0;
    if (iYear > 0) {
        T_PacketDate d{};
        d.iYear = iYear;
        d.byMonth = static_cast<uint8_t>(iMonth);
        d.byDay = static_cast<uint8_t>(iDay);
        iTradeDay = static_cast<int>((lDateTimeToSeconds(d, T_PacketTime{}) - kSecondsCountBase) / 86400);
    }
    static C_ToolSources* s_pSources = nullptr;
    C_ToolSources sources(iTradeDay);
    s_pSources = &sources;
    N_User_RW_Interface::vSetRawDataFactory([] {
        return std::make_unique<N_FormulaData::I_RawDataInterface>(N_FormulaData::pNewHistoryRawDataSource(s_pSources));
    });
    // The group file's folder is the template's search folder, its name the namespace.
    std::string sPath = N_Platform::sUtf8ToBig5(sGroup);
    for (char& c : sPath)
        if (c == '/') c = '\\';
    const size_t uSlash = sPath.rfind('\\');
    const std::string sFolder = ".\\" + (uSlash == std::string::npos ? std::string() : sPath.substr(0, uSlash + 1));
    std::string sName = uSlash == std::string::npos ? sPath : sPath.substr(uSlash + 1);
    if (sName.size() > 4 && strcasecmp(sName.c_str() + sName.size() - 4, ".fma") == 0) sName.resize(sName.size() - 4);
    CTemplate t(sFolder);
    const std::string sFunction = N_Platform::sUtf8ToBig5(sFormula);
    int iRc = 0;
    if (!t.bAddFunction(sName.c_str(), sFunction.c_str(), static_cast<uint8_t>(itPeriod->second), 1, nullptr)) {
        std::printf("%s", N_Platform::sBig5ToUtf8(t.szGetErrorText()).c_str());
        iRc = 1;
    } else {
        CData d;
        d.bAttachTemplate(&t);
        d.vSetStockID(sStock.c_str());
        if (!d.bExecute(true)) {
            std::fprintf(stderr, "fmatool: the run of %s failed\n", sFormula.c_str());
            iRc = 1;
        } else {
            const std::vector<double>& v = d.vResult();
            const std::vector<int32_t>& vTimes = d.vResultTimes();
            int32_t iBegin = 0;
            if (t.iResultKind() != kEntryRaw && t.iResultIndex() >= 0)
                iBegin = std::max(0, d.vOneDatas()[static_cast<size_t>(t.iResultIndex())].AssignBeginIndex);
            const size_t uFrom = iLast > 0 && static_cast<size_t>(iLast) < v.size() ? v.size() - iLast : 0;
            const bool bMinutes = itPeriod->second <= 2;
            for (size_t i = uFrom; i < v.size(); ++i) {
                const size_t k = i + static_cast<size_t>(iBegin);
                const std::string sTime = k < vTimes.size() ? sBarTimeText(vTimes[k], bMinutes) : "-";
                std::printf("%s\t%s\n", sTime.c_str(), sValueText(v[i]).c_str());
            }
        }
    }
    N_User_RW_Interface::vSetRawDataFactory({});
    return iRc;
}

}  // namespace

class C_ToolWindows : public I_FolderEnvironment {
public:
    explicit C_ToolWindows(int n) : m_n(n) {}
    bool bNetworkMode() const override { return false; }
    std::string sNodeFolder() const override { return ""; }
    int iScreenCount() const override { return m_n; }
    int iCurrentScreenIndex() const override { return 0; }

private:
    int m_n;
};

class C_ToolFsErrors : public I_FsErrorSink {
public:
    void vReport(const std::string& sText) override {
        std::printf("%s\n", N_Platform::sBig5ToUtf8(sText).c_str());
    }
};

int iConvert(int argc, char** argv) {
    std::string sData;
    int iWindows = 1, iForce = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string s = argv[i];
        if (s == "--force") iForce = 1;
        else if (s == "--data" && i + 1 < argc) sData = argv[++i];
        else if (s == "--windows" && i + 1 < argc) iWindows = std::atoi(argv[++i]);
        else return iUsage();
    }
    if (sData.empty() || iWindows < 1 || iWindows > 99) return iUsage();
    N_Platform::vSetDataRoot(std::filesystem::absolute(sData).string());
    C_ToolWindows env(iWindows);
    vSetFolderEnvironment(&env);
    C_ToolFsErrors errors;
    pSetFsErrorSink(&errors);
    C_FmaConverter conv;
    auto print = [](const std::string& s) { std::printf("%s\n", N_Platform::sBig5ToUtf8(s).c_str()); };
    conv.vSetTrace(print);
    conv.vSetErrorBox(print);
    conv.bConvertKind(0, iForce);
    conv.bConvertKind(1, iForce);
    for (const std::string& s : conv.vSaved()) std::printf("saved %s\n", N_Platform::sBig5ToUtf8(s).c_str());
    if (conv.vSaved().empty()) std::printf("nothing to convert\n");
    pSetFsErrorSink(nullptr);
    vSetFolderEnvironment(nullptr);
    return 0;
}

int iList(int argc, char** argv) {
    std::string sData;
    int iWindows = 1, iKind = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string s = argv[i];
        if (s == "--conditions") iKind = 1;
        else if (s == "--data" && i + 1 < argc) sData = argv[++i];
        else if (s == "--windows" && i + 1 < argc) iWindows = std::atoi(argv[++i]);
        else return iUsage();
    }
    if (sData.empty() || iWindows < 1 || iWindows > 99) return iUsage();
    N_Platform::vSetDataRoot(std::filesystem::absolute(sData).string());
    C_ToolWindows env(iWindows);
    vSetFolderEnvironment(&env);
    const auto utf8 = [](const std::string& s) { return N_Platform::sBig5ToUtf8(s); };
    C_FmaGroupList l;
    l.m_iKind = iKind;
    std::vector<T_FmaGroupEntry> vGroups;
    int nUser = 0;
    int rc = 0;
    if (!bCollectFmaGroups(l, sUserFmaFolder(), vGroups, nUser)) {
        std::printf("a formula set or group does not load\n");
        rc = 1;
    } else if (vGroups.empty()) {
        std::printf("%s\n", utf8("無任何群組檔").c_str());
        rc = 1;
    }
    for (size_t g = 0; rc == 0 && g < vGroups.size(); ++g) {
        std::printf("group\t%s\t%s\n", utf8(vGroups[g].sName).c_str(), utf8(vGroups[g].sPath).c_str());
        C_FmaGroupList::T_Rows rows;
        C_FmaGroupList::T_Comments comments;
        const bool bOk = static_cast<int>(g) < nUser ? l.bLoadUserSet(rows, vGroups[g].sPath)
                                                     : l.bLoadLibraryGroup(rows, comments, vGroups[g].sPath);
        if (!bOk) {
            std::printf("the group does not load\n");
            rc = 1;
        }
        for (const T_FmaDisplayRow& r : rows) {
            std::string sLine;
            for (size_t k = 0; k < r.size(); ++k) sLine += (k ? "\t" : "  ") + utf8(r[k].sText());
            std::printf("%s\n", sLine.c_str());
        }
    }
    vSetFolderEnvironment(nullptr);
    return rc;
}

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "list") == 0) return iList(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "convert") == 0) return iConvert(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "compile") == 0) return iCompile(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "series") == 0) return iSeries(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "run") == 0) return iRun(argc, argv);
    return iUsage();
}
