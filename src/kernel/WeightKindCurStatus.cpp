/*
 * Answers the fields of an index category by id or name. kRows gives each id a type, a query
 * number and a column; tClassify looks the id up, pReaderOf opens or reuses the reader of that
 * query, and the getters read the column from it. Name and code come from the stored identity
 * instead, and the session table is built from constants. The functions at the end offer the same
 * reads on a pointer that may be empty.
 */
#include "kernel/WeightKindCurStatus.h"

#include "foundation/BugOut.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"

#include <array>
#include <cstring>
#include <iterator>

// The second text starts at byte 16 however short the first is. Null returns before any write, so
// tId keeps what it held.
void vSetWeightKindIdentity(T_WeightKindNameID& tId, const void* pIdentity) {
    if (!pIdentity) return;
    const char* p = static_cast<const char*>(pIdentity);
    for (char* pOut : {tId.szId, tId.szName}) {
        // Stops at 15 to leave room for the terminator in the 16-byte field.
        size_t n = 0;
        while (n < 15 && p[n]) ++n;
        std::memcpy(pOut, p, n);
        pOut[n] = 0;
        p += 16;
    }
}

// The key is the same for every category; the id, name and query number in tQuery tell the readers
// apart.
void vWeightKindBinding(const T_WeightKindNameID& tId, int32_t iQuery, T_StockInfoKeys& tKey, T_ReaderQuery& tQuery) {
    std::memcpy(tQuery.szId, tId.szId, sizeof tQuery.szId);
    std::memcpy(tQuery.szName, tId.szName, sizeof tQuery.szName);
    tQuery.iQuery = iQuery;
    vSetCommodityKey(tKey, 0x5F, 1);  // the index kind
}

