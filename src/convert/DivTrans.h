#pragma once
// The dividend store HIS\MISC\DIV\DIV_FILE rebuilt from the server's two
// archives "DIV_HIS.DIZ" and "DIV_NOW.DIZ": each holds yearly ".DIV" text
// files of fixed columns, one ex-rights or ex-dividend event a line. The
// store is rebuilt only when an archive's size or time differs from what
// "Divcheck.LOG" recorded after the last successful rebuild (or when
// forced). The readers are N_GUI::C_DivDB and C_DivTranslate.
#include "kernel/DivTranslate.h"

#include <cstdint>
#include <string>
#include <vector>

class I_DividendStore;

using T_DivRecord = N_GUI::T_DivEvent;

// "HIS\MISC\DIV\" followed by the name.
std::string sDivPath(const std::string& sName);

class C_DivTrans {
public:
    C_DivTrans() = default;
    C_DivTrans(const C_DivTrans&) = delete;
    C_DivTrans& operator=(const C_DivTrans&) = delete;

    // The rebuild; true when it ran to its end. False, with the old store
    // and the old check file kept, when the archives are unchanged (and not
    // forced), when an archive cannot be unpacked or holds an entry outside
    // its folder, or when the new store cannot be written.
    bool bConvertArchives(bool bForce);
    // True when the archives differ from what "Divcheck.LOG" records (or it
    // is missing). Reads the archives' size and time first.
    bool bArchivesChanged();
    // One ".DIV" file (sFolder + sName; the year is the name's first four
    // characters) into the store being built; false when the file cannot be
    // opened or the store refuses the year's rows.
    bool bTrans(const std::string& sFolder, const std::string& sName);
    // The lines of a ".DIV" file; false only when it cannot be opened.
    static bool bReadDivFile(const std::string& sPath, int32_t iFileYear, std::vector<T_DivRecord>& v);
    // The events of one line (at most 79 characters) of a year's file;
    // false for a line whose code columns are blank.
    static bool bParseDivLine(const char* pszLine, int32_t iFileYear, T_DivRecord& r);

    const std::vector<std::string>& vDivFiles() const { return m_vFiles; }

    static constexpr const char* kCreateTable = N_GUI::C_DivDB::kCreateTable;

private:
    struct T_Archive {
        int64_t llSize = 0;
        int64_t llTime = 0;
    };
    void vReadArchives();
    bool bListDivFiles(const std::string& sFolder);
    void vDeleteDivFiles(const std::string& sFolder);
    bool bWriteCheckFile() const;

    std::vector<std::string> m_vFiles;
    T_Archive m_aArchives[2];
    struct T_Store;
    T_Store* m_pStore = nullptr;
};

// The program's dividend store service (src/app installs it).
I_DividendStore& rProgramDividendStore();
