#pragma once
// The drawn-text check of a screen (TWQUOTE_INK_CHECK=1): what is on the
// surface as the drawing calls left it, in surface pixels. Each text keeps
// its ink box (the set bits of its glyphs), each straight line and
// rectangle edge its extent, each fill, restored image and scroll moves or
// hides what lies under it. At each presentation the screen's texts are
// looked at, and a finding that stays on the screen for a moment is traced
// once as "[ink]" with the screen's code, the texts and their boxes:
//   overlap  two texts' ink boxes meet (a fill over a part of the older
//            one leaves its rest standing);
//   crossed  a line or a rectangle edge meets a text's ink box, or a bar
//            thinner than the text is tall runs across it (ink on both
//            sides), and no later fill hides where they meet;
//   cut      a text's ink leaves the clip rectangle it was drawn in, or the
//            window;
//   left     a status message (the connection and login box) still stands
//            a minute after it was drawn: its box was never taken away;
//   touch    two texts of different drawing calls on one text line whose
//            ink boxes have no blank column between them (they read as one);
//   shortened a text a screen cut to its room before drawing it (through
//            sShortenedText) so that it says less than it was given (a
//            figure without its separators or trailing small zeros says
//            the same): the text drawn and the one it was given.
// Lines are straight lines and rectangle edges, and the pixels of every
// other figure (slanted lines, curves, ellipses, polygons, single pixels):
// a filled figure covers only what was drawn before it.
// A finding names the screen on top when its text was drawn.
// What a screen showed when it is left (the screen on top changes: a
// screen or a box left), and what stands when a key is taken, is judged at
// once, its findings told without the hold: a screen left early hides
// nothing. Each judgement is traced "[ink-judged]" with the screen's code,
// so a run can tell that every screen it opened was judged.
// A text drawn again in the same place with the same bytes stands for the
// first; a fill, an image or a solid line that covers a text whole hides
// it. A text's words (its glyphs between blanks) have ink boxes of their
// own: a page number written into the blank of "第  頁" meets neither.
#include "display/DisplayTypes.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

class C_InkCheck {
public:
    struct T_Finding {
        std::string sKind;  // "overlap", "crossed", "cut", "left", "touch", "shortened"
        std::string sText;  // Big5
        T_Rect rcText;
        std::string sOther;  // the other text ("" for a line or the clip); the given one when shortened
        T_Rect rcOther;      // its ink box, the line's extent or the clip
        int iCode = 0;       // the screen on top when the (later) text was drawn
    };
    // The code of the screen on top of a screen index (the program's screen
    // dispatcher by default).
    using T_CodeOf = int (*)(int iScreen);
    static void vSetCodeOf(T_CodeOf pfn);
    // Who is told of a finding; the default traces it.
    using T_Sink = void (*)(int iScreen, const T_Finding& f);

    C_InkCheck(int iScreen, int iWidth, int iHeight);

    // The switch of the program's screens.
    static bool bEnabled();
    // A test turns the switch on or off whatever the environment says.
    static void vSetEnabled(bool bOn);
    void vSetSink(T_Sink pfn) { m_pfnSink = pfn; }
    // A finding is told when it is still there this long after it was
    // first seen (a screen redrawing in steps shows none).
    void vSetHoldMs(uint32_t ms) { m_dwHoldMs = ms; }

