/*
 * Checks how XML text is parsed, walked and edited in place through C_XmlDocument and
 * C_XmlElementRef. A walk has a current element and a child position below it: a find moves
 * forward among siblings, bIntoElement() goes down a level, bOutOfElement() goes back up, and
 * vResetPos() starts again from the top. Edits change the stored text directly, so the positions
 * of later elements have to move with it. That is why the tests compare exact bytes and then go on
 * navigating the same object.
 */
#include "foundation/XmlDocument.h"
#include "foundation/XmlElementRef.h"

#include "support/TempRootFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {


// The tree as navigation sees it: tag, the listed attributes, data; one
// line per element, indented by depth.
void vDump(C_XmlElementRef& x, std::string& sOut, int iDepth) {
    // Going out makes the parent current again, so the next find continues with its following
    // sibling. A leaf can be entered too: the find inside fails at once and the walk steps back
    // out.
    while (x.bFindElement()) {
        sOut += std::string(iDepth * 2, ' ') + x.sGetTagName() + " v=" + x.sGetAttribute("v") +
                " w=" + x.sGetAttribute("w") + " [" + x.sGetData() + "]\n";
        x.bIntoElement();
        vDump(x, sOut, iDepth + 1);
        x.bOutOfElement();
    }
}

// The reset before makes the dump start at the root wherever the caller stood, and the reset after
// leaves no element current.
std::string sDump(C_XmlElementRef& x) {
    std::string s;
    x.vResetPos();
    vDump(x, s, 0);
    x.vResetPos();
    return s;
}

TEST(XmlDocumentTest, FindsSiblingsInTurn) {
    C_XmlElementRef x;
    ASSERT_TRUE(x.bParseText("<a><b x=\"1\"/><b x=\"2\"/></a>"));
    ASSERT_TRUE(x.bFindElement("a"));
    ASSERT_TRUE(x.bIntoElement());
    ASSERT_TRUE(x.bFindElement("b"));
    EXPECT_EQ(x.sGetAttribute("x"), "1");
    ASSERT_TRUE(x.bFindElement("b"));
    EXPECT_EQ(x.sGetAttribute("x"), "2");
    // A find that fails keeps the current element, so its attributes can still be read.
    EXPECT_FALSE(x.bFindElement("b"));
    EXPECT_EQ(x.sGetAttribute("x"), "2");

    // The same walk through the child position, starting without a current element.
    C_XmlElementRef y;
    ASSERT_TRUE(y.bParseText("<a><b x=\"1\"/><c/><b x=\"2\"/></a>"));
    // With no current element yet, the root becomes current and the search runs among its
    // children. The c between the two b elements is skipped.
    ASSERT_TRUE(y.bFindChildElement("b"));
    EXPECT_EQ(y.sGetTagName(), "a");
    EXPECT_EQ(y.sGetChildAttribute("x"), "1");
    ASSERT_TRUE(y.bFindChildElement("b"));
    EXPECT_EQ(y.sGetChildAttribute("x"), "2");
    EXPECT_FALSE(y.bFindChildElement("b"));
    EXPECT_EQ(y.sGetChildAttribute("x"), "2");
}

// A failed parse leaves no root to walk but keeps the text. The last case fails with an empty
// error, so the return value, not the error text, tells success from failure.
TEST(XmlDocumentTest, BrokenTextsFailWithTheirError) {
    const struct {
        const char* pszText;
        const char* pszError;
    } cases[] = {
        {"", "Element tag not found"},
        {"just text", "Element tag not found"},
        {"<a>text", "Element tag not found"},
        {"<a></b>", "End tag does not correspond to a"},
        {"<a></a", "End tag not completed for element a"},
        {"<a><b></b></a", "End tag not completed for element a"},
        {"<a x='1'", "End of tag not found"},
        {"<\"a\">", "Tag starts with quote"},
        {"<", "Abrupt end within tag"},
        {"<!-- never closed <a/>", "Invalid node"},
        {"<?xml version='1.0'", "Invalid node"},
        {"<a><![CDATA[x</a>", "Invalid node"},
        {"</a>", ""},  // an end tag where the root should be
    };
    for (const auto& c : cases) {
        C_XmlDocument doc;
        EXPECT_FALSE(doc.bParseText(c.pszText)) << c.pszText;
        EXPECT_EQ(doc.sGetError(), c.pszError) << c.pszText;
        EXPECT_FALSE(doc.bHasRoot());
        EXPECT_FALSE(doc.bFindElement());
        EXPECT_EQ(doc.sGetText(), c.pszText);  // the text itself stays
    }
}

