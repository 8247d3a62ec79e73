#pragma once
// One numbering of current-status fields across all markets for the update
// hub's clients: a field id maps to the index of the field with the same
// display name in a board's kernel layout, read from a commodity's handle
// as int32, double or text. Also holds the store's two tick thresholds.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace N_ApKernel {
class C_CurStatus;
class C_CurStatusStructInfo;
}  // namespace N_ApKernel

class C_BKCurStatusField {
public:
    static constexpr int32_t kFirstHeld = 3;
    static constexpr int32_t kLastHeld = 139;
    static constexpr int32_t kHeldCount = kLastHeld - kFirstHeld + 1;  // 137
    static constexpr int32_t kDefaultRun = 3;
    static constexpr int32_t kDefaultBigOrder = 50;

    void vSetLayout(N_ApKernel::C_CurStatusStructInfo* pLayout) { m_pLayout = pLayout; }
    N_ApKernel::C_CurStatusStructInfo* pGetLayout() const { return m_pLayout; }
    // Looks the held names up in the layout and reads the thresholds from
    // the table "底層運作參數設定" of "Mapping.TBL".
    void vInitial();
    void vClear() { m_pLayout = nullptr; }

    int32_t lInt32(int32_t iId, const N_ApKernel::C_CurStatus* pHandle) const;
    // lInt32 of n ids, the held ones read from the record in one hold; the
    // notes' ids (140-145) read 0, as the record's reader answers them.
    void vInt32s(const int32_t* aiId, size_t n, const N_ApKernel::C_CurStatus* pHandle, int32_t* aiOut) const;
    double dDouble(int32_t iId, const N_ApKernel::C_CurStatus* pHandle) const;
    void String(int32_t iId, const N_ApKernel::C_CurStatus* pHandle, std::string& sOut) const;
    bool bRunReached(int32_t iRun) const { return m_pLayout && iRun >= m_iRunThreshold; }

    int32_t iRunThreshold() const { return m_iRunThreshold; }
    int32_t iBigOrderThreshold() const { return m_iBigOrderThreshold; }
    // The display name of a field id; empty outside 0-139.
    static const char* pszFieldName(int32_t iId);

private:
    void vReadThresholds();

    N_ApKernel::C_CurStatusStructInfo* m_pLayout = nullptr;
    std::array<int32_t, kHeldCount> m_aiIndex{};
    int32_t m_iRunThreshold = kDefaultRun;
    int32_t m_iBigOrderThreshold = kDefaultBigOrder;
};
