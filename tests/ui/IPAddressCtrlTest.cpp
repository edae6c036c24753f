/*
 * Drives the address field of fixture dialog 322 as a user and a screen reader would. Values are
 * set and read as a DWORD, as bytes and as dotted text, and they are also typed key by key.
 * CAddressDlg binds the control to m_address through DDX and records each IPN_FIELDCHANGED as a
 * pair of field and value. This lets tests check that only user edits notify, and with which
 * values. The fixture creates the dialog modeless and shows it active before each test, then
 * destroys it after.
 */
#include "platform/ui/IPAddressCtrl.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Edit.h"
#include "tests/ui/TestUi.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <vector>

namespace {

// A dialog holding its address field as a typed member and recording the field notifications.
class CAddressDlg : public CDialog {
public:
    CAddressDlg()
        : CDialog(testui::FixtureDialog(322))
    {
        // Each notification appends its field index and value, with -1 standing for an emptied
        // field, so tests compare the exact sequence.
        MapNotify(IPN_FIELDCHANGED, 1038, [this](NMHDR* p, LRESULT* r) {
            auto* nm = reinterpret_cast<NMIPADDRESS*>(p);
            m_changes.push_back({ nm->iField, nm->iValue });
            *r = 0;
        });
    }

    // Bound to template item 1038 in DoDataExchange, so GetDlgItem(1038) returns this member.
    CIPAddressCtrl m_address;
    std::vector<std::pair<int, int>> m_changes;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, 1038, m_address); }
};

// Types each character to the widget that has the focus at that moment, as a keyboard does.
void TypeKeys(const char* text)
{
    // Each character is sent separately to whatever widget holds the focus at that moment. When
    // the control moves to the next field mid-string, the rest of the characters land there.
    for (const char* p = text; *p; ++p)
        QTest::keyClicks(QApplication::focusWidget(), QString(QChar(*p)));
}

class IPAddressCtrlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dlg.CreateModeless(nullptr));
        testui::ShowActive(m_dlg.GetSafeWidget());
    }
    void TearDown() override { m_dlg.DestroyWindow(); }

    // Indexes the QLineEdit children in the order findChildren gives them, which the tests take as
    // the order of the four fields.
    QLineEdit* Field(int i) const { return m_dlg.m_address.GetSafeWidget()->findChildren<QLineEdit*>().at(i); }
    QString Shown() const
    {
        QStringList parts;
        for (int i = 0; i < 4; ++i)
            parts << Field(i)->text();
        // Joined with '|', so a fully blank control shows as "|||".
        return parts.join('|');
    }
    DWORD Read(int* filled = nullptr) const
    {
        // This start value matches no expected result, so each comparison also checks that
        // GetAddress wrote the output.
        DWORD address = 0xDEADBEEF;
        int n = m_dlg.m_address.GetAddress(address);
        if (filled)
            *filled = n;
        return address;
    }

    CAddressDlg m_dlg;
};

} // namespace

TEST_F(IPAddressCtrlTest, TheTemplateControlIsTheMember)
{
    EXPECT_EQ(m_dlg.GetDlgItem(1038), &m_dlg.m_address);
    // The field keeps its place between the edits in the tab order.
    m_dlg.GetDlgItem(1001)->SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Tab from the edit before the control enters the control at its first field.
    EXPECT_EQ(QApplication::focusWidget(), Field(0));
}

TEST_F(IPAddressCtrlTest, SetShowsTheFourFieldsAndReadsBack)
{
    m_dlg.m_address.SetAddress(MAKEIPADDRESS(10, 1, 2, 3));
    EXPECT_EQ(Shown(), QString("10|1|2|3"));
    int filled = 0;
    EXPECT_EQ(Read(&filled), MAKEIPADDRESS(10, 1, 2, 3));
    // The return value counts the non-blank fields: 4 here, and 0 once cleared.
    EXPECT_EQ(filled, 4);
    EXPECT_FALSE(m_dlg.m_address.IsBlank());
    BYTE a, b, c, d;
    EXPECT_EQ(m_dlg.m_address.GetAddress(a, b, c, d), 4);
    EXPECT_EQ((std::vector<int> { a, b, c, d }), (std::vector<int> { 10, 1, 2, 3 }));

    m_dlg.m_address.ClearAddress();
    EXPECT_EQ(Shown(), QString("|||"));
    EXPECT_TRUE(m_dlg.m_address.IsBlank());
    // Blank reads as four zeros.
    EXPECT_EQ(Read(&filled), 0u);
    EXPECT_EQ(filled, 0);
    // Setting and clearing are no change of the user's.
    EXPECT_TRUE(m_dlg.m_changes.empty());
}