// The fixed words take 31 bytes, which leaves 268 of the 400 in the name.
TEST(XmlDocumentTest, ErrorTextIsCutAt299Bytes) {
    std::string sName(400, 'n');
    C_XmlDocument doc;
    EXPECT_FALSE(doc.bParseText("<" + sName + "></x>"));
    EXPECT_EQ(doc.sGetError().size(), 299u);
    EXPECT_EQ(doc.sGetError().rfind("End tag does not correspond to nnn", 0), 0u);
}

// Unclosed tags at small depth end in "Element tag not found", as "<a>text" does. Getting "Invalid
// node" here shows that the depth itself was refused before recursion could use up the stack.
TEST(XmlDocumentTest, DeepNestingFailsInsteadOfCrashing) {
    std::string s;
    for (int i = 0; i < 20000; ++i) s += "<a>";
    C_XmlDocument doc;
    EXPECT_FALSE(doc.bParseText(s));
    EXPECT_EQ(doc.sGetError(), "Invalid node");
}

// The comment holds a tag-like word and the document type a quoted '>', and neither may end its
// node early. The inner comment and processing instruction are no children, so b is the only one.
TEST(XmlDocumentTest, DeclarationCommentAndDocumentTypeAreSkipped) {
    const std::string sText =
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<!-- a <comment> -->\r\n"
        "<!DOCTYPE r [ <!ENTITY e 'x>y'> ]>\r\n<r><!-- inner --><b>t</b><?pi x?></r>\r\n";
    C_XmlElementRef x;
    ASSERT_TRUE(x.bParseText(sText));
    EXPECT_TRUE(x.bIsWellFormed());
    ASSERT_TRUE(x.bFindElement("r"));
    ASSERT_TRUE(x.bFindChildElement("b"));
    EXPECT_EQ(x.sGetChildData(), "t");
    EXPECT_FALSE(x.bFindChildElement());
    EXPECT_EQ(x.sGetText(), sText);
}

// Decoding is a single pass: "&amp;amp;" becomes "&amp;" and is not decoded again. Numeric
// references, unknown names and an entity without its semicolon stay as written, and a section's
// content is taken literally.
TEST(XmlDocumentTest, DataDecodesOnlyThePredefinedEntities) {
    const struct {
        const char* pszText;
        const char* pszData;
    } cases[] = {
        {"<a>&lt;x&gt;</a>", "<x>"},
        {"<a>&amp;amp;</a>", "&amp;"},
        {"<a>&#65;&#x41;</a>", "&#65;&#x41;"},
        {"<a>&quot;&apos;&nbsp;&amp</a>", "\"'&nbsp;&amp"},
        {"<a><![CDATA[a<b &lt;]]></a>", "a<b &lt;"},
        {"<a>\r\n  <![CDATA[<b>x</b>]]></a>", "<b>x</b>"},
        {"<a><![CDATA[]]></a>", ""},
        {"<a>x<![CDATA[y]]></a>", "x<![CDATA[y]]>"},  // not a section at the start: decoded text
        {"<a/>", ""},
        {"<a><b>x</b></a>", ""},  // an element with children has no data
    };
    for (const auto& c : cases) {
        C_XmlElementRef x;
        ASSERT_TRUE(x.bParseText(c.pszText)) << c.pszText;
        ASSERT_TRUE(x.bFindElement());
        EXPECT_EQ(x.sGetData(), c.pszData) << c.pszText;
    }
}

