#pragma once
// The two-level index of best-five codes: groups by their 16-bit key, each
// with its codes ascending, found by two binary searches.
#include <cstdint>
#include <vector>

struct T_Best5Category {
    uint16_t wKey = 0;
    std::vector<uint16_t> vCodes;  // the codes of the category's rows
};

class C_Best5Index {
public:
    C_Best5Index() = default;
    explicit C_Best5Index(const std::vector<T_Best5Category>& vCategories) { vBuild(vCategories); }

    void vBuild(const std::vector<T_Best5Category>& vCategories);
    // The code's position in its group; -1 when the group or code is absent.
    int32_t iFind(uint16_t wGroup, uint16_t wCode) const;
    int32_t iGroupCount() const { return static_cast<int32_t>(m_vGroups.size()); }

private:
    struct T_Group {
        uint16_t wKey = 0;
        std::vector<uint16_t> vCodes;
    };
    std::vector<T_Group> m_vGroups;
};
