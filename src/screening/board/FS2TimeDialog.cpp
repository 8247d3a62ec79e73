#include "screening/board/FS2TimeDialog.h"

namespace N_FS2MixQuo {

// A kind of the family without a caption of its own, then the board's.
C_ReSetAlarmDataTimeDialog::C_ReSetAlarmDataTimeDialog() : C_SetTimeDialog(-1) {
    m_tCaption.vSetText("商品重整頻率(分鐘)：");
}

}  // namespace N_FS2MixQuo