// An unquoted value reads as empty, just like a missing attribute. Asking for x must not stop at
// xy, and the tag's own name must not be taken for the attribute a.
TEST(XmlDocumentTest, AttributesNeedQuotedValues) {
    C_XmlElementRef x;
    ASSERT_TRUE(x.bParseText("<a x = '1' y=2 z=\"&lt;&quot;\" xy=\"9\" a=\"tag\"/>"));
    EXPECT_EQ(x.sGetAttribute("x"), "");  // no current element yet
    ASSERT_TRUE(x.bFindElement());
    EXPECT_EQ(x.sGetAttribute("x"), "1");
    EXPECT_EQ(x.sGetAttribute("y"), "");
    EXPECT_EQ(x.sGetAttribute("z"), "<\"");
    EXPECT_EQ(x.sGetAttribute("xy"), "9");
    EXPECT_EQ(x.sGetAttribute("a"), "tag");
    EXPECT_EQ(x.sGetAttribute("q"), "");
}

// The name asked for counts up to a slash, space, equals sign or bracket, and that part must equal
// the whole tag, case included. So "Item[2]" finds Item, while "Ite" is too short and "Items" goes
// on without a delimiter.
TEST(XmlDocumentTest, NamesMatchByPrefixAndDelimiter) {
    const struct {
        const char* pszName;
        bool bFound;
    } cases[] = {
        {"Item", true}, {"Item/extra", true}, {"Item extra", true}, {"Item=1", true}, {"Item[2]", true},
        {"Ite", false}, {"Items", false}, {"item", false},
    };
    for (const auto& c : cases) {
        C_XmlElementRef x;
        ASSERT_TRUE(x.bParseText("<m><Item/></m>"));
        ASSERT_TRUE(x.bFindElement());
        EXPECT_EQ(x.bFindChildElement(c.pszName), c.bFound) << c.pszName;
    }
}

// A new attribute goes in at the end of the tag, before "/>" or ">". An existing one has only its
// value replaced and keeps its own kind of quotes, so w='2' set to nothing becomes w=''. Reading
// back undoes the escapes.
TEST(XmlDocumentTest, SetAttributeEscapesAndInserts) {
    const struct {
        const char* pszText;
        const char* pszName;
        const char* pszValue;
        const char* pszAfter;
    } cases[] = {
        {"<a/>", "v", "say \"hi\"", "<a v=\"say &quot;hi&quot;\"/>"},
        {"<a></a>", "v", "x<y>&'z", "<a v=\"x&lt;y&gt;&amp;&apos;z\"></a>"},
        {"<a v=\"1\" w='2'>t</a>", "v", "22", "<a v=\"22\" w='2'>t</a>"},
        {"<a v=\"1\" w='2'>t</a>", "w", "", "<a v=\"1\" w=''>t</a>"},
    };
    for (const auto& c : cases) {
        C_XmlElementRef x;
        ASSERT_TRUE(x.bParseText(c.pszText));
        ASSERT_TRUE(x.bFindElement());
        ASSERT_TRUE(x.bSetAttribute(c.pszName, c.pszValue));
        EXPECT_EQ(x.sGetText(), c.pszAfter);
        EXPECT_EQ(x.sGetAttribute(c.pszName), c.pszValue);
    }
    // No current element: refused, text unchanged.
    C_XmlElementRef x;
    ASSERT_TRUE(x.bParseText("<a/>"));
    EXPECT_FALSE(x.bSetAttribute("v", "1"));
    EXPECT_EQ(x.sGetText(), "<a/>");
}

// The tag ends at the first '>', even within quotes, so what follows is read as text and no end
// tag is found.
TEST(XmlDocumentTest, GreaterThanInsideAQuotedValueEndsTheTag) {
    C_XmlDocument doc;
    EXPECT_FALSE(doc.bParseText("<a t=\"x>y\"/>"));
    // Our own writer escapes it, so what we write reads back.
    C_XmlElementRef x;
    ASSERT_TRUE(x.bParseText("<a/>"));
    ASSERT_TRUE(x.bFindElement());
    ASSERT_TRUE(x.bSetAttribute("t", "x>y"));
    C_XmlElementRef y;
    ASSERT_TRUE(y.bParseText(x.sGetText()));
    ASSERT_TRUE(y.bFindElement());
    EXPECT_EQ(y.sGetAttribute("t"), "x>y");
}

