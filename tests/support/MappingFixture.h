#pragma once
// Writes a Mapping.TBL the way the program reads it: one data set of
// STRING tables in an LZO block stream.
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/StreamAdapter.h"

#include <fstream>
#include <string>
#include <vector>

inline void vAddStringTable(C_DataSet& rSet, const std::string& sName, const std::vector<std::string>& vColumns,
                            const std::vector<std::vector<std::string>>& vRows) {
    C_DataSetTable* t = rSet.pTable(sName);
    C_DataSetTableRef ref(t);
    for (const std::string& c : vColumns) ref.bAddStringColumn(c, "");
    for (const auto& row : vRows) {
        C_DataSetRow r(t);
        r.iAppendRow();
        for (size_t i = 0; i < row.size(); ++i) r.tGetCell(vColumns[i]).vSetString(row[i]);
    }
}

inline void vWriteMappingFile(const std::string& sNativePath, const C_DataSet& rSet) {
    std::ofstream file(sNativePath, std::ios::binary);
    N_System::N_IO::C_LzoOutStream out(file.rdbuf());
    rSet.vWrite(out);
    out.flush();
}
