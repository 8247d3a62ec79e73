#pragma once
// A small framed panel counting, over all commodities of the old kind 0,
// how many stand in each of six trade states, with a rise or fall mark
// against the counts of the last forced update.
#include <cstdint>
#include <vector>

namespace N_Frame {

// The kind-0 rows of the old current-status tables: status part first
// (reference, limit up, limit down, three more, bid, ask, trade, volume).
class I_TradeStateRows {
public:
    virtual ~I_TradeStateRows() = default;
    virtual int iCount() = 0;
    virtual const uint8_t* pRow(int iRow) = 0;
};
// Null restores the shell's tables.
void vSetTradeStateRows(I_TradeStateRows* p);

class C_TradeStatePanel {
public:
    C_TradeStatePanel();
    ~C_TradeStatePanel() { vReset(); }
    C_TradeStatePanel(const C_TradeStatePanel&) = delete;
    C_TradeStatePanel& operator=(const C_TradeStatePanel&) = delete;

    void vInit(int x, int y);
    bool bDrawFrame();
    void vUpdate(bool bForce);
    void vReset();

    // Cell i's value and mark positions (screen pixels).
    void vValuePos(int i, int& x, int& y) const;

    int16_t m_iCount = 0;
    std::vector<uint8_t> m_vSaved;
    int16_t m_iX1 = 0, m_iY1 = 0, m_iX2 = 0, m_iY2 = 0;
    int16_t m_aiOld[6];
    int16_t m_aiNew[6];
    int16_t m_iPeriod = 90;
    uint32_t m_uDue = 0;
    uint32_t m_uLast = 0;
    int32_t m_iSavedSize = 0;

private:
    void vCount(bool bForce);
    void vCellOrigin(int i, int& x, int& y) const;
};

}  // namespace N_Frame
