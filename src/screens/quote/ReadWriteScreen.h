#pragma once
// The per-window state of the quote screens: how many quote blocks the quote
// main screen shows, the active one, and per block its quote type, list
// choices, cursor and sort state. Kept in the window's NQUOSCRN.SET (tables
// "版號", "LOCAL", "STK_SCREEN", "NT_SCREEN" beside the tables of other
// writers, which survive every save); the older 83-byte NQUOSCRN.DAT is read
// when the data set is missing.
#include <cstdint>
#include <string>

class I_ActiveListChoice;

#pragma pack(push, 1)
struct T_PackedStkScreen {
    char user_kind[3];
    uint8_t user_type;
    uint8_t byItems;      // user_stock_item low 4 bits, FS_stock_item high 4 bits
    int16_t cur_pos;
    int16_t tab;
    int16_t cyclic_flag;
    int16_t is_user_title;
    int16_t t_head;
    int16_t t_cursor;
    int16_t sort_status;
    int16_t t_sort_index;
    int32_t isShowSpecial;
    int32_t handle;
};
static_assert(sizeof(T_PackedStkScreen) == 29);

struct T_NtScreen {
    int16_t tab = 0;
    int16_t is_user_title = 0;
    int16_t small_flag = 0;
};
static_assert(sizeof(T_NtScreen) == 6);

struct T_PackedScreen {
    int16_t quo_no;
    int16_t active;
    int16_t sort_key;
    uint8_t pos_flag;
    uint8_t lower_flag;
    int16_t quo_type[2];
    T_PackedStkScreen blocks[2];
    T_NtScreen nt[2];
    uint8_t bIndexNearFarFlag;
};
static_assert(sizeof(T_PackedScreen) == 83);
#pragma pack(pop)

struct T_StkScreen {
    char user_kind[3] = {};
    uint8_t user_type = 1;
    uint8_t byItems = 0;
    uint16_t user_kind_item = 0;
    int16_t cur_pos = 0;
    int16_t tab = 0;
    int16_t cyclic_flag = 0;
    int16_t is_user_title = 0;
    int16_t t_head = 0;
    int16_t t_cursor = -1;
    int16_t sort_status = 0;
    int16_t t_sort_index = -1;
    int32_t isShowSpecial = 0;
    int32_t handle = 0;
    int16_t quo_type = 1;

    int32_t iUserStockItem() const { return byItems & 0x0F; }
    int32_t iFsStockItem() const { return byItems >> 4; }
    void vSetUserStockItem(int32_t n) { byItems = static_cast<uint8_t>((byItems & 0xF0) | (n & 0x0F)); }
    void vSetFsStockItem(int32_t n) { byItems = static_cast<uint8_t>((byItems & 0x0F) | ((n & 0x0F) << 4)); }
};

class C_ReadWrite_SCREEN {
public:
    // The version of a record that was never read from a file: the data-set
    // layout's own, one above the old binary file's 1.
    static constexpr int16_t kRecordVersion = 2;
    static constexpr const char* kFileName = "NQUOSCRN.SET";
    static constexpr const char* kOldFileName = "NQUOSCRN.DAT";

    explicit C_ReadWrite_SCREEN(I_ActiveListChoice* pOwner = nullptr);

    void vReset();
    bool bReadSetting();
    bool bReadSettingFrom(const std::string& sPath);
    bool bSaveSetting();
    bool bSetQuoType(uint8_t byType);
    void vSetQuoNo(int32_t n);
    int32_t iGetQuoTypeOf(int32_t iBlock);
    int32_t iGetQuoType();
    void vSetQuoType(uint32_t uType);
    void vSetHandle(int32_t iHandle);
    void vSetUserKindItem(uint16_t w);
    void vSetUserKind(const char* pszKind);
    int32_t iGetUserStockItem();
    void vSetUserStockItem(int32_t n);
    void vSetFsStockItem(int32_t n);
    void vFromPacked(const T_PackedScreen& p);
    bool bToPacked(T_PackedScreen* p) const;
    void vCheckRanges();

    I_ActiveListChoice* m_pOwner;
    int16_t quo_no = 1;
    int16_t active = 0;
    int16_t sort_key = 0;
    uint8_t pos_flag = 0;
    uint8_t lower_flag = 15;
    uint8_t bIndexNearFarFlag = 0;
    T_StkScreen blocks[2];
    T_NtScreen nt[2];
    int16_t m_nVersion = kRecordVersion;   // "紀錄檔版本"

private:
    // The active block, null (and traced) for an index other than 0 or 1.
    T_StkScreen* pActive();
    bool bReadFrom(bool bOwnWindow, const std::string& sPath);
};

// The screen loop's step at the start of each screen thread: the calling
// window's NQUOSCRN.DAT is read and, when it reads and packs, written back
// in its present form (ranges checked, the current version).
void vNormaliseQuoteScreenSettings();
