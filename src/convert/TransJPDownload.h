#pragma once
// The institutional kind's converters as the history download asks for
// them: the day's ".QSD" and ".QS1" through C_TransJP into HIS\MII\MII.DB and
// the stocks' JP files, the futures institutional trades (".FOQ") into
// FuOpJP.JP and the futures histories, the large traders (".TLD") into the
// large-trader store and histories, with the stores' newest days and the
// large-trader store's clean-up. The institutional ring files (".OTH",
// ".OTT", ".OTI") have no converter yet: the first ask traces them once and
// they convert nothing.
#include "download/TeleServices.h"

#include <atomic>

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

private:
    void vTraceMissing();
    std::atomic<bool> m_bTraced{false};
};

// What has no converter yet, as traced at start and at the first ask.
extern const char* const kTransJPDownloadMissing;
