#pragma once
// A stock grid column that is only its requests and three functions: the
// hub's int, double, text and market-index fields it declares, the cell it
// makes of them, and its int and double values. The value-only families
// (estimates, market values, fundamentals, chips, period changes) are
// tables of these, each row named after the column's class.
#include "screens/sector/KindQuoData.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace N_ClassQuo {

class C_FieldColumn : public C_KindQuoData::C_Field_Base {
public:
    using F_Cell = void (*)(C_FieldColumn&, T_KindQuoRow&, T_CellInfo&);
    using F_Int = int32_t (*)(C_FieldColumn&);
    using F_Double = double (*)(C_FieldColumn&);
    struct T_Spec {
        const char* pszTitle;
        const char* pszClass;
        int32_t iWidth;
        std::vector<int32_t> ints;
        std::vector<int32_t> doubles;
        std::vector<int32_t> texts;
        std::vector<int32_t> indexInts;
        F_Cell fnCell;
        F_Int fnInt;
        F_Double fnDouble;
    };
    explicit C_FieldColumn(const T_Spec& t)
        : C_Field_Base(t.pszTitle, t.iWidth, C_KindQuoData::E_Gate::kBase), m_sClass(t.pszClass), m_vInts(t.ints),
          m_vDoubles(t.doubles), m_vTexts(t.texts), m_vIndexInts(t.indexInts), m_fnCell(t.fnCell), m_fnInt(t.fnInt),
          m_fnDouble(t.fnDouble) {
        vDeclareData();
    }
    void vDeclareData() override {
        for (int32_t i : m_vInts) m_mapInt[i] = 0;
        for (int32_t i : m_vDoubles) m_mapDouble[i] = 0.0;
        for (int32_t i : m_vTexts) m_mapText[i] = std::string();
        for (int32_t i : m_vIndexInts) m_mapIndexInt[i] = 0;
    }
    void vFormatCell(T_KindQuoRow& r, T_CellInfo& c) override { m_fnCell(*this, r, c); }
    int32_t iValue() override { return m_fnInt ? m_fnInt(*this) : 0; }
    double dValue() override { return m_fnDouble ? m_fnDouble(*this) : 0.0; }

    int32_t Int(int32_t i) const { return I(i); }
    double Dbl(int32_t i) const { return D(i); }
    std::string Text(int32_t i) const { return S(i); }
    int32_t IndexInt(int32_t i) const { return IndexI(i); }
    const std::string& sClass() const { return m_sClass; }

private:
    std::string m_sClass;
    std::vector<int32_t> m_vInts, m_vDoubles, m_vTexts, m_vIndexInts;
    F_Cell m_fnCell;
    F_Int m_fnInt;
    F_Double m_fnDouble;
};

}  // namespace N_ClassQuo
