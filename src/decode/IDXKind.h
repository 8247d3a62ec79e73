#pragma once
// The index kinds of SKINDIDX.XML: per market group (the ETYPE of each
// MARKET's MARKETNAME) the KINDID attribute lists of all its KINDIDS, in
// file order. Of two MARKETs with one ETYPE the first one counts.
#include <map>
#include <string>
#include <vector>

namespace N_ApKernel::N_Kernel {

// The 18 KINDID attributes, in this order; a missing one reads empty.
enum E_KindAttribute {
    KA_SNAME, KA_O, KA_P, KA_M, KA_TV, KA_TC, KA_BV, KA_SV, KA_BC, KA_SC,
    KA_BVU, KA_SVU, KA_BCU, KA_SCU, KA_BVD, KA_SVD, KA_BCD, KA_SCD, KA_COUNT
};
using T_KindAttributes = std::vector<std::string>;
using T_KindMap = std::map<std::string, std::vector<T_KindAttributes>>;

// Reads the file (a program path) into vOut; false, vOut untouched, when it
// cannot be read or has no MARKETS root.
bool bReadKindXml(const std::string& sFile, T_KindMap& mOut);

class C_IDXKind {
public:
    virtual ~C_IDXKind() = default;

    bool bLoad(const std::string& sFile = "SKINDIDX.XML");
    // The first KINDID whose P is the id, by ETYPE order then file order.
    bool bFindKind(T_KindAttributes& vOut, const std::string& sID) const;
    const T_KindMap& rKinds() const { return m_mKinds; }

private:
    T_KindMap m_mKinds;
};

}  // namespace N_ApKernel::N_Kernel
