#pragma once
// The short messages of every screen: the centred error box, the formatted
// message box, the status box and the commodity-name area, and the yes/no
// questions with their fixed texts. Boxes draw on the calling thread's
// screen through the drawing API.
#include <cstdint>
#include <string>
#include <vector>

struct T_CommodityLocator;

// The message areas of one screen, recomputed from its size.
struct T_MessageAreas {
    int iStatusX = 0;
    int iStatusY = 0;
    int iCommodityX = 0;
    int iCommodityY = 0;
};

// What the boxes need of the dialog toolkit and of the layers above.
class I_BoxServices {
public:
    virtual ~I_BoxServices() = default;
    // The toolkit's yes/no dialog; 1 yes, 0 no (or another key answer).
    virtual int iYesNoDialog(const std::string& sText, int iStyle, int iValue, const std::string& sYes,
                             const std::string& sNo) = 0;
    // The toolkit's help dialog; the key that closed it.
    virtual int iHelpDialog(const std::string& sText) = 0;
    // Beep, then pause, consuming keys typed meanwhile.
    virtual void vBeepAndWait(uint32_t dwMilliseconds) = 0;
    // This node takes its data from a LAN data server.
    virtual bool bIsLanClient() = 0;
    // A data-server history conversion runs.
    virtual bool bConversionRunning() = 0;
    // Closes the quote-server connection, tears the cycle down (mode 3) and
    // frees the environment; the process then ends.
    virtual void vFatalTeardown() = 0;
    // The commodity's name from the name tables; empty when unknown.
    virtual std::string sCommodityName(const T_CommodityLocator&) { return std::string(); }
};
I_BoxServices& rBoxServices();
// Null restores the stand-in (answers no, traces once). The caller keeps it alive.
void vSetBoxServices(I_BoxServices* p);

// The program-wide fill pattern of box backgrounds (1 solid).
extern int g_iBoxPattern;

void vInitMessageAreas();
// A screen that places its own boxes: the calling screen's areas until the
// next vInitMessageAreas.
void vSetMessageAreas(const T_MessageAreas& a);
// The areas of the calling screen (computed on first use).
T_MessageAreas tMessageAreas();

// The message text of an error type, cut to 60 bytes on a character boundary.
std::string sErrorMessageText(int iType, const std::string& sText);
void vShowErrorMessage(int iType, const std::string& sText, float fSeconds);
void vMessageBoxF(int iTicks, const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
[[noreturn]] void vFatalErrorExit(const std::string& sText);

void vShowStatusBox(const std::string& sText);
void vShowStatusBoxAbove(const std::string& sText);
void vClearStatusBoxArea();
// Takes the status box away on every screen where one of these texts still
// stands in it (what a finished task announced); a box since drawn over, or
// showing another text, stays as it is.
void vEraseStatusBoxes(const std::vector<std::string>& vTexts);
// The session's own boxes while it connects and logs in ("連線中...",
// "登錄中..."): the ones taken away when the login ends. Any other status
// text stays until the screen clears or draws over it.
const std::vector<std::string>& vLoginStatusTexts();
void vClearStatusBox();
// The commodity area with a name already looked up (empty clears only).
void vShowCommodityName(const std::string& sName);
// The commodity area with the locator's name: nothing for a locator without
// a row or an old-style key of kind 8 and above.
void vShowCommodityBox(const T_CommodityLocator& tLocator);
void vShowCommodityText(const char* pszText);
void vClearCommodityBox();

int iYesNoBox(const std::string& sText, int iStyle, int iValue);
int iYesNoBoxButtons(const std::string& sText, const std::string& sYes, const std::string& sNo, int iStyle);
int iConfirmText(const std::string& sText);
int bConfirmExit();
int bConfirmSave();
int bConfirmDelete();
bool bAskContinueDuringConversion();
bool bAskManualClear();
int vShowHelpMessage(const std::string& sText);
// A yes/no question answered by keys, drawn like the error box with the two
// button texts under the message: Y, 1 or Enter answer 1; N, 0, ESC or the
// closing key answer 0 (style 3 has the confirm button only). Puts back what
// it covered. It serves where the control toolkit's dialog is not attached.
int iKeyYesNoQuestion(const std::string& sText, int iStyle, const std::string& sYes = "", const std::string& sNo = "");
