/*
 * Connects the download to the broker stores: a stateless object forwards each interface call to
 * the free function that does the work, and installing it hands over its address.
 */
#include "broker/BrokerConversion.h"

#include "broker/BrokerDbConvert.h"
#include "broker/MaintainSqlFile.h"
#include "download/TeleServices.h"

namespace {

class C_BrokerConversion : public I_BrokerConversion {
public:
    // The leading :: is needed here and below; without it the method would call itself.
    void vApplyBrokerMaintainSql() override { ::vApplyBrokerMaintainSql(); }
    bool bConvertBrokerDay(int32_t lDay) override { return ::bConvertBrokerDay(lDay); }
    void vMaintainBrokerDB() override { ::vMaintainBrokerDB(); }
    bool bGetTopDateRange(int32_t& lFirst, int32_t& lLast) override { return ::bGetTopDbDateRange(lFirst, lLast); }
    // The called function returns nothing, so the comma expression reports true whatever became of
    // the files.
    bool bConvertBrokerDropFiles() override { return ::vConvertCvstransBk0(), true; }
};

}  // namespace

I_BrokerConversion& rProgramBrokerConversion() {
    // A static object, so the installed pointer stays valid after this call.
    static C_BrokerConversion s_tConversion;
    return s_tConversion;
}

void vInstallBrokerConversion() { vSetBrokerConversion(&rProgramBrokerConversion()); }
