#pragma once
// Current-status values of a commodity whose source is not one kernel
// record (a weighted sector kind): fields by numeric id, found by display
// name. Commodity objects hold it through a shared pointer.
#include <cstdint>
#include <map>
#include <string>

class C_DataSetTable;
class C_CurValueReader;

namespace N_APKernel::N_Interface {

class I_CurStatus {
public:
    virtual ~I_CurStatus() = default;
    // -1 when the interface has no such field.
    virtual int iGetIdByName(const std::string& sName) = 0;
    virtual void vGetReaders(std::map<int, C_CurValueReader*>& mReaders) = 0;
    virtual C_CurValueReader* pGetReader(int iId) = 0;
    virtual int32_t iGetInt32(int iId) = 0;
    virtual std::string sGetText(int iId) = 0;
    virtual void vGetTable(int iId, C_DataSetTable& tTable) = 0;
    virtual bool bIsChanged(int iId) = 0;
    virtual void vDump() = 0;
};

}  // namespace N_APKernel::N_Interface