TEST(XmlDocumentTest, UnclosedValueNeverReachesIntoLaterElements) {
    // a's value quote is never closed inside its tag: reading finds nothing
    // and setting inserts, leaving b intact.
    C_XmlElementRef x;
    ASSERT_TRUE(x.bParseText("<r><a v=\"1>x</a><b v=\"2\"/></r>"));
    ASSERT_TRUE(x.bFindElement());
    ASSERT_TRUE(x.bIntoElement());
    ASSERT_TRUE(x.bFindElement("a"));
    EXPECT_EQ(x.sGetAttribute("v"), "");
    ASSERT_TRUE(x.bSetAttribute("v", "9"));
    // The tag ends at the first '>', right after the 1, so the new attribute goes in there and the
    // text x and the element b keep their bytes.
    EXPECT_EQ(x.sGetText(), "<r><a v=\"1 v=\"9\">x</a><b v=\"2\"/></r>");
    ASSERT_TRUE(x.bFindElement("b"));
    EXPECT_EQ(x.sGetAttribute("v"), "2");
}

// An empty root is opened and its slash dropped, though a space before the slash stays. With a
// current child the new element goes behind it and the white space after it, so in the fifth case
// c lands directly before d. With none it goes behind the last child.
TEST(XmlDocumentTest, AddElementWritesExactBytes) {
    const struct {
        const char* pszText;
        const char* pszFind;  // child of the root to make current first, "" for none
        const char* pszAfter;
    } cases[] = {
        {"<r/>", "", "<r>\r\n<c/>\r\n</r>"},
        {"<r />\r\n", "", "<r >\r\n<c/>\r\n</r>\r\n"},
        {"<r>\r\n<b/>\r\n</r>", "b", "<r>\r\n<b/>\r\n<c/>\r\n</r>"},
        {"<r>\r\n<b/>\r\n</r>", "", "<r>\r\n<b/>\r\n<c/>\r\n</r>"},
        {"<r><b/>  <d/></r>", "b", "<r><b/>  <c/>\r\n<d/></r>"},
        {"<r><b/>text</r>", "b", "<r><b/><c/>\r\ntext</r>"},
    };
    for (const auto& c : cases) {
        C_XmlElementRef x;
        ASSERT_TRUE(x.bParseText(c.pszText));
        ASSERT_TRUE(x.bFindElement("r"));
        ASSERT_TRUE(x.bIntoElement());
        // When this is skipped no child is current, which selects the append behind the last
        // child.
        if (*c.pszFind) {
            ASSERT_TRUE(x.bFindElement(c.pszFind));
        }
        ASSERT_TRUE(x.bAddElement("c")) << c.pszText;
        EXPECT_EQ(x.sGetText(), c.pszAfter) << c.pszText;
        EXPECT_EQ(x.sGetTagName(), "c");
        // The new element is current and its positions are right.
        ASSERT_TRUE(x.bSetAttribute("v", "1"));
        // Going out works only if the new element was linked to its parent, not merely written
        // into the text.
        ASSERT_TRUE(x.bOutOfElement());
        EXPECT_EQ(x.sGetTagName(), "r");
    }
}

TEST(XmlDocumentTest, RootIsAddedOnlyToAnEmptyDocument) {
    C_XmlElementRef x;
    EXPECT_FALSE(x.bIsWellFormed());
    ASSERT_TRUE(x.bAddElement("Alarm"));
    EXPECT_EQ(x.sGetText(), "<Alarm/>\r\n");
    EXPECT_TRUE(x.bIsWellFormed());
    // Puts the walk back at the top, where a further element would be a second root and is
    // refused. An empty name is refused as well.
    x.vResetPos();
    EXPECT_FALSE(x.bAddElement("Second"));
    EXPECT_EQ(x.sGetText(), "<Alarm/>\r\n");
    EXPECT_FALSE(x.bAddElement(""));
}

