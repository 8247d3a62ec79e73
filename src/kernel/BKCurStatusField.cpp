/*
 * Translates the hub's field ids into item indices of one board's layout and reads those items
 * from a commodity's handle as integers, doubles or text. Ids 3 to 139 are resolved by display
 * name once in vInitial and cached, so vSetLayout has to come first and a change of layout needs
 * vInitial again. The layout pointer also gates the reads: while it is null they give zero or
 * empty text, whatever the cached indices hold. Two predicates on the id decide which typed read
 * may touch the handle.
 */
#include "kernel/BKCurStatusField.h"

#include "foundation/BugOut.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "kernel/CurStatus.h"
#include "kernel/CurStatusStructInfo.h"
#include "shell/MappingTable.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

using N_ApKernel::C_CurStatus;

namespace {

constexpr const char* kTextNames[3] = {"名稱", "輸入碼", "合約名稱"};

// The display names of ids 3-139, in id order.
constexpr const char* kHeldNames[C_BKCurStatusField::kHeldCount] = {
    "小數位數", "委買價一", "委賣價一", "成交價", "開盤價", "最高價",
    "最低價", "創今高", "破今低", "參考價", "漲停價", "跌停價",
    "前參考價", "權值股權值", "權值股市值", "金額", "總成交金額", "委買量一",
    "委賣量一", "總成交量", "現成交量", "內盤量", "外盤量", "昨收量",
    "漲停板量", "跌停板量", "定盤量", "昨定盤量", "預估量", "前參考量",
    "MA1", "前MA1", "前前MA1", "MA2", "前MA2", "前前MA2",
    "MA3", "前MA3", "前前MA3", "MA4", "前MA4", "前前MA4",
    "MA5", "前MA5", "前前MA5", "週幅", "月幅", "季幅",
    "年幅", "大單外盤", "中單外盤", "小單外盤", "大單內盤", "中單內盤",
    "小單內盤", "長均", "前長均", "短均", "前短均", "交易日",
    "YOY", "MOM", "前YOY", "前MOM", "EPS", "前EPS",
    "券資比", "前券資比", "券增量", "前券增量", "法人買賣超張數", "前法人買賣超張數",
    "股本", "毛利率", "前毛利率", "營益率", "前營益率", "本益比",
    "前本益比", "外資買賣超張數", "前外資買賣超張數", "投信買賣超張數", "前投信買賣超張數", "自營商買賣超張數",
    "前自營商買賣超張數", "對應法人買賣超總量", "前對應法人買賣超總量", "股價淨值比", "前股價淨值比", "殖利率",
    "前殖利率", "淨利率", "前淨利率", "資餘率", "前資餘率", "淨值",
    "前淨值", "負債比率", "前負債比率", "業外營收比率", "前業外營收比率", "股東權益報酬率",
    "前股東權益報酬率", "資產報酬率", "前資產報酬率", "現金股利", "前現金股利", "自由現金流",
    "前自由現金流", "大戶比", "大戶增比", "散戶比", "散戶增比", "股價淨值比區間最高",
    "股價淨值比區間最低", "當沖率", "EPS去年同期", "借券增減", "借券餘額", "價差",
    "未平倉量", "到期日", "標的股名稱", "今日均", "筆數", "昨日均",
    "總金額", "買賣盤狀態", "漲跌停狀態", "趨漲跌狀態", "暫停交易狀態", "延後收盤狀態",
    "延後開盤狀態", "異常狀態", "註記狀態", "內外盤狀態", "試撮合狀態",
};

bool bIn(int32_t i, int32_t a, int32_t b) { return i >= a && i <= b; }

// With bDoubleId this splits the held ids 3 to 139 without overlap, leaving out only 124 and 125,
// which are read as text. A new id needs its name in kHeldNames and a place in one of these
// ranges, or the numeric reads answer zero and log it.
bool bInt32Id(int32_t i) {
    return bIn(i, 3, 32) || bIn(i, 52, 57) || bIn(i, 62, 68) || bIn(i, 71, 95) || i == 116 || i == 117 ||
           bIn(i, 119, 123) || bIn(i, 126, 139);
}
bool bDoubleId(int32_t i) {
    return bIn(i, 33, 51) || bIn(i, 58, 61) || i == 69 || i == 70 || bIn(i, 96, 115) || i == 118;
}
bool bUsable(const C_CurStatus* p) { return p && p->bIsReady(); }

// A positive decimal number, else nothing: the old reading made any other
// text 0, which makes every tick a run and a big order.
bool bPositiveNumber(const std::string& s, int32_t& iOut) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i < s.size() && s[i] == '+') ++i;
    const size_t uFirst = i;
    // The sum is 64-bit and the loop stops once it reaches the int32 maximum, so a long run of
    // digits cannot overflow it: from 2147483646 one more digit gives at most 21474836469, which
    // the range test below rejects.
    int64_t v = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && v < 0x7FFFFFFF) v = v * 10 + (s[i++] - '0');
    // No digits, zero and too large a number all fail here with iOut untouched; "+50" gives 50,
    // "-5" fails at its sign.
    if (i == uFirst || v <= 0 || v > 0x7FFFFFFF) return false;
    iOut = static_cast<int32_t>(v);
    return true;
}

}  // namespace

const char* C_BKCurStatusField::pszFieldName(int32_t iId) {
    if (bIn(iId, 0, 2)) return kTextNames[iId];
    // The table starts at id 3, so id 3 reads entry 0 and id 139 entry 136.
    if (bIn(iId, kFirstHeld, kLastHeld)) return kHeldNames[iId - kFirstHeld];
    return "";
}

