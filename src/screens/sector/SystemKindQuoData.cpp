#include "screens/sector/SystemKindQuoData.h"

#include "screens/sector/KindQuoColumns.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace N_ClassQuo {

using R = T_KindQuoRow;

namespace {

int32_t V(const R& r, int v) { return r.aiValues[v]; }

int32_t iChangeRate(int32_t P, int32_t Ref) {
    return P == Ref || Ref <= 0 ? 0 : static_cast<int32_t>(static_cast<int64_t>(P - Ref) * 10000 / Ref);
}

bool bTextLess(const T_KindSortRecord& a, const T_KindSortRecord& b) {
    return std::strncmp(a.text, b.text, sizeof a.text) < 0;
}

}  // namespace

C_SystemKindQuoData::C_SystemKindQuoData(C_SystemClassQuoData* pClass, I_ClassMembers* pMembers)
    : m_pClass(pClass), m_pMembers(pMembers ? pMembers : &rNameTableClassMembers()) {
    vAddBasicQuoteColumns(m_vItems);
}

void C_SystemKindQuoData::vLoadKindRows(int32_t iPosition) {
    int32_t iSector = -1;
    const std::vector<int32_t>* pSectors = m_pClass ? &m_pClass->m_aSectors : nullptr;
    const std::vector<int32_t>* pSort = m_pClass ? &m_pClass->m_aSortIndex : nullptr;
    auto rowAt = [&](int32_t p) {
        if (pSort && !pSort->empty()) return p < static_cast<int32_t>(pSort->size()) ? (*pSort)[size_t(p)] : -1;
        return p;
    };
    if (iPosition >= 0 && pSectors) {
        const int32_t r = rowAt(iPosition);
        if (r >= 0 && r < static_cast<int32_t>(pSectors->size())) {
            iSector = (*pSectors)[size_t(r)];
            m_iSectorId = iSector;
            m_iSectorPosition = iPosition;
        }
    } else if (iPosition == -1 && pSectors) {
        iSector = m_iSectorId;
        for (int32_t p = 0; p < static_cast<int32_t>(pSectors->size()); ++p) {
            const int32_t r = rowAt(p);
            if (r >= 0 && r < static_cast<int32_t>(pSectors->size()) && (*pSectors)[size_t(r)] == iSector) {
                m_iSectorPosition = p;
                break;
            }
        }
    }
    m_vRows.clear();
    m_vSortIndex.clear();
    if (iSector < 0) return;
    std::vector<T_StockInfoKeys> vMembers;
    m_pMembers->vCollectMembers(iSector, vMembers);
    m_vRows.resize(vMembers.size());
    for (size_t i = 0; i < vMembers.size(); ++i) m_vRows[i].bSetCommodity(vMembers[i]);
}

