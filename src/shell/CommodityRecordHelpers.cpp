#include "shell/CommodityRecordHelpers.h"

#include <cstring>

#include "shell/AppAccessors.h"

namespace {

// The code text keeps at most 10 characters, as the locator's users read it.
void vCopyCode(T_CommodityLocator& rTo, const T_CommodityLocator& rFrom) {
    std::memset(rTo.szCode, 0, sizeof rTo.szCode);
    std::memcpy(rTo.szCode, rFrom.szCode, strnlen(rFrom.szCode, 10));
}

}  // namespace

void vCopyLocator(T_CommodityLocator& rTo, const T_CommodityLocator& rFrom) {
    T_CommodityLocator t;
    t.tKey = rFrom.tKey;
    t.iRow = rFrom.bIsDynamicKey() ? 0 : rFrom.iRow;
    t.cFlag = 0;
    t.iCurrentRow = iLocatorRowInfo(t);
    vCopyCode(t, rFrom);
    rTo = t;
}

void vAssignLocator(T_CommodityLocator& rTo, const T_CommodityLocator& rFrom) {
    rTo.tKey = rFrom.tKey;
    rTo.iRow = rFrom.bIsDynamicKey() ? 0 : rFrom.iRow;
    rTo.iCurrentRow = rFrom.iCurrentRow;
    vCopyCode(rTo, rFrom);
}

bool bIsMainIndexKey(const T_CommodityLocator& t) {
    const int iKind = t.iGetKind();
    const uint16_t w = t.tKey.wCode();
    return (iKind == 0 && w == 0xFFE0) || (iKind == 1 && w == 0xFFB0);
}

void vGetMarginMarkTexts(const uint8_t* pRecord, std::string& s1, std::string& s2, std::string& s3) {
    s1.clear();
    s2.clear();
    s3.clear();
    if (!pRecord) return;
    static const struct {
        char c;
        const char* psz;
    } kMarks[] = {{'$', "降低融資比率"}, {'O', "停 止 融 資"}, {'@', "融 資 分 配"},
                  {'X', "停 止 融 券"}, {'%', "融 券 分 配"}, {'*', "券餘>60%資餘"},
                  {'A', "股價波動過劇"}, {'B', "股權過度集中"}, {'C', "成交量異常"}};
    std::string* apOut[3] = {&s1, &s2, &s3};
    for (int i = 55; i < kMarginDayRecordSize; ++i) {
        for (const auto& m : kMarks) {
            if (static_cast<char>(pRecord[i]) != m.c) continue;
            std::string* p = apOut[2];
            for (std::string* q : apOut)
                if (q->empty()) {
                    p = q;
                    break;
                }
            *p = m.psz;
            break;
        }
    }
}
