#pragma once
// The quote column names: every column a quote grid can show has a Big5
// name that maps to its column index (0-189, with gaps), and the factory
// makes a new column object from a name. Screens keep column lists, sort
// keys and filter conditions by these names.
//
// The registry is one process-wide map, built once on first use and only
// read afterwards.
#include <cstdint>
#include <map>
#include <string>

namespace N_Quote {
namespace C_Quote_Field {

class C_Field_Base;

class C_QuoteFieldTable {
public:
    C_QuoteFieldTable();
    std::map<std::string, int32_t> m_mNames;
};

// Enters a name (an existing one gets the new index).
void AddQuoteFieldName(const std::string& sName, int32_t iIndex);
// Fills an empty registry with the built-in names.
void BuildQuoteFieldTable();
// The index of a name, exact bytes; -1 when absent.
int32_t FindQuoteFieldIndex(const std::string& sName);
// A new column titled by its name ("興櫃漲幅" is titled "漲跌" and
// "興櫃漲跌" "漲幅"), with its argument set and its data declared; null
// (and a trace line) for a name without a column.
C_Field_Base* pNewItem(const std::string& sName, int32_t iArgument);
// The registry is gone (process exit): nothing can be created.
bool bRegistryDestroyed();

}  // namespace C_Quote_Field
}  // namespace N_Quote