namespace {
// A ratio key in the int32 range: a large total volume over a small
// yesterday's volume, or a small inside volume, stays the largest key.
int32_t iClampKey(double d) {
    if (d >= 2147483647.0) return 2147483647;
    if (d <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(d);
}
}  // namespace

int32_t C_SystemKindQuoData::iColumnInt(const char* pszTitle, R& row) {
    N_GUI::N_Controls::C_GridView::I_Item* p = pFindItem(pszTitle);
    return p ? p->iGetIntValue(&row) : 0;
}

void C_SystemKindQuoData::vSortByTitle(const std::string& sTitle, uint8_t& bySortOn, uint8_t& byAscending) {
    if (m_vRows.empty() || sTitle == "名稱") return;
    m_vSortIndex.clear();
    const std::string& t = sTitle;
    bool bKnown = true;
    bool bZeroGroupTitle = t == "買賣氣";
    std::vector<T_KindSortRecord> vMain, vZero;
    for (size_t i = 0; i < m_vRows.size(); ++i) {
        R& r = m_vRows[i];
        T_KindSortRecord s{};
        s.row = static_cast<int32_t>(i);
        s.kind = static_cast<int16_t>(r.tKey.wKind());
        s.code = static_cast<int16_t>(r.tKey.wCode());
        const int32_t P = V(r, R::vLast), Ref = V(r, R::vReference);
        bool bZero = false;
        if (t == "買進") s.key = V(r, R::vBid);
        else if (t == "賣出") s.key = V(r, R::vAsk) == 999999 ? -999999 : V(r, R::vAsk);
        else if (t == "成交") s.key = P;
        else if (t == "總量") s.key = V(r, R::vVolume);
        else if (t == "現量") s.key = r.iSecond(R::kTickVolume);
        else if (t == "內盤") s.key = V(r, R::vInner);
        else if (t == "外盤") s.key = V(r, R::vOuter);
        else if (t == "開盤") s.key = r.iSecond(R::kOpen);
        else if (t == "最高") s.key = V(r, R::vHigh);
        else if (t == "最低") s.key = V(r, R::vLow);
        else if (t == "昨收") s.key = Ref;
        else if (t == "昨收量") s.key = V(r, R::vYesterdayVolume);
        else if (t == "買量") s.key = r.iSecond(R::kBidVolume);
        else if (t == "賣量") s.key = r.iSecond(R::kAskVolume);
        else if (t == "今定盤") s.key = r.iSecond(R::kFixed);
        else if (t == "昨定盤") s.key = r.iSecond(R::kYesterdayFixed);
        else if (t == "漲跌") s.key = P > 0 && Ref > 0 ? P - Ref : 0;
        else if (t == "漲幅") s.key = iChangeRate(P, Ref);
        else if (t == "跌幅") s.key = P > 0 ? iChangeRate(P, Ref) : 0;
        else if (t == "量增率") {
            const int32_t y = V(r, R::vYesterdayVolume);
            s.key = y <= 0 ? 0 : iClampKey(static_cast<double>(static_cast<int64_t>(V(r, R::vVolume)) * 10000 / y));
        } else if (t == "代碼") {
            std::string sCode;
            r.sGetCode(sCode);
            std::snprintf(s.text, sizeof s.text, "%s", sCode.c_str());
        } else if (t == "振幅") s.key = iColumnInt("振幅", r);
        else if (t == "買賣氣") {
            const int32_t in = V(r, R::vInner), out = V(r, R::vOuter);
            s.key = out == 0 ? 0 : in == 0 ? 1000000 : iClampKey(static_cast<double>(out) * 10000.0 / static_cast<double>(in));
            s.key2 = iColumnInt("漲幅", r);
            if (s.key == 0) {
                s.key = s.key2;
                s.key2 = 0;
                bZero = true;
            }
        } else {
            bKnown = false;
        }
        (bZero ? vZero : vMain).push_back(s);
    }
    if (!bKnown) bySortOn = 0;
    if (t == "跌幅") byAscending = 1;
    const bool bUp = byAscending != 0;
    auto byKey = [bUp](const T_KindSortRecord& a, const T_KindSortRecord& b) { return bUp ? a.key < b.key : a.key > b.key; };
    if (t == "代碼") {
        std::sort(vMain.begin(), vMain.end(), [bUp](const T_KindSortRecord& a, const T_KindSortRecord& b) {
            return bUp ? bTextLess(a, b) : bTextLess(b, a);
        });
    } else if (bZeroGroupTitle) {
        std::sort(vMain.begin(), vMain.end(), [bUp](const T_KindSortRecord& a, const T_KindSortRecord& b) {
            if (a.key != b.key) return bUp ? a.key < b.key : a.key > b.key;
            return bUp ? a.key2 < b.key2 : a.key2 > b.key2;
        });
        std::sort(vZero.begin(), vZero.end(), byKey);
    } else {
        std::sort(vMain.begin(), vMain.end(), byKey);
    }
    for (const T_KindSortRecord& s : vMain) m_vSortIndex.push_back(s.row);
    for (const T_KindSortRecord& s : vZero) m_vSortIndex.push_back(s.row);
}

}  // namespace N_ClassQuo
