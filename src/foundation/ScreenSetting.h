#pragma once
// Screens keep their settings as data sets in small files. The settings
// store writes a set as a zlib block stream (SETTING.DAT of the calling
// screen's folder unless another name is given); the data-set files are
// plain, "ZIP" (zlib) or "LZO" framed as the caller names them.
//
// Every save replaces the file as a whole or leaves it as it was, and every
// load answers false when the stream went wrong; a set read partly keeps the
// tables read before the damage.
#include <string>

class C_DataSet;

class C_ScreenSetting {
public:
    // True only when the whole set was read without error. A missing file
    // leaves the set untouched; one that does not read whole (an empty one
    // too) keeps the tables read before the damage and is kept as
    // "<name>.bad", and while no such copy could be made the save refuses it.
    static bool bLoadDataSet(C_DataSet& rSet, const std::string& sPath);
    // The bytes of such a file read into the set: true only when they are a
    // whole set (what bLoadDataSet answers for a file of these bytes).
    static bool bReadDataSetBytes(C_DataSet& rSet, const std::string& sBytes);
    static bool bSaveDataSet(const C_DataSet& rSet, const std::string& sPath);
    // The same save of a set already framed (bDataSetFileBytes with "ZIP"),
    // for a caller that keeps the bytes it wrote.
    static bool bSaveDataSetBytes(const std::string& sBytes, const std::string& sPath);

    // Folder wrappers; a null file name means "SETTING.DAT".
    // The calling screen's SYSTEM\NN\ (with the data root).
    static bool bLoadSetting(C_DataSet& rSet, const char* pszFile = nullptr);
    static bool bSaveSetting(const C_DataSet& rSet, const char* pszFile = nullptr);
    // SYSTEM\01\ with the data root, through the screen-0 folder helper.
    static bool bLoadFirstWindowSetting(C_DataSet& rSet, const char* pszFile = nullptr);
    static bool bSaveFirstWindowSetting(const C_DataSet& rSet, const char* pszFile = nullptr);
    // SYSTEM\01\ with the data root, through the first-window helper.
    static bool bLoadSharedSetting(C_DataSet& rSet, const char* pszFile = nullptr);
    static bool bSaveSharedSetting(const C_DataSet& rSet, const char* pszFile = nullptr);
    // SYSTEM\01\ of the working folder.
    static bool bLoadSharedSettingNoRoot(C_DataSet& rSet, const char* pszFile = nullptr);
    static bool bSaveSharedSettingNoRoot(const C_DataSet& rSet, const char* pszFile = nullptr);
    // LAYOUT\CUSTOM\ with the data root.
    static bool bLoadCustomLayout(C_DataSet& rSet, const char* pszFile = nullptr);
    static bool bSaveCustomLayout(const C_DataSet& rSet, const char* pszFile = nullptr);
    // LAYOUT\DEFAULT\ of the working folder, read only.
    static bool bLoadDefaultLayout(C_DataSet& rSet, const char* pszFile = nullptr);
};

// Packing names compare exactly: "ZIP", "LZO", anything else plain.
// False for a null or empty path, a file that cannot be opened or created,
// and a stream that went wrong.
bool bLoadDataSetFile(const char* pszPath, C_DataSet& rSet, const char* pszPacking);
bool bSaveDataSetFile(const char* pszPath, const C_DataSet& rSet, const char* pszPacking);
// A plain data-set file the user keeps (the stock lists and their names):
// one that exists but does not read whole (an empty one too) keeps in the
// set the tables read before the damage and is kept as "<name>.bad";
// psCopy gets the copy's path ("-" when none could be made, "" when the
// file read whole or is not there).
bool bLoadUserDataSetFile(const char* pszPath, C_DataSet& rSet, std::string* psCopy = nullptr);
// Saves plain; a file on disk that does not read whole is kept aside first,
// and while no copy of it can be made nothing is saved over it.
bool bSaveUserDataSetFile(const char* pszPath, const C_DataSet& rSet);
// The bytes such a file would hold, for a sender instead of a disk.
bool bDataSetFileBytes(const C_DataSet& rSet, const char* pszPacking, std::string& sBytes);