void C_BKCurStatusField::vInitial() {
    if (m_pLayout)
        for (int32_t i = 0; i < kHeldCount; ++i) m_aiIndex[static_cast<size_t>(i)] = m_pLayout->iGetIndexByName(kHeldNames[i]);
    // Runs without a layout too, since the thresholds do not depend on it.
    vReadThresholds();
}

void C_BKCurStatusField::vReadThresholds() {
    // Defaults go in first, so a missing file, table or row leaves 3 and 50, and a repeated call
    // does not keep values from the previous one.
    m_iRunThreshold = kDefaultRun;
    m_iBigOrderThreshold = kDefaultBigOrder;
    C_MappingTable oTable;
    if (!oTable.bLoad()) return;
    C_DataSetTable* pTable = oTable.pFindTable("底層運作參數設定");
    if (!pTable) return;
    for (C_DataSetRow r = pTable->tBegin(); r.bIsValid(); ++r) {
        const std::string sName = r.tGetCell("參數名").sGetString();
        int32_t* pTarget = sName == "DIRode連續內外盤" ? &m_iRunThreshold : sName == "DIRode連續大單" ? &m_iBigOrderThreshold : nullptr;
        if (!pTarget) continue;
        const std::string sValue = r.tGetCell("參數值").sGetString();
        int32_t iValue = 0;
        // A rejected value leaves what the target already holds, either the default or the number
        // from an earlier row of the same name; among several good rows the last wins.
        if (bPositiveNumber(sValue, iValue)) {
            *pTarget = iValue;
        } else {
            iBugOut(0, "[C_BKCurStatusField]Mapping.TBL[%s]數值有誤[%s]保留[%d]", sName.c_str(), sValue.c_str(), *pTarget);
        }
    }
}

int32_t C_BKCurStatusField::lInt32(int32_t iId, const C_CurStatus* p) const {
    if (!m_pLayout) return 0;
    // The handle's getter checks its readiness itself and answers 0 when
    // not ready: a second check here cost a notice two more virtual calls.
    if (bInt32Id(iId)) return p ? p->iGetInt32ByIndex(m_aiIndex[static_cast<size_t>(iId - kFirstHeld)]) : 0;
    // Text-only ids answer 0 quietly; other ids that are not integers are logged as well.
    if (bIn(iId, 0, 2) || iId == 124 || iId == 125) return 0;
    iBugOut(0, "[C_BKCurStatusField] lInt32(%d) 欄位沒加到", iId);
    return 0;
}

void C_BKCurStatusField::vInt32s(const int32_t* aiId, size_t n, const C_CurStatus* p, int32_t* aiOut) const {
    if (!m_pLayout || !p) {
        for (size_t i = 0; i < n; ++i) aiOut[i] = lInt32(aiId[i], p);
        return;
    }
    // A held integer reads its item; any other id an index of no item, then
    // its own answer. The notes' ids (140-145) are no fields: 0.
    constexpr size_t kChunk = 32;
    // A fixed stack buffer avoids an allocation per call: 70 ids go through in passes of 32, 32
    // and 6.
    int aiIndex[kChunk];
    for (size_t uFirst = 0; uFirst < n; uFirst += kChunk) {
        const size_t uCount = std::min(kChunk, n - uFirst);
        const int32_t* pId = aiId + uFirst;
        bool bOthers = false;
        for (size_t i = 0; i < uCount; ++i) {
            const bool bHeld = bInt32Id(pId[i]);
            aiIndex[i] = bHeld ? m_aiIndex[static_cast<size_t>(pId[i] - kFirstHeld)] : -1;
            bOthers |= !bHeld;
        }
        p->vGetInt32sByIndex(aiIndex, uCount, aiOut + uFirst);
        if (!bOthers) continue;
        // Has to follow the bulk read, which covers the whole chunk of aiOut, so that these
        // answers are the ones that stay.
        for (size_t i = 0; i < uCount; ++i)
            if (!bInt32Id(pId[i])) aiOut[uFirst + i] = bIn(pId[i], 140, 145) ? 0 : lInt32(pId[i], p);
    }
}

double C_BKCurStatusField::dDouble(int32_t iId, const C_CurStatus* p) const {
    if (!m_pLayout) return 0.0;
    if (bDoubleId(iId)) return p ? p->dGetDoubleByIndex(m_aiIndex[static_cast<size_t>(iId - kFirstHeld)]) : 0.0;
    iBugOut(0, "[C_BKCurStatusField] lInt32(%d) 欄位沒加到", iId);
    return 0.0;
}

void C_BKCurStatusField::String(int32_t iId, const C_CurStatus* p, std::string& sOut) const {
    sOut.clear();
    if (!m_pLayout) return;
    // Ids 0 to 2 lie below the cached range, where iId - kFirstHeld would be negative, so their
    // index is looked up by name at each read.
    if (bIn(iId, 0, 2)) {
        if (bUsable(p)) sOut = p->sGetTextByIndex(m_pLayout->iGetIndexByName(kTextNames[iId]), "");
        return;
    }
    // Ids 130 to 139 can be read both ways: lInt32 gives the number, this the text of the same
    // item.
    if (iId == 124 || iId == 125 || bIn(iId, 130, 139)) {
        if (bUsable(p)) sOut = p->sGetTextByIndex(m_aiIndex[static_cast<size_t>(iId - kFirstHeld)], "");
        return;
    }
    // These numeric ids give empty text without a log entry; the remaining ones, 15 for example,
    // are logged.
    if (bIn(iId, 3, 14) || iId == 16 || iId == 17 || bIn(iId, 20, 31) || iId == 122 || iId == 123) return;
    iBugOut(0, "[C_BKCurStatusField] String(%d) 欄位沒加到", iId);
}