// Mixes longer values, new attributes and new elements at several depths. Each edit lengthens the
// text ahead of elements visited later, so one position left unshifted would show as a wrong name,
// value or data.
TEST(XmlDocumentTest, EditsShiftEveryLaterPosition) {
    C_XmlElementRef x;
    ASSERT_TRUE(x.bParseText("<r>\r\n<a v=\"1\">one</a>\r\n<g><h/></g>\r\n<b w=\"2\">two &amp; more</b>\r\n</r>\r\n"));
    ASSERT_TRUE(x.bFindElement("r"));
    ASSERT_TRUE(x.bIntoElement());
    ASSERT_TRUE(x.bFindElement("a"));
    ASSERT_TRUE(x.bSetAttribute("v", "a much longer value"));
    ASSERT_TRUE(x.bSetAttribute("w", "<new>"));
    ASSERT_TRUE(x.bAddElement("n"));  // after a
    ASSERT_TRUE(x.bSetAttribute("v", "n"));
    ASSERT_TRUE(x.bFindElement("g"));
    ASSERT_TRUE(x.bIntoElement());
    ASSERT_TRUE(x.bFindElement("h"));
    ASSERT_TRUE(x.bIntoElement());
    ASSERT_TRUE(x.bAddElement("deep"));  // opens the empty h
    ASSERT_TRUE(x.bOutOfElement());
    ASSERT_TRUE(x.bOutOfElement());
    ASSERT_TRUE(x.bFindElement("b"));
    ASSERT_TRUE(x.bSetAttribute("v", "\"b\""));
    // The search only goes forward from b, and a lies behind it.
    EXPECT_FALSE(x.bFindElement("a"));

    C_XmlElementRef fresh;
    ASSERT_TRUE(fresh.bParseText(x.sGetText())) << x.sGetText();
    const std::string sEdited = sDump(x);
    // The edited object reads through its shifted positions and the fresh one through newly parsed
    // positions, so equal dumps show that the shifting was exact.
    EXPECT_EQ(sEdited, sDump(fresh));
    EXPECT_EQ(sEdited,
              "r v= w= []\n"
              "  a v=a much longer value w=<new> [one]\n"
              "  n v=n w= []\n"
              "  g v= w= []\n"
              "    h v= w= []\n"
              "      deep v= w= []\n"
              "  b v=\"b\" w=2 [two & more]\n");
}

// Removal takes the whole subtree and the line break after it. Because the previous sibling
// becomes current, the next find gives the element that followed the removed one, here c.
TEST(XmlDocumentTest, RemoveMakesThePreviousSiblingCurrent) {
    C_XmlElementRef x;
    ASSERT_TRUE(x.bParseText("<r><a/>\r\n<b><x/></b>\r\n<c v=\"3\"/></r>"));
    ASSERT_TRUE(x.bFindElement("r"));
    ASSERT_TRUE(x.bIntoElement());
    ASSERT_TRUE(x.bFindElement("b"));
    ASSERT_TRUE(x.bRemoveElement());
    EXPECT_EQ(x.sGetText(), "<r><a/>\r\n<c v=\"3\"/></r>");
    EXPECT_EQ(x.sGetTagName(), "a");
    ASSERT_TRUE(x.bFindElement());
    EXPECT_EQ(x.sGetAttribute("v"), "3");

    x.vResetPos();
    ASSERT_TRUE(x.bFindElement("r"));
    ASSERT_TRUE(x.bIntoElement());
    ASSERT_TRUE(x.bFindElement("a"));
    ASSERT_TRUE(x.bRemoveElement());  // the first: none is current
    // No sibling stood before a, so nothing is current: a second removal is refused, and the next
    // find starts with the first child left.
    EXPECT_EQ(x.sGetTagName(), "");
    EXPECT_FALSE(x.bRemoveElement());
    EXPECT_EQ(x.sGetText(), "<r><c v=\"3\"/></r>");
    ASSERT_TRUE(x.bFindElement());
    EXPECT_EQ(x.sGetAttribute("v"), "3");
    ASSERT_TRUE(x.bAddElement("d"));
    EXPECT_EQ(x.sGetText(), "<r><c v=\"3\"/><d/>\r\n</r>");
}

