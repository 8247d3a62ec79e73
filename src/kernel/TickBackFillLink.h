#pragma once
// The tick handles' back-fill queue on the back-fill request manager: each
// range view of a tick handle becomes a request of the manager's second
// list, and the manager reads the view's ticks and request packets back
// through it.
#include "foundation/StockInfoKeys.h"
#include "kernel/TickBackFillQueue.h"

class C_Commodity;
class C_ContractName;
class C_TickValueReader;

namespace N_ApKernel {

class C_TickBackFillLink : public I_TickBackFillQueue {
public:
    void vQueue(N_System::N_Memory::C_SharePtr<T_TickData> pRange, const char* pszMode) override;
};

// Installs the link as the tick handles' queue (null: the stand-in again).
void vAttachTickBackFill(bool bAttach);

// The day of a commodity whose day file was found damaged and set aside,
// asked for again as its tick screen asks: every range view of its tick
// handle of that kind (null: the kernel's own ticks). A kernel's routine
// asks while it holds the kernel's lock, so the handle is made at the
// back-fill manager's next step, outside that lock.
void vRefillDayByTickHandle(const T_StockInfoKeys& tKey, const char* pszTickKind);

}  // namespace N_ApKernel

// Back-fill requests named by the kernels' readers and commodities; each
// resolves the key and the trading day and queues on the back-fill
// request manager (which forwards instead on a LAN client).
// The reader's commodity, with the reader's code/name block; a near or far
// month pseudo key only for a futures reader, as its dated contract.
void vReqTickBackFillOne(C_TickValueReader& rReader, bool bForced, bool bPreviousDay);
// Every tick reader that the commodity's tick interface lists.
void vReqTickBackFillAll(const C_Commodity& rCommodity, bool bForced, bool bPreviousDay);
// The trading day read by field name from the commodity's current status.
void vReqTickBackFillByName(const T_StockInfoKeys& tKey, bool bForced, bool bPreviousDay);
// The trading day from quote fields 50-53 of the resolver; a previous day
// that is not known asks for the whole day at once and queues nothing.
void vReqTickBackFill(C_ContractName& rResolver, bool bForced, bool bPreviousDay);