    // The glyphs drawn between these make one text; a glyph outside makes
    // a text of its own.
    void vBeginText(std::string_view sBytes);
    void vEndText();
    // A 1-bit glyph at (x, y) of the surface, drawn within rcClip.
    void vGlyph(int x, int y, const uint8_t* pBits, int iWidth, int iHeight, const T_Rect& rcClip);
    // A straight line's pixels (already within the clip); bToggle: an XOR
    // pen, whose second pass takes the first away; bSolid: every pixel set,
    // so that a text whose ink lies under it whole is gone.
    void vLine(const T_Rect& rc, bool bToggle, bool bSolid = false);
    // The pixels of a figure other than a straight line, as runs along
    // rows (already within the clip); bOver: a filled figure's, which
    // covers what was drawn before it and lies under what comes after.
    // bJoin: more of the figure drawn just before (a polygon's outline).
    void vSpans(const std::vector<T_Rect>& vRuns, bool bToggle, bool bOver, bool bJoin = false);
    // Points (y << 32 | x), sorted by row then column, as their runs.
    void vPoints(const std::vector<int64_t>& vSorted, const T_Rect& rcClip, bool bToggle, bool bOver,
                 bool bJoin = false);
    // The next text drawn with sDrawn's bytes was sGiven, shortened to its room.
    void vShortened(std::string_view sGiven, std::string_view sDrawn);
    // A fill or a restored image: hides what it covers whole. bBar: a
    // filled bar, which crosses a text it runs across when it is thinner
    // than the text is tall.
    void vFill(const T_Rect& rc, bool bBar = false);
    // rc's contents moved by (dx, dy); the band left behind filled.
    void vScroll(const T_Rect& rc, int dx, int dy);
    // While on, texts are a scrolling label's: cut by the band they are
    // drawn in, and over each other there, as they move on.
    void vSetBand(bool bOn) { m_bBand = bOn; }
    // While on, texts are a status message's, which stands only while what
    // it tells goes on.
    void vSetTransient(bool bOn) { m_bTransient = bOn; }
    // How long a status message may stand (the default a minute).
    void vSetLeftMs(uint32_t ms) { m_dwLeftMs = ms; }
    // The whole surface cleared.
    void vClear();
    // A presentation at tick dwNow (milliseconds); bSettled: the screen
    // has drawn its frame and asks for a key, its findings are told now.
    void vCheck(uint32_t dwNow, bool bSettled = false);

    // Judges what stands now: every finding is told at once (a key is
    // taken, so the screen may be left), and the judgement is traced.
    void vJudge(uint32_t dwNow);
    // Who is told of a judgement (the screen index and the code on top);
    // the default traces it.
    using T_Judged = void (*)(int iScreen, int iCode);
    void vSetJudged(T_Judged pfn) { m_pfnJudged = pfn; }

    // The findings as of the last check (tests).
    std::vector<T_Finding> vCurrent();

private:
    struct T_Item {
        T_Rect rc;          // ink box within its clip, or the line's pixels
        uint64_t qSeq = 0;
        bool bLine = false;
        bool bToggle = false;
        bool bCut = false;
        bool bBand = false;
        bool bTransient = false;
        bool bOver = false;  // a filled figure's run: meets only older texts
        bool bClearedLeft = false, bClearedRight = false;  // a fill took that end away
        int iCode = 0;
        T_Rect rcClip;
        std::string sText;
        std::string sGiven;  // a shortened text's bytes before it was cut
    };
    bool bCancelToggle(const T_Rect& rc);
    void vAddLine(const T_Rect& rc, bool bToggle, bool bOver, uint64_t qSeq);
    struct T_Fill {
        T_Rect rc;
        uint64_t qSeq = 0;
    };
    using T_Key = std::tuple<int, std::string, int, int, int, int, std::string, int, int, int, int>;

    void vAddText();
    bool bHidden(const T_Rect& rcMeet, uint64_t qAfter, uint64_t qOwn) const;
    void vNoteOnTop();
    void vTell(uint32_t dwNow, bool bSettled, bool bNow);
    void vPruneFills();
    std::vector<T_Finding> vFind();

    int m_iScreen;
    T_Rect m_rcSurface;
    uint64_t m_qSeq = 0;
    uint64_t m_qFigure = 0;  // the last figure's drawing number
    bool m_bInText = false;
    std::string m_sText;
    // The text's words: its glyphs between blanks, each with its ink box.
    struct T_Word {
        T_Rect rcInk;
        bool bCut = false;
    };
    std::vector<T_Word> m_vWords;
    bool m_bBlank = true;  // the glyph before was a blank
    T_Rect m_rcClip{0, 0, 0, 0};
    bool m_bBand = false;
    bool m_bTransient = false;
    uint32_t m_dwLeftMs = 60000;
    std::vector<T_Item> m_vItems;
    std::vector<T_Fill> m_vFills;
    bool m_bChanged = false;
    uint32_t m_dwHoldMs = 150;
    T_Sink m_pfnSink = nullptr;
    T_Judged m_pfnJudged = nullptr;
    // The code on top at the last drawing or check (0 before any), and the
    // tick of the last check.
    int m_iOnTop = 0;
    uint32_t m_dwLastNow = 0;
    // Findings seen, with the tick each was first seen; told ones stay told.
    std::map<T_Key, uint32_t> m_mSeen;
    std::map<T_Key, bool> m_mTold;
    std::vector<T_Finding> m_vLast;
    // Texts shortened and not drawn yet: (given, drawn).
    std::vector<std::pair<std::string, std::string>> m_vShortened;
};