// Steps that have nowhere to go answer false and leave the walk usable: out at the top level, and
// in without a current element.
TEST(XmlDocumentTest, NavigationBoundsAnswerFalse) {
    C_XmlElementRef x;
    ASSERT_TRUE(x.bParseText("<r><a>t</a></r>"));
    EXPECT_FALSE(x.bOutOfElement());
    EXPECT_FALSE(x.bIntoElement());
    EXPECT_EQ(x.sGetData(), "");
    ASSERT_TRUE(x.bFindElement());
    ASSERT_TRUE(x.bIntoElement());
    EXPECT_EQ(x.sGetData(), "");  // into r without a child: no element
    ASSERT_TRUE(x.bFindElement());
    EXPECT_EQ(x.sGetData(), "t");
    ASSERT_TRUE(x.bOutOfElement());
    EXPECT_EQ(x.sGetTagName(), "r");
    // Going out keeps a as the child position, so the child getters still answer for it while r is
    // current.
    EXPECT_EQ(x.sGetChildTagName(), "a");
    EXPECT_FALSE(x.bOutOfElement());
}

using XmlFileTest = C_TempDataRoot;

// In Big5 the second byte of a character can equal a backslash. Names, values and data holding
// such characters must come through both parsing and saving intact.
TEST_F(XmlFileTest, Big5DocumentRoundTripsByteForByte) {
    std::ifstream in(std::string(TQ_TEST_DATA_DIR) + "/MenuBig5.xml", std::ios::binary);
    const std::string sOriginal((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(sOriginal.empty());
    vWrite("SYSTEM/MENU.XML", sOriginal);
    C_XmlElementRef x;
    ASSERT_TRUE(x.bLoad("system\\menu.xml"));  // a program path, any case
    ASSERT_TRUE(x.bFindElement("Menu"));
    EXPECT_EQ(x.sGetAttribute("Title"), "主選單");
    ASSERT_TRUE(x.bFindChildElement("Item"));
    EXPECT_EQ(x.sGetChildAttribute("Name"), "許功蓋");  // trail bytes 0x5C
    ASSERT_TRUE(x.bFindChildElement("Item"));
    EXPECT_EQ(x.sGetChildAttribute("Return"), "F2");
    // A tag whose first character ends in the byte of '\'.
    ASSERT_TRUE(x.bFindChildElement("功能"));
    EXPECT_EQ(x.sGetChildData(), "許功蓋 & 台積電");
    // Going in makes the child found last the current element, so the attribute read next belongs
    // to that child itself.
    ASSERT_TRUE(x.bIntoElement());
    EXPECT_EQ(x.sGetAttribute("說明"), "尋找\\路徑");

    ASSERT_TRUE(x.bSave("SYSTEM\\COPY.XML"));
    // Nothing was edited, so the saved file must equal the one loaded, line breaks and spacing
    // included. The text is written out as kept, not built anew from the elements.
    EXPECT_EQ(sRead("SYSTEM/COPY.XML"), sOriginal);
}

// A failed load also discards the document parsed before, so no old content can be taken for the
// file's. Saving does not ask for a root: the empty document gives an empty file, while a missing
// folder makes the save fail.
TEST_F(XmlFileTest, MissingFileLeavesAnEmptyDocument) {
    C_XmlElementRef x;
    ASSERT_TRUE(x.bParseText("<a/>"));
    EXPECT_FALSE(x.bLoad("MISSING.XML"));
    EXPECT_EQ(x.sGetText(), "");
    EXPECT_FALSE(x.bIsWellFormed());
    EXPECT_FALSE(x.bSave("NO\\SUCH\\FOLDER.XML"));
    ASSERT_TRUE(x.bSave("EMPTY.XML"));
    EXPECT_TRUE(bExists("EMPTY.XML"));
    EXPECT_EQ(sRead("EMPTY.XML"), "");
}

}  // namespace
