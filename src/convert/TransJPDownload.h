#pragma once
// The institutional kind's converters as the history download asks for
// them: the day's ".QSD" and ".QS1" through C_TransJP into HIS\MII\MII.DB and
// the stocks' JP files, the futures institutional trades (".FOQ") into
// FuOpJP.JP and the futures histories, the large traders (".TLD") into the
// large-trader store and histories, with the stores' newest days and the
// large-trader store's clean-up, and the institutional ring files (".OTH",
// ".OTT", ".OTI") into the other-data rings.
#include "download/TeleServices.h"

class I_TeleConvertEnv;

// The download screen's lines as the institutional converters use them,
// wherever they run (the download's days or the drop folder's files).
I_TeleConvertEnv* pInstitutionalTeleEnv();

class C_TransJPDownload : public I_InstitutionalConversion {
public:
    int iConvertQsdDay(int32_t lDay, const std::string& sFolder) override;
    int iConvertQs1Day(int32_t lDay, const std::string& sFolder) override;
    bool bConvertOtherDay(int32_t lDay, int iType, const std::string& sFolder) override;
    bool bConvertFuturesJPDay(int32_t lDay, const std::string& sFolder) override;
    int iConvertLargeTradeDay(int32_t lDay, const std::string& sFolder) override;
    void vDeleteOldLargeTrade() override;
    bool bGetLargeTradeMaxDate(int32_t& lDay) override;
    bool bGetFuturesJPMaxDate(int32_t& lDay) override;
};
