/*
 * Reads a packed data set from disk and walks one of its tables with a cursor. A successful bLoad
 * drops the selection, so pSelectTable has to follow before fields can be read. From there
 * sGetField and dGetField read the row the cursor stands on and vNextRow moves it, all three
 * through iLiveRow, which decides whether that row can still be read.
 */
#include "screens/quote/ExtraContents.h"

#include "foundation/BugOut.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTypeInfo.h"
#include "foundation/ScreenSetting.h"
#include "platform/WinPath.h"

bool C_Extra_Contents::bLoad(const std::string& sFile) {
    C_DataSet set;
    // The file is read into a local set, so a failed load leaves the current content and cursor
    // alone.
    if (!bLoadDataSetFile(N_Platform::sNativePath(sFile).c_str(), set, "ZIP")) {
        iBugOut(0, "[C_Extra_Contents]讀取(%s)設定檔不存在", sFile.c_str());
        return false;
    }
    m_oSet = std::move(set);
    m_sTable.clear();
    // The old pointer led into the replaced content, so it must not outlive the move.
    m_pTable = nullptr;
    m_iRow = -1;
    m_bEnd = true;
    return true;
}

C_DataSetTable* C_Extra_Contents::pSelectTable(const std::string& sName) {
    C_DataSetTable* p = m_oSet.pFindTable(sName);
    if (!p) return nullptr;
    m_sTable = sName;
    m_pTable = p;
    m_iRow = -1;
    if (const C_DataSetTableBody* b = p->pBody())
        for (int i = b->iFirstRow(); i >= 0; i = b->iNextRow(i))
            if (b->bIsRowValid(i)) {
                m_iRow = i;
                break;
            }
    m_bEnd = m_iRow < 0;
    return p;
}

C_DataSetTable* C_Extra_Contents::pGetTable(const std::string& sName) {
    C_DataSetTable* p = m_oSet.pFindTable(sName);
    if (p) m_sTable = sName;
    return p;
}

int C_Extra_Contents::iLiveRow() const {
    const C_DataSetTableBody* b = m_pTable ? m_pTable->pBody() : nullptr;
    // Validity is asked again on each call because rSet() hands out the set for changes, and the
    // row may have gone since the cursor reached it.
    if (!b || m_bEnd || m_iRow < 0 || !b->bIsRowValid(m_iRow)) return -1;
    return m_iRow;
}

void C_Extra_Contents::vNextRow() {
    const C_DataSetTableBody* b = m_pTable ? m_pTable->pBody() : nullptr;
    if (!b || iLiveRow() < 0) {
        m_bEnd = true;
        return;
    }
    int i = b->iNextRow(m_iRow);
    while (i >= 0 && !b->bIsRowValid(i)) i = b->iNextRow(i);
    m_iRow = i;
    m_bEnd = i < 0;
}

std::string C_Extra_Contents::sGetField(const std::string& sColumn) const {
    if (sColumn.empty()) return std::string();
    const int r = iLiveRow();
    const C_DataSetTableBody* b = m_pTable ? m_pTable->pBody() : nullptr;
    if (r < 0 || !b) return std::string();
    const int c = b->iFindColumn(sColumn);
    // The type is checked before the cell is read, so a number column yields "" here.
    if (c < 0 || b->iColumnTypeAt(c) != DSTYPE_STRING) return std::string();
    C_DataSetRow row(m_pTable);
    row.vSeek(r);
    return row.tGetCellAt(c).sGetString();
}

double C_Extra_Contents::dGetField(const std::string& sColumn) const {
    if (sColumn.empty()) return 0.0;
    const int r = iLiveRow();
    const C_DataSetTableBody* b = m_pTable ? m_pTable->pBody() : nullptr;
    if (r < 0 || !b) return 0.0;
    const int c = b->iFindColumn(sColumn);
    if (c < 0 || b->iColumnTypeAt(c) != DSTYPE_DOUBLE) return 0.0;
    C_DataSetRow row(m_pTable);
    row.vSeek(r);
    return row.tGetCellAt(c).dGetDouble();
}