namespace N_APKernel::N_Interface_Cur {

namespace {

// Query 0 marks a field that no reader serves: the name, the code and the session table.
struct T_Row {
    int iId;
    const char* pszName;
    int32_t iType;
    int32_t iQuery;
    int32_t iColumn;
};

constexpr int32_t I = C_WeightKindCurStatus::T_INT32;
constexpr T_Row kRows[] = {
    {1, "名稱", C_WeightKindCurStatus::T_TEXT, 0, 0},  {2, "代碼", C_WeightKindCurStatus::T_TEXT, 0, 0},
    {4, "參考價", I, 2, 2},     {5, "成交價", I, 2, 3},     {6, "開盤價", I, 2, 4},     {7, "最高價", I, 2, 5},
    {8, "最低價", I, 2, 6},     {9, "漲停家數", I, 2, 7},   {10, "上漲家數", I, 2, 8},  {11, "跌停家數", I, 2, 9},
    {12, "下跌家數", I, 2, 10}, {13, "平盤家數", I, 2, 11}, {14, "未成交家數", I, 2, 12}, {17, "成交量", I, 3, 5},
    {18, "成交金額", I, 3, 3},  {21, "成交張數", I, 4, 3},  {24, "成交筆數", I, 5, 3},  {27, "委買張", I, 6, 3},
    {30, "委賣張", I, 7, 3},    {33, "委買筆", I, 8, 3},    {36, "委賣筆", I, 9, 3},    {39, "漲停委買張", I, 10, 3},
    {42, "漲停委賣張", I, 11, 3}, {45, "漲停委買筆", I, 12, 3}, {48, "漲停委賣筆", I, 13, 3},
    {51, "跌停委買張", I, 14, 3}, {54, "跌停委賣張", I, 15, 3}, {57, "跌停委買筆", I, 16, 3},
    {60, "跌停委賣筆", I, 17, 3}, {62, "開收盤時間", C_WeightKindCurStatus::T_TABLE, 0, 0},
};

// Each id's row in kRows, -1 for none: a read classifies its id at once
// instead of scanning the rows.
constexpr auto kRowOfId = [] {
    // One slot more than kMaxId lets an id index the array directly; slot 0 stays -1.
    std::array<int8_t, C_WeightKindCurStatus::kMaxId + 1> a{};
    a.fill(-1);
    for (size_t i = 0; i < std::size(kRows); ++i) {
        // An id out of range or named twice does not compile.
        if (kRows[i].iId < 1 || kRows[i].iId > C_WeightKindCurStatus::kMaxId || a[size_t(kRows[i].iId)] >= 0)
            throw "kRows: an id out of range or twice";
        // Id 4 sits in the third row, so its slot holds 2; id 3 has no row and keeps -1.
        a[size_t(kRows[i].iId)] = int8_t(i);
    }
    return a;
}();

}  // namespace

// The names are filled from kRows, so ids and names cannot drift apart. The link is kept but not
// owned.
C_WeightKindCurStatus::C_WeightKindCurStatus(const void* pIdentity, I_KernelRecordLink* pLink)
    : m_pIdentity(new T_WeightKindNameID), m_pLink(pLink) {
    if (m_pIdentity) vSetWeightKindIdentity(*m_pIdentity, pIdentity);
    for (const T_Row& r : kRows) m_mNames[r.pszName] = r.iId;
}

C_WeightKindCurStatus::~C_WeightKindCurStatus() {
    m_mReaders.clear();
    m_mNames.clear();
}

// An unknown id gives T_NONE with query 0. Each call also records the type, so iCurrentType tells
// that of the last id asked. Id 17 yields T_INT32, query 3, column 5.
C_WeightKindCurStatus::T_Field C_WeightKindCurStatus::tClassify(int iId) {
    T_Field f;
    if (iId >= 1 && iId <= kMaxId && kRowOfId[size_t(iId)] >= 0) {
        const T_Row& r = kRows[size_t(kRowOfId[size_t(iId)])];
        f = {r.iType, r.iQuery, r.iColumn};
    }
    m_iType = f.iType;
    return f;
}

// Fields of one query share a reader: ids 4 to 14 all use query 2 and differ only by column.
// Without a link of its own the object asks for the program's link on each call, so one installed
// later is picked up.
C_CurValueReader* C_WeightKindCurStatus::pReaderOf(const T_Field& f) {
    I_KernelRecordLink* pLink = m_pLink ? m_pLink : pKernelRecordLink();
    if (f.iQuery == 0 || !pLink || !m_pIdentity) return nullptr;
    auto it = m_mReaders.find(f.iQuery);
    if (it != m_mReaders.end()) return it->second.get();
    T_ReaderQuery q;
    T_StockInfoKeys tKey;
    vWeightKindBinding(*m_pIdentity, f.iQuery, tKey, q);
    auto p = std::make_unique<C_CurValueReader>();
    if (!p->bSetKey(&tKey, &q, pLink)) return nullptr;  // tried again on the next read
    // Stored only after the key was set, so the map holds no unbound reader. The map keeps
    // ownership; callers get a borrowed pointer.
    return (m_mReaders[f.iQuery] = std::move(p)).get();
}

int C_WeightKindCurStatus::iGetIdByName(const std::string& sName) {
    auto it = m_mNames.find(sName);
    return it == m_mNames.end() ? -1 : it->second;
}

// Lists only readers that earlier reads have opened; other entries in mReaders stay.
void C_WeightKindCurStatus::vGetReaders(std::map<int, C_CurValueReader*>& mReaders) {
    for (auto& [iQuery, p] : m_mReaders) mReaders[iQuery] = p.get();
}

C_CurValueReader* C_WeightKindCurStatus::pGetReader(int iId) { return pReaderOf(tClassify(iId)); }

// 0 also stands for a field of another type or a missing reader, so it does not prove a value was
// read.
int32_t C_WeightKindCurStatus::iGetInt32(int iId) {
    const T_Field f = tClassify(iId);
    if (f.iType != T_INT32) return 0;
    C_CurValueReader* p = pReaderOf(f);
    return p ? p->lGetValue(f.iColumn) : 0;
}

std::string C_WeightKindCurStatus::sGetText(int iId) {
    // Called only to record the type for iCurrentType.
    tClassify(iId);
    if (!m_pIdentity) return {};
    if (iId == 1) return m_pIdentity->szName;
    if (iId == 2) return m_pIdentity->szId;
    return {};
}

// Any id but 62 leaves t as it was.
void C_WeightKindCurStatus::vGetTable(int iId, C_DataSetTable& t) {
    tClassify(iId);
    if (iId != 62) return;
    C_DataSetTable tEmpty;
    // Clears earlier columns and rows before the two columns are added.
    t = tEmpty;
    C_DataSetTableRef(&t).bAddInt32Column("開盤時間");
    C_DataSetTableRef(&t).bAddInt32Column("收盤時間");
    C_DataSetRow r = t.tBegin();
    r.vAppendRow();
    // Seconds of the day: 9 x 3600 = 32400 is 09:00, and 48600 is 13:30.
    r.tGetCell("開盤時間").vSetInt32(32400);
    r.tGetCell("收盤時間").vSetInt32(48600);
}

// Relies on the reader's bHasValue for the column; fields without a reader, such as the name,
// answer false.
bool C_WeightKindCurStatus::bIsChanged(int iId) {
    const T_Field f = tClassify(iId);
    C_CurValueReader* p = pReaderOf(f);
    return p && p->bHasValue(f.iColumn);
}

void C_WeightKindCurStatus::vDump() {
    for (const auto& [sName, iId] : m_mNames) {
        const T_Field f = tClassify(iId);
        // Skips fields without a reader except name and code, so the session table is not listed.
        // The test itself may open readers.
        if (!pReaderOf(f) && iId != 1 && iId != 2) continue;
        iBugOut(0, "[%s][%s] 欄位[%s] 型態[%s]", m_pIdentity->szId, m_pIdentity->szName, sName.c_str(),
                f.iType == T_INT32 ? "E_INT32" : "E_STRING");
    }
}

}  // namespace N_APKernel::N_Interface_Cur

// The -1 test lets the by-name form pass a failed name lookup straight on and get 0.
int32_t iGetInt32ById(const T_CurStatusPtr& p, int iId) { return p && iId != -1 ? p->iGetInt32(iId) : 0; }
int32_t iGetInt32ByName(const T_CurStatusPtr& p, const std::string& sName) {
    return p ? iGetInt32ById(p, p->iGetIdByName(sName)) : 0;
}
std::string sGetTextById(const T_CurStatusPtr& p, int iId) { return p && iId != -1 ? p->sGetText(iId) : std::string(); }
std::string sGetTextByName(const T_CurStatusPtr& p, const std::string& sName) {
    return p ? sGetTextById(p, p->iGetIdByName(sName)) : std::string();
}
bool bIsChangedByName(const T_CurStatusPtr& p, const std::string& sName) {
    if (!p) return false;
    const int iId = p->iGetIdByName(sName);
    return iId != -1 && p->bIsChanged(iId);
}
