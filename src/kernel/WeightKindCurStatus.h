#pragma once
// The current-status interface of a weighted kind (a sector or market index
// category of the sector-kind kernel): its index quote and breadth figures,
// each read through a quote-value reader of the category's query number.
#include "foundation/SharePtr.h"
#include "kernel/CurStatusInterface.h"
#include "kernel/CurValueReader.h"

#include <map>
#include <memory>
#include <string>

#pragma pack(push, 1)
struct T_WeightKindNameID {
    char szId[16] = {};    // the category code
    char szName[16] = {};  // the category name
};
static_assert(sizeof(T_WeightKindNameID) == 32);
#pragma pack(pop)

// A category's identity from its id text (16 bytes) then its name text (16
// bytes), each cut to 15 characters; null leaves both empty.
void vSetWeightKindIdentity(T_WeightKindNameID& tId, const void* pIdentity);
// The index-kind key and the query record naming the category's value iQuery,
// as the weighted-kind readers are bound.
void vWeightKindBinding(const T_WeightKindNameID& tId, int32_t iQuery, T_StockInfoKeys& tKey, T_ReaderQuery& tQuery);

namespace N_APKernel::N_Interface_Cur {

class C_WeightKindCurStatus : public N_APKernel::N_Interface::I_CurStatus {
public:
    static constexpr int32_t kMaxId = 62;
    enum E_Type : int32_t { T_NONE = 0, T_TEXT = 1, T_INT32 = 6, T_TABLE = 7 };

    // pIdentity: the id text (16 bytes) then the name text (16 bytes); null
    // leaves both empty. pLink null: the program's kernel record link.
    explicit C_WeightKindCurStatus(const void* pIdentity, I_KernelRecordLink* pLink = nullptr);
    ~C_WeightKindCurStatus() override;

    int iGetIdByName(const std::string& sName) override;
    void vGetReaders(std::map<int, C_CurValueReader*>& mReaders) override;
    C_CurValueReader* pGetReader(int iId) override;
    int32_t iGetInt32(int iId) override;
    std::string sGetText(int iId) override;
    void vGetTable(int iId, C_DataSetTable& tTable) override;
    bool bIsChanged(int iId) override;
    void vDump() override;

    int32_t iCurrentType() const { return m_iType; }

private:
    struct T_Field {
        int32_t iType = T_NONE;
        int32_t iQuery = 0;
        int32_t iColumn = 0;
    };
    T_Field tClassify(int iId);
    C_CurValueReader* pReaderOf(const T_Field& f);

    std::map<std::string, int> m_mNames;
    N_System::N_Memory::C_SharePtr<T_WeightKindNameID> m_pIdentity;
    std::map<int, std::unique_ptr<C_CurValueReader>> m_mReaders;
    int32_t m_iType = T_NONE;
    I_KernelRecordLink* m_pLink;
};

}  // namespace N_APKernel::N_Interface_Cur

// Accessors on the shared pointer; an empty pointer or id -1 answers the default.
using T_CurStatusPtr = N_System::N_Memory::C_SharePtr<N_APKernel::N_Interface::I_CurStatus>;
int32_t iGetInt32ById(const T_CurStatusPtr& p, int iId);
int32_t iGetInt32ByName(const T_CurStatusPtr& p, const std::string& sName);
std::string sGetTextById(const T_CurStatusPtr& p, int iId);
std::string sGetTextByName(const T_CurStatusPtr& p, const std::string& sName);
bool bIsChangedByName(const T_CurStatusPtr& p, const std::string& sName);
