/*
 * Collects the indicator objects that the compiled items ask for and works out how many base bars
 * they reach back. bBuild walks the registered items and hands each indicator node to bAdd, which
 * lets bMerge widen an existing requirement or has bCreate insert a new one. After the gathering,
 * bBuild scales each requirement's bars by its period and keeps the largest count. An unknown
 * indicator type stops the build with a message.
 */
#include "formula/firstgen/FsRequirements.h"

#include "formula/firstgen/FsCompiler.h"
#include "formula/firstgen/FsError.h"
#include "formula/firstgen/FsKeywords.h"
#include "formula/firstgen/FsParser.h"
#include "shell/AppAccessors.h"

#include <algorithm>
#include <climits>

namespace {

// Type 28 lies inside the range but has no keyword row, so it is refused like a number outside it.
bool bFsKnownType(int iType) { return iType >= 0 && iType < FS_INDICATOR_TYPES && iType != 28; }

// The latest bar is 0 days ago and still needs one bar, so "3#C" needs 4. The first test keeps the
// + 1 from overflowing.
int iFsBarsOf(int32_t lDaysAgo) { return lDaysAgo >= INT_MAX ? INT_MAX : static_cast<int>(lDaysAgo) + 1; }

// Multiplies in 64 bits and caps the product at INT_MAX, so that a large count cannot turn
// negative.
int iFsScaled(int iBars, int iFactor) {
    long long ll = static_cast<long long>(iBars) * iFactor;
    return ll > INT_MAX ? INT_MAX : static_cast<int>(ll);
}

} // namespace

int iFSRequirementLines(int iType) {
    switch (iType) {
    case 0: return 5;
    case 8: case 9: case 10: return 3;
    case 11: case 17: return 2;
    case 13: return 4;
    default: return 1;
    }
}

int iFSRequirementParams(int iType) {
    switch (iType) {
    case 0: case 18: case 27: case 32: return 0;
    case 8: case 9: case 10: case 11: return 3;
    case 13: case 29: case 30: return 1;
    case 17: case 24: case 31: return 4;
    case 22: case 23: case 25: case 26: return 2;
    default: return -1;
    }
}

// With a requirement for MA holding {5}, a 10MA node extends it to {5, 10}, and a later 5MA node
// changes nothing but perhaps the bars. False without a message means that no requirement from
// iFrom on could take the node.
bool C_FSRequirementList::bMerge(size_t iFrom, const T_FSNode& rNode, int iPeriodCode) {
    int iType = rNode.iType;
    if (!bFsKnownType(iType)) {
        vShowFsError("不明指標");
        return false;
    }
    int iFixed = iFSRequirementParams(iType);
    for (size_t i = iFrom; i < m_aItems.size(); ++i) {
        T_FSRequirement& r = m_aItems[i];
        if (r.iType != iType || r.iPeriodCode != iPeriodCode) continue;
        bool bAccept = false;
        if (iFixed >= 0) {
            bAccept = true;
            // A fixed set must match as a whole: "9,3,3K" and "9,3,3D" share an object, "5,3,3K"
            // needs another. With a count of 0 the loop does not run and the node is accepted.
            for (int k = 0; k < iFixed; ++k) bAccept = bAccept && r.aiParam[k] == rNode.alParam[k];
        } else {
            for (int k = 0; k < r.iParamCount; ++k) bAccept = bAccept || r.aiParam[k] == rNode.alParam[0];
            // A sixth distinct value finds no room here, so the search goes on to the next
            // requirement of this type and period.
            if (!bAccept && r.iParamCount < 5) {
                r.aiParam[r.iParamCount++] = rNode.alParam[0];
                bAccept = true;
            }
        }
        if (bAccept) {
            r.iBars = std::max(r.iBars, iFsBarsOf(rNode.lDaysAgo));
            return true;
        }
    }
    return false;
}

bool C_FSRequirementList::bCreate(const T_FSNode& rNode, const T_FSExpr& rItem) {
    if (!bFsKnownType(rNode.iType)) {
        vShowFsError("不明指標");
        return false;
    }
    T_FSRequirement t;
    t.iType = rNode.iType;
    t.iBars = iFsBarsOf(rNode.lDaysAgo);
    t.iMinute = rItem.iMinute;
    t.iPeriodCode = rItem.iPeriodCode;
    t.iLineCount = iFSRequirementLines(t.iType);
    int iFixed = iFSRequirementParams(t.iType);
    t.iParamCount = iFixed < 0 ? 1 : iFixed;
    // A node holds four parameters, so k < 4 bounds the read.
    for (int k = 0; k < t.iParamCount && k < 4; ++k) t.aiParam[k] = rNode.alParam[k];
    // After every requirement whose period code is not above the new one.
    auto it = std::find_if(m_aItems.begin(), m_aItems.end(),
                           [&t](const T_FSRequirement& r) { return r.iPeriodCode > t.iPeriodCode; });
    // Keeps the list sorted by period code and equal codes in order of arrival: adding code 2 to
    // 1, 2, 3 puts it between 2 and 3.
    m_aItems.insert(it, t);
    return true;
}

bool C_FSRequirementList::bAdd(const T_FSNode& rNode, const T_FSExpr& rItem) {
    if (!bFsKnownType(rNode.iType)) {
        vShowFsError("不明指標");
        return false;
    }
    for (size_t i = 0; i < m_aItems.size(); ++i) {
        if (m_aItems[i].iType == rNode.iType && m_aItems[i].iPeriodCode == rItem.iPeriodCode) {
            if (bMerge(i, rNode, rItem.iPeriodCode)) return true;
            // bMerge has already tried the later candidates from this index on, so looking further
            // would repeat its work.
            break;
        }
    }
    return bCreate(rNode, rItem);
}

// New requirements join those already in the list; it is not emptied first.
bool C_FSRequirementList::bBuild(int iFiveMinuteBars) {
    for (int i = 0; i < iFSExprCount(); ++i) {
        const T_FSExpr& rItem = *pFSExprSlot(i)->pExpr;
        if (rItem.iMinute != m_iMinute) continue;
        for (const T_FSNode* p = rItem.pHead.get(); p; p = p->pNext.get()) {
            if (p->iKind == FS_NODE_INDICATOR && !bAdd(*p, rItem)) return false;
        }
    }
    m_iBarCount = 0;
    for (T_FSRequirement& r : m_aItems) {
        int iBars = r.iBars;
        if (m_iMinute) {
            // The code is changed only after the gathering, since merging compares the items' own
            // period codes.
            if (r.iPeriodCode < 0) r.iPeriodCode = 1;
            iBars = iFsScaled(r.iBars, iFiveMinuteBars);
        } else if (r.iPeriodCode == 2) {
            // A weekly node 3 days ago needs 4 bars and so counts as 24; a monthly one counts as
            // 104.
            iBars = iFsScaled(r.iBars, 6);
        } else if (r.iPeriodCode == 3) {
            iBars = iFsScaled(r.iBars, 26);
        }
        m_iBarCount = std::max(m_iBarCount, iBars);
    }
    if (m_iBarCount < 0) {
        vShowFsError("定義有誤");
        return false;
    }
    return true;
}

bool C_FSRequirementList::bBuild() { return bBuild(iGetFiveMinuteBars()); }

void C_FSRequirementList::vClear() {
    m_aItems.clear();
    m_iBarCount = 0;
    m_iMinute = 0;
}
