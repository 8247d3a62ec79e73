#pragma once
// The sector index map loaded once with one entry no target's commodity
// uses: without SKINDIDX.XML every history lookup tries to read it again (a
// few stats a file), and with the map loaded the lookups go on as they do
// for an id the map does not name.
#include "history/KindIndex.h"

#include <string>
#include <utility>
#include <vector>

inline void vFuzzLoadKindIndexOnce() {
    static const bool s_bDone = [] {
        class C_OneEntry : public KIV::I_KindIndexXml {
        public:
            bool bReadKindIds(const std::string&, std::vector<std::pair<std::string, std::string>>& v) override {
                v.emplace_back("TQFUZZ", "TQFUZZ");
                return true;
            }
        } tReader;
        KIV::vSetKindIndexXml(&tReader);
        vLoadKindIndexXml();
        KIV::vSetKindIndexXml(nullptr);
        return true;
    }();
    (void)s_bDone;
}
