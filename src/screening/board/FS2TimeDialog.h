#pragma once
// The board's refresh-interval dialog: the interval dialog of the standard
// dialogs, asking for whole minutes under its own caption.
#include "gui/SwitchDialog.h"

namespace N_FS2MixQuo {

class C_ReSetAlarmDataTimeDialog : public N_DialogBoxes::C_SetTimeDialog {
public:
    // "商品重整頻率(分鐘)：", value 1.
    C_ReSetAlarmDataTimeDialog();
};

}  // namespace N_FS2MixQuo
