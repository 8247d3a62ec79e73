#include "foundation/Best5Index.h"

#include <algorithm>

void C_Best5Index::vBuild(const std::vector<T_Best5Category>& vCategories) {
    m_vGroups.clear();
    for (const T_Best5Category& c : vCategories) {
        auto it = std::find_if(m_vGroups.begin(), m_vGroups.end(), [&](const T_Group& g) { return g.wKey == c.wKey; });
        if (it == m_vGroups.end()) {
            m_vGroups.push_back({c.wKey, {}});
            it = m_vGroups.end() - 1;
        }
        it->vCodes.insert(it->vCodes.end(), c.vCodes.begin(), c.vCodes.end());
    }
    std::sort(m_vGroups.begin(), m_vGroups.end(), [](const T_Group& a, const T_Group& b) { return a.wKey < b.wKey; });
    for (T_Group& g : m_vGroups) std::sort(g.vCodes.begin(), g.vCodes.end());
}

int32_t C_Best5Index::iFind(uint16_t wGroup, uint16_t wCode) const {
    auto g = std::lower_bound(m_vGroups.begin(), m_vGroups.end(), wGroup,
                              [](const T_Group& a, uint16_t k) { return a.wKey < k; });
    if (g == m_vGroups.end() || g->wKey != wGroup) return -1;
    auto c = std::lower_bound(g->vCodes.begin(), g->vCodes.end(), wCode);
    if (c == g->vCodes.end() || *c != wCode) return -1;
    return static_cast<int32_t>(c - g->vCodes.begin());
}