// Dotted texts are taken strictly: four numbers of 0 to 255, nothing else; anything else leaves
// the control blank, which reads as four zeros.
TEST_F(IPAddressCtrlTest, DottedTextShowsInTheFieldsOrClearsThem)
{
    struct Case {
        const char16_t* text;
        const char* shown;
        const char16_t* readBack;
    };
    const Case cases[] = {
        { u"10.1.2.3", "10|1|2|3", u"10.1.2.3" },
        { u"255.255.255.255", "255|255|255|255", u"255.255.255.255" },
        { u"0.0.0.0", "0|0|0|0", u"0.0.0.0" },
        { u"010.001.2.3", "10|1|2|3", u"10.1.2.3" },
        { u"300.1.2.3", "|||", u"0.0.0.0" },
        { u"-1.2.3.4", "|||", u"0.0.0.0" },
        { u"1.2.3", "|||", u"0.0.0.0" },
        { u"1.2.3.4.5", "|||", u"0.0.0.0" },
        { u"1..3.4", "|||", u"0.0.0.0" },
        { u" 1.2.3.4", "|||", u"0.0.0.0" },
        { u"1.2.3.4x", "|||", u"0.0.0.0" },
        { u"1.2.3.0004", "|||", u"0.0.0.0" },
        { u"", "|||", u"0.0.0.0" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        // Preset to a valid address, so a rejected text visibly clears the fields rather than
        // leaving the old value.
        m_dlg.m_address.SetAddress(MAKEIPADDRESS(9, 9, 9, 9));
        BOOL parsed = m_dlg.m_address.SetAddressText(c.text);
        EXPECT_EQ(Shown(), QString(c.shown));
        // Returns TRUE exactly when the fields were filled. Leading zeros are dropped, so "010"
        // reads back as 10, but four digits such as "0004" are refused.
        EXPECT_EQ(parsed, QString(c.shown) != "|||");
        EXPECT_EQ(m_dlg.m_address.GetAddressText(), CString(c.readBack));
    }
    // Neither SetAddress nor SetAddressText sends a field notification.
    EXPECT_TRUE(m_dlg.m_changes.empty());
}

TEST_F(IPAddressCtrlTest, TypingMovesOnAfterThreeDigitsOrADot)
{
    struct Case {
        const char* typed;
        const char* shown;
        DWORD address;
        int filled;
    };
    // Three digits move on to the next field, so "192168001002" fills 192, 168, 1, 2. A dot in an
    // empty field does nothing ("10..1"), letters are dropped, and 300 is clamped to 255.
    const Case cases[] = {
        { "192168001002", "192|168|1|2", MAKEIPADDRESS(192, 168, 1, 2), 4 },
        { "10.1.2.3", "10|1|2|3", MAKEIPADDRESS(10, 1, 2, 3), 4 },
        { "10..1", "10|1||", MAKEIPADDRESS(10, 1, 0, 0), 2 },
        { "1a.b2", "1|2||", MAKEIPADDRESS(1, 2, 0, 0), 2 },
        { "300.1.2.3", "255|1|2|3", MAKEIPADDRESS(255, 1, 2, 3), 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        m_dlg.m_address.ClearAddress();
        // Each case starts blank with the caret in field 0, so the cases do not affect one
        // another.
        m_dlg.m_address.SetFieldFocus(0);
        TypeKeys(c.typed);
        // Leaving the control settles the last field.
        m_dlg.GetDlgItem(1001)->SetFocus();
        EXPECT_EQ(Shown(), QString(c.shown));
        int filled = 0;
        EXPECT_EQ(Read(&filled), c.address);
        EXPECT_EQ(filled, c.filled);
    }
}

TEST_F(IPAddressCtrlTest, BackspaceInAnEmptyFieldGoesBack)
{
    m_dlg.m_address.SetFieldFocus(0);
    // The dot moves the focus on to field 1, which is still empty.
    TypeKeys("12.");
    EXPECT_EQ(QApplication::focusWidget(), Field(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(QApplication::focusWidget(), Field(0));
    // Back in field 0 the caret is at the end, so this Backspace deletes the '2' of "12".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(Field(0)->text(), QString("1"));
}

TEST_F(IPAddressCtrlTest, AChangedFieldNotifiesTheParentAtOnce)
{
    m_dlg.m_address.SetAddress(MAKEIPADDRESS(10, 1, 2, 3));
    // Field 1 holds "1". The first Right moves the caret past it, and the second moves on to field
    // 2.
    m_dlg.m_address.SetFieldFocus(1);
    // Moving through an unchanged field tells nothing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), Field(2));
    EXPECT_TRUE(m_dlg.m_changes.empty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    // The caret is at the end of "2", so typing 7 makes 27, which is told at once.
    QTest::keyClicks(QApplication::focusWidget(), "7");
    // Told while the caret is still in the field, as an edit tells its changes.
    ASSERT_EQ(m_dlg.m_changes.size(), 1u);
    EXPECT_EQ(m_dlg.m_changes[0], std::make_pair(2, 27));
    m_dlg.GetDlgItem(1001)->SetFocus();
    // Leaving the field does not repeat the change.
    EXPECT_EQ(m_dlg.m_changes.size(), 1u);
    // A field emptied reports -1.
    m_dlg.m_address.SetFieldFocus(3);
    // Delete removes the single digit "3", which empties the field and reports -1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    ASSERT_EQ(m_dlg.m_changes.size(), 2u);
    EXPECT_EQ(m_dlg.m_changes[1], std::make_pair(3, -1));
    // A value above the range becomes its bound when the field is left, and that is told too.
    m_dlg.m_changes.clear();
    m_dlg.m_address.SetFieldFocus(0);
    QTest::keyClicks(QApplication::focusWidget(), "300");
    // The first change is 3, not a value built on 10, so the typed digit replaced the field's
    // "10". The third digit moves the focus on, and the clamping to 255 is told as a fourth
    // change.
    EXPECT_EQ(m_dlg.m_changes, (std::vector<std::pair<int, int>> { { 0, 3 }, { 0, 30 }, { 0, 300 }, { 0, 255 } }));
}

TEST_F(IPAddressCtrlTest, TabEntersAtTheFirstFieldAndLeavesFromAnyField)
{
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        m_dlg.m_address.SetFieldFocus(static_cast<WORD>(i));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // From any of the four fields, Tab leaves to edit 1002 and Shift+Tab leaves to edit 1001.
        EXPECT_EQ(m_dlg.GetFocus(), m_dlg.GetDlgItem(1002));
        m_dlg.m_address.SetFieldFocus(static_cast<WORD>(i));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(m_dlg.GetFocus(), m_dlg.GetDlgItem(1001));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Field(0));
    m_dlg.GetDlgItem(1002)->SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    // Shift+Tab from the edit after the control also enters at the first field, not the last.
    EXPECT_EQ(QApplication::focusWidget(), Field(0));
    // The control's own focus goes to its first field.
    m_dlg.GetDlgItem(1001)->SetFocus();
    m_dlg.m_address.SetFocus();
    EXPECT_EQ(QApplication::focusWidget(), Field(0));
}

TEST_F(IPAddressCtrlTest, AccessibleAsFourFieldsWithTheAddressAsValue)
{
    m_dlg.m_address.SetAddress(MAKEIPADDRESS(10, 1, 2, 3));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(m_dlg.m_address.GetSafeWidget());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Grouping);
    // The control reports the whole address as dotted text. Each of its four children is an
    // editable field named "Field 1" to "Field 4" in order.
    EXPECT_EQ(iface->text(QAccessible::Value), QString("10.1.2.3"));
    ASSERT_EQ(iface->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        QAccessibleInterface* field = iface->child(i);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->role(), QAccessible::EditableText);
        EXPECT_EQ(field->text(QAccessible::Name), QString("Field %1").arg(i + 1));
        EXPECT_EQ(iface->indexOfChild(field), i);
    }
    EXPECT_EQ(iface->child(1)->text(QAccessible::Value), QString("1"));
}

TEST_F(IPAddressCtrlTest, MultiLineEditKeepsItsLines)
{
    CWnd* edit = m_dlg.GetDlgItem(1002);
    edit->SetWindowText(u"one\r\ntwo");
    EXPECT_EQ(edit->GetWindowText(), CString(u"one\r\ntwo"));
    edit->SetFocus();
    // Ctrl+End puts the caret after "two". Return then starts a new line, which the window text
    // stores as \r\n like the lines set above.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), "three");
    EXPECT_EQ(edit->GetWindowText(), CString(u"one\r\ntwo\r\nthree"));
}
