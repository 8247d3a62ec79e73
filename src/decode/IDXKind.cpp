#include "decode/IDXKind.h"

#include "foundation/XmlDocument.h"

namespace N_ApKernel::N_Kernel {

namespace {
const char* const kaszAttributes[KA_COUNT] = {"SName", "O", "P", "M", "TV", "TC", "BV", "SV", "BC",
                                              "SC", "BVU", "SVU", "BCU", "SCU", "BVD", "SVD", "BCD", "SCD"};
}

bool bReadKindXml(const std::string& sFile, T_KindMap& mOut) {
    C_XmlDocument doc;
    if (!doc.bLoad(sFile)) return false;
    doc.vResetPos();
    if (!doc.bFindElement("MARKETS")) return false;
    T_KindMap m;
    doc.bIntoElement();
    while (doc.bFindElement("MARKET")) {
        const int iMarket = doc.iElement();
        const int iName = doc.iFindElement(iMarket, 0, "MARKETNAME");
        const std::string sType = iName ? doc.sGetElementAttribute(iName, "ETYPE") : std::string();
        std::vector<T_KindAttributes> vKinds;
        doc.bIntoElement();
        while (doc.bFindElement("KINDIDS")) {
            doc.bIntoElement();
            while (doc.bFindElement("KINDID")) {
                T_KindAttributes v;
                for (const char* psz : kaszAttributes) v.push_back(doc.sGetElementAttribute(doc.iElement(), psz));
                vKinds.push_back(std::move(v));
            }
            doc.bOutOfElement();
        }
        doc.bOutOfElement();
        m.emplace(sType, std::move(vKinds));  // the first MARKET of an ETYPE stays
    }
    mOut = std::move(m);
    return true;
}

bool C_IDXKind::bLoad(const std::string& sFile) { return bReadKindXml(sFile, m_mKinds); }

bool C_IDXKind::bFindKind(T_KindAttributes& vOut, const std::string& sID) const {
    for (const auto& [sType, vKinds] : m_mKinds)
        for (const T_KindAttributes& v : vKinds)
            if (v[KA_P] == sID) {
                vOut = v;
                return true;
            }
    return false;
}

}  // namespace N_ApKernel::N_Kernel
