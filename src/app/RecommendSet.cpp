#include "app/RecommendSet.h"

#include "screens/quote/ExtraContents.h"

namespace {

class C_RecommendSet : public N_ApKernel::I_ChipRecommendSet {
public:
    bool bLoad(const std::string& sFile) override { return m_oFile.bLoad(sFile); }
    bool bTableRows(const std::string& sTable, std::vector<N_ApKernel::T_RecommendRow>& v) override {
        v.clear();
        if (!m_oFile.pSelectTable(sTable)) return false;
        for (; !m_oFile.bAtEnd(); m_oFile.vNextRow()) {
            N_ApKernel::T_RecommendRow r;
            r.sId = m_oFile.sGetField("ID");
            r.dNet = m_oFile.dGetField("買賣張");
            r.dPrevNet = m_oFile.dGetField("前買賣張");
            r.dVolume = m_oFile.dGetField("總量");
            r.dPrevVolume = m_oFile.dGetField("前總量");
            v.push_back(std::move(r));
        }
        return true;
    }

private:
    C_Extra_Contents m_oFile;
};

}  // namespace

std::unique_ptr<N_ApKernel::I_ChipRecommendSet> pNewRecommendSet() { return std::make_unique<C_RecommendSet>(); }

void vInstallRecommendSet() {
    N_ApKernel::T_ChipSources t = N_ApKernel::tGetChipSources();
    t.fnRecommend = [] { return pNewRecommendSet(); };
    N_ApKernel::vSetChipSources(t);
}
