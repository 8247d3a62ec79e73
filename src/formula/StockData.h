#pragma once
// The raw-data side of one per-stock execution: the commodity, the raw
// series requests of the template's stock table, their registration with the
// raw-data interface, and the lowest bar each series was read at while marking.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <vector>

struct TNode;
namespace N_User_RW_Interface { class IRawData; }

#pragma pack(push, 1)
struct StkFunInfo {
    char szStockID[33] = {};  // empty: the stock being executed
    char szName[33] = {};
    int32_t iPeriodKind = 0;
    int32_t iMultiplier = 0;
    double adParams[8] = {};
};
#pragma pack(pop)
static_assert(sizeof(StkFunInfo) == 138);

class CStockData {
public:
    static constexpr uint32_t kRefused = 65535;

    CStockData();
    ~CStockData();
    CStockData(const CStockData&) = delete;
    CStockData& operator=(const CStockData&) = delete;

    uint32_t iAddRequest(const char* pszStockID, const char* pszName, int32_t iPeriodKind, int32_t iMultiplier,
                         const TNode* pArgs);
    bool bRegister();
    double dValueAt(uint32_t uRequest, int32_t iBaseBar, int32_t iBack, bool bMark);
    double dValueAtBar(uint32_t uRequest, int32_t iBar, bool bMark);
    // dValueAt of nBars base bars from iFromBase on, unmarked.
    void vValuesAcross(uint32_t uRequest, int32_t iFromBase, int32_t nBars, int32_t iBack, double* pOut);
    int32_t iMapToBar(uint32_t uRequest, int32_t iBaseBar);
    // A request's raw series where it lies (see IRawData::bHeldValues).
    bool bHeldValues(uint32_t uRequest, const double*& p, int32_t& iFirst, int32_t& n);
    // iMapToBar of nBars base bars from iFromBase on.
    void vMapAcross(uint32_t uRequest, int32_t iFromBase, int32_t nBars, int32_t* pOut);
    // Whether those bars map onto bars of the series in a row, the first at rFirst.
    bool bMapsInARow(uint32_t uRequest, int32_t iFromBase, int32_t nBars, int32_t& rFirst);
    // The values of a request's raw series, or the empty series.
    const std::vector<double>& vValuesOf(uint32_t uRequest);

    void vWriteArchive(std::ostream& s) const;
    void vReadArchive(std::istream& s);

    N_User_RW_Interface::IRawData* pRaw() const { return m_pRaw.get(); }
    const char* pszStockID() const { return m_szStockID; }
    void vSetStockIDText(const char* psz);
    bool bIsUpdateAllData() const { return m_cUpdateAllData != 0; }
    void vSetUpdateAllData(bool b) { m_cUpdateAllData = b ? 1 : 0; }
    const std::vector<StkFunInfo>& vRequests() const { return m_vStkFunInfo; }
    const std::map<int32_t, int32_t>& mHandleMap() const { return m_mHandleMap; }
    const std::vector<int32_t>& vSignEraseIndex() const { return m_vSignEraseIndex; }
    std::vector<int32_t>& rSignEraseIndex() { return m_vSignEraseIndex; }
    // Raw series of a request, -1 when it has none.
    int32_t iSeriesOf(uint32_t uRequest) const;

private:
    void vMapSeries();
    void vMark(int32_t iSeries, int32_t iBar);

    char m_szStockID[33] = {};
    std::unique_ptr<N_User_RW_Interface::IRawData> m_pRaw;
    std::vector<StkFunInfo> m_vStkFunInfo;
    std::map<int32_t, int32_t> m_mHandleMap;
    std::vector<int32_t> m_vSignEraseIndex;
    uint8_t m_cUpdateAllData = 0;
    std::vector<int32_t> m_vSeriesOf;  // request → registered raw series
    std::vector<double> m_vEmpty;
};
