#pragma once
// Tick streams of a commodity whose source is not one kernel tick series (a
// weighted sector kind): fields by numeric id, read at the interface's own
// row cursor.
#include <map>
#include <string>

class C_TickValueReader;

namespace N_APKernel::N_Interface {

class I_Tick {
public:
    virtual ~I_Tick() = default;
    virtual int iGetIdByName(const std::string& sName) = 0;
    virtual int iGetValue(int iId) = 0;
    virtual std::string sGetText(int iId) = 0;
    // Id 9999 asks about the reference price.
    virtual bool bIsChanged(int iId) = 0;
    virtual bool bIsStreamChanged(int iId) = 0;
    virtual int iGetRow() = 0;
    virtual int iMoveRow(int iDelta) = 0;
    virtual void vSetRow(int iRow) = 0;
    virtual int iGetCount(int iId) = 0;
    virtual void vBeginBatch() = 0;
    virtual void vEndBatch() = 0;
    virtual void vGetReaders(std::map<int, C_TickValueReader*>& mReaders) { (void)mReaders; }
    virtual void vDump() = 0;
    virtual void vPrepare(int iId) { (void)iId; }
    virtual bool bIsExtraRowCode(const std::string& sCode) = 0;
};

}  // namespace N_APKernel::N_Interface
