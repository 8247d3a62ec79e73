#pragma once
// The drop folder "cvstrans": intermediate files of any data kind, left by
// a download or copied there from another installation, converted at the
// start of every conversion run by the kind the extension in their name
// gives, and the folder emptied. The walk is a dispatcher: the converters
// of each kind do the work, always on the folder "cvstrans\"; the walk
// fixes which runs for which file, in which order, with which labels,
// switches and follow-up deletions.
#include <cstdint>
#include <string>
#include <vector>

class I_DropFolderConversion;

// The converter steps of the categories, one call each.
enum class E_DropStep {
    STOCK_DAY,       // listed and OTC day files
    WARRANT_DAY,
    MIN5,            // five-minute file
    WARRANT_MIN,
    IBS,             // long/short power
    BIG_VOL_DAY,     // the ".DD4" file's path
    PQ_UNZIP,        // price-volume archives of kind iArg (0 stocks, 1 warrants)
    PQ_CONVERT,
    MARGIN_CHECK,    // margin file of kind iArg (0 listed, 1 OTC)
    MARGIN_CONVERT,
    BORROW,          // securities borrowing ".OOW"
    FOREIGN,         // foreign-investor file of kind iArg (0-2)
    GHX,             // depository holdings
    GHR,             // shareholding distribution
    BAS_CHECK,       // fundamentals statement files
    BAS_IMPORT,
    BAS_SUMMARY,
    BROKER_DROP,     // every "cvstrans\*.BK0"
    BROKER_SMX,      // every "cvstrans\*.SMX"
    BROKER_MAINTAIN,
    FUTURES_PAIR,    // pszArg "packed/unpacked", iArg the converter: 0 day, 1 minute, 2 buy/sell minute, 3 second minute
    OPTION_DAY,      // options of kind iArg (0 index, 1 stock); true when the day converted
    OPTION_MIN,
    STOCK_NEWS,
    INTL_FINANCE,
    INTL_INDEX,
    INSTITUTIONAL_QSD,  // converted, pruned, DBInfo refreshed
    INSTITUTIONAL_QS1,
    OTHER_ITEMS,        // type iArg (0 ".OTH", 1 ".OTT", 6 ".OTI")
    LARGE_TRADE,
    FUTURES_JP,
    RAW_MATERIALS,      // iArg 0 ".IMD", 1 ".IMD2"; true when converted
    HLY,
    EMERGING_DAY,
};
const char* pszDropStepName(E_DropStep e);

// What the walk touches: the converters, the switches of TELE.SET, the
// download screen's lines and the deletions. The program's is
// rProgramDropSteps; tests give a recorder.
class I_DropFolderSteps {
public:
    virtual ~I_DropFolderSteps() = default;
    virtual bool bStep(E_DropStep e, int32_t lDay, const char* pszArg, int iArg) = 0;
    // A kind's row of TELE.SET (its key compared without case): 1 when
    // chosen, 0 when not, -1 when TELE.SET does not load or has no such row.
    virtual int iReadTeleSwitch(const char* pszKey) = 0;
    // The warrant switch the run (or category 1) took last.
    virtual bool bSubsChosen() = 0;
    virtual void vSetSubsChosen(bool b) = 0;
    virtual void vTransType(const std::string& sText) = 0;
    virtual void vTransTypeClear() = 0;
    virtual void vMessage(const std::string& sText) = 0;
    // The day's file of the extension in "cvstrans\" (and its older name).
    virtual void vDeleteIntermediate(int32_t lDay, const char* pszExt) = 0;
    virtual void vSleep(uint32_t dwMs) = 0;
};
I_DropFolderSteps& rProgramDropSteps();

// The day of a file name (not a path): "yyyymmdd..." or "yyy-mm-dd..." with
// a year of the Republic of China calendar; false only for a name with "-"
// that does not split into three parts.
bool bParseTransFileDate(const std::string& sName, int32_t& lDay);

// The category of a path: the first in table order whose extension text
// the path holds (case-sensitive); 0 for none.
int iFindDropCategory(const std::string& sPath);

// The walk over ".\cvstrans\": sets the conversion-running flag and leaves
// it set. Links in the folder are removed unfollowed before anything is
// converted; only regular files are dispatched; every entry is then
// deleted (a subfolder's deletion fails harmlessly).
void vConvertDropFolder(I_DropFolderSteps& rSteps);
void vConvertDropFolder();

// The program's drop-folder service (src/app installs it).
I_DropFolderConversion& rProgramDropFolder();

// The number of entries after which the walk stops.
constexpr int kDropFolderEntryLimit = 60001;
