#pragma once
// Where formula sets live: the window folders of the first-generation
// formula files, the user folder "USERFMA" of converted and published sets,
// the set names per window and kind, and the conversion marker that keeps
// the time and size of every first-generation source.
#include <cstdint>
#include <map>
#include <string>

// Kind 0 formulas, 1 conditions (the set files' numbering).
enum E_FmaSetKind { kFmaFormulas = 0, kFmaConditions = 1 };

// The eight-character base name of a set: the stem with its last character
// replaced by the window digit for windows 1-9, the short stem and "%2d" of
// the window from 10 on ("_KIVFor9", "_KIVFo10").
std::string sFmaSetBaseName(const char* pszStem, const char* pszShortStem, int iWindow);
// The user set ("_KIVForm"/"_KIVCond") and published set ("_LimForm"/
// "_LimCond") of a window and kind.
std::string sFmaUserSetName(int iKind, int iWindow);
std::string sFmaPublishedSetName(int iKind, int iWindow);

// The two folders found from a window folder path ("TASK\02\", "SYSTEM\",
// "AB12\TASK\01\"): the base is the path cut before the backslash that ends
// its first "TASK" or "SYSTEM" component (letter case ignored); the user
// folder is what precedes that component and "USERFMA" ("USERFMA" alone when
// the component comes first). Without such a component the base stays empty.
struct T_FmaFolders {
    std::string sBase;
    std::string sUser = "USERFMA";
};
T_FmaFolders tFmaFindFolders(const std::string& sWindowFolder);
// The base folder holds one folder per window when it contains "TASK".
bool bFmaBaseHasWindows(const std::string& sBase);
// A first-generation file of a window: base\NN\file or base\file.
std::string sFmaWindowFile(const std::string& sBase, int iWindow, const std::string& sFile);

// The user folder of the calling window (-1) or of a window index; every
// window gives the same folder, only the data root precedes the window part.
std::string sUserFmaFolder(int iWindow = -1);

// Group files ("*.FMA") of a folder: the name in lower case to its path.
int iFmaFindGroupFiles(const std::string& sFolder, std::map<std::string, std::string>& mFiles);

// One source of the marker: 16 bytes on file.
struct T_FmaSourceRecord {
    int32_t iWindow = 0;
    int32_t iChanged = 1;
    int32_t iTime = 0;  // seconds since 1970, low 32 bits
    int32_t iSize = 0;
};
using T_FmaRecordMap = std::map<int32_t, T_FmaSourceRecord>;

// Marker bytes: A, A records of the user sources, B, B records of the
// published sources, little-endian, records in window order.
std::string sFmaMarkerBytes(const T_FmaRecordMap& mUser, const T_FmaRecordMap& mPublished);
// Reads what the bytes hold: a count is bounded by the records that fit in
// the bytes left, a count that does not fit (or is negative) reads those and
// ends the reading; reading stops at a count that cannot be read. False when
// not even the first count is there.
bool bFmaParseMarker(const std::string& sBytes, T_FmaRecordMap& mUser, T_FmaRecordMap& mPublished);

// A source file's record as it is now: false when the file is missing.
bool bFmaSourceStat(const std::string& sPath, int32_t& iTime, int32_t& iSize);
// Whether a stored record still describes the file: same size, the stored
// time and the file's (both their low 32 bits widened with the sign, so a
// 64-bit file time past 2038 compares as it was stored), and not changed.
bool bFmaRecordCurrent(const T_FmaSourceRecord& t, int32_t iTime, int32_t iSize);
