#pragma once
// The margin trading tables' result files: one T_OIRow per stock of a
// market over a day range, computed from the stocks' margin ring files
// "YLOAN\<code>.TOI" and the lending store OIBro.DB, cached in "YLOAN\"
// under the range's first and last day in hexadecimal (.OIC listed, .OIT
// over the counter).
#include "screens/statistics/TableFile.h"

class C_TABLE_FILE_OI : public C_KindTableFile<T_OIRow> {
public:
    // iKind: 0 listed stocks, 1 over-the-counter stocks.
    explicit C_TABLE_FILE_OI(int iKind);

protected:
    void vMakeFileName(int32_t iStartDay, int32_t iEndDay, char* pBuffer, int iSize) override;
    int iCompute(int32_t iStartDay, int32_t iEndDay, T_ResultArray& tArray) override;
    int iDeleteOldFiles() override;
};
