/*
 * Shows each message box of the program as a real application-modal box of the toolkit and records
 * what it showed. The helpers in the anonymous namespace turn the flags into the toolkit's
 * buttons, icon, default and escape button through one lookup table, and turn the clicked button
 * back into the program's id. The constructor installs the sink in place of the previous one and
 * the destructor puts that one back, so nested sinks must end in reverse order. A scripted or
 * unattended answer is clicked on the live box from the event loop, and every box is recorded in
 * the shown list however it was answered.
 */
#include "platform/ui/MessageBoxSink.h"

#include "platform/ui/WinApp.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/WndImpl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace {

struct ButtonId {
    int id;
    QMessageBox::StandardButton button;
};

// Both lookups read this one table; an id or button that is not in it maps to NoButton or 0.
const ButtonId kButtons[] = {
    { IDOK, QMessageBox::Ok },
    { IDCANCEL, QMessageBox::Cancel },
    { IDABORT, QMessageBox::Abort },
    { IDRETRY, QMessageBox::Retry },
    { IDIGNORE, QMessageBox::Ignore },
    { IDYES, QMessageBox::Yes },
    { IDNO, QMessageBox::No },
};

// A linear search; an unknown id gives NoButton, which adds no button when or-ed into a set.
QMessageBox::StandardButton ToStandard(int id)
{
    for (const auto& b : kButtons)
        if (b.id == id)
            return b.button;
    return QMessageBox::NoButton;
}

int ToId(QMessageBox::StandardButton button)
{
    for (const auto& b : kButtons)
        if (b.button == button)
            return b.id;
    // 0 is the "no answer" value that ShowMessage replaces with Cancel or the default button.
    return 0;
}

// The buttons of each MB_ type, left to right.
std::vector<int> ButtonsOf(UINT flags)
{
    // Any type not listed, MB_OK included, gives a lone OK button.
    switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return { IDOK, IDCANCEL };
    case 2:
        return { IDABORT, IDRETRY, IDIGNORE };
    case MB_YESNOCANCEL:
        return { IDYES, IDNO, IDCANCEL };
    case MB_YESNO:
        return { IDYES, IDNO };
    case MB_RETRYCANCEL:
        return { IDRETRY, IDCANCEL };
    default:
        return { IDOK };
    }
}

QMessageBox::Icon IconOf(UINT flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Reads back the icon the box really took, so Shown.icon is 0 for any icon the box did not accept.
UINT FlagOf(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Critical:
        return MB_ICONERROR;
    case QMessageBox::Question:
        return MB_ICONQUESTION;
    case QMessageBox::Warning:
        return MB_ICONWARNING;
    case QMessageBox::Information:
        return MB_ICONINFORMATION;
    default:
        return 0;
    }
}

} // namespace

CMessageBoxSink::CMessageBoxSink()
    : m_previous(SetMessageSink(this))
{
}

CMessageBoxSink::~CMessageBoxSink()
{
    SetMessageSink(m_previous);
}

void CMessageBoxSink::Answer(int button)
{
    m_answers.push_back(button);
}

int CMessageBoxSink::ShowMessage(const CString& text, UINT flags)
{
    QWidget* parent = QApplication::activeModalWidget();
    // With no modal box or dialog open, the main window parents the box; with neither, the box has
    // no parent.
    if (!parent && AfxGetMainWnd())
        parent = AfxGetMainWnd()->GetSafeWidget();
    // The caption is empty when there is no application object.
    CString caption = AfxGetApp() ? AfxGetApp()->m_strAppName : CString();

    QMessageBox box(parent);
    // Application modal: the whole program waits for the answer, not only the parent window.
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(ToQString(caption));
    box.setText(ToQString(text));
    box.setIcon(IconOf(flags));
    std::vector<int> ids = ButtonsOf(flags);
    QMessageBox::StandardButtons set;
    for (int id : ids)
        set |= ToStandard(id);
    box.setStandardButtons(set);
    // The default-button bits index the type's buttons. With the second default flag, def is 1, so
    // a Yes/No/Cancel box defaults to IDNO; an index past the end, such as the third default on a
    // Yes/No box, falls back to the first button.
    UINT def = (flags & MB_DEFMASK) >> 8;
    int defaultId = def < ids.size() ? ids[def] : ids[0];
    box.setDefaultButton(ToStandard(defaultId));
    // Closing the box by Escape or its close box answers Cancel where there is one, else the
    // default button, never a button the box does not have.
    bool hasCancel = std::find(ids.begin(), ids.end(), IDCANCEL) != ids.end();
    box.setEscapeButton(ToStandard(hasCancel ? IDCANCEL : (ids.size() == 1 ? ids[0] : defaultId)));

    // Everything recorded here is read back from the configured box, so a button the toolkit did
    // not create is not listed.
    Shown shown;
    shown.text = text;
    shown.caption = FromQString(box.windowTitle());
    shown.flags = flags;
    shown.icon = FlagOf(box.icon());
    for (int id : ids)
        if (box.button(ToStandard(id)))
            shown.buttons.push_back(id);
    shown.defaultButton = box.defaultButton() ? ToId(box.standardButton(box.defaultButton())) : 0;

    // A queued answer is used first, even in unattended mode, and an answer the box cannot give
    // becomes the default button. Unattended with an empty queue takes the default button.
    int scripted = 0;
    if (!m_answers.empty()) {
        scripted = m_answers.front();
        m_answers.pop_front();
        if (!box.button(ToStandard(scripted)))
            scripted = defaultId;
    } else if (m_bUnattended)
        scripted = defaultId;
    // The click is queued so that it runs only after exec below has started the box's own loop;
    // the guarded pointer stops it from touching a button that is destroyed before it runs.
    if (scripted) {
        QPointer<QAbstractButton> target = box.button(ToStandard(scripted));
        QMetaObject::invokeMethod(
            &box,
            [target] {
                if (target)
                    target->click();
            },
            Qt::QueuedConnection);
    }
    {
        // A message that comes while a wait cursor shows is answered with the ordinary pointer.
        const bool bWaiting = QApplication::overrideCursor() != nullptr;
        if (bWaiting)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
        // Blocks in a nested event loop until a button is clicked or the box is closed.
        box.exec();
        if (bWaiting)
            QApplication::restoreOverrideCursor();
    }
    QAbstractButton* clicked = box.clickedButton();
    // With no clicked button (the box closed some other way), the answer is Cancel when the box
    // has one and the default button otherwise, the same rule as the escape button set above.
    int answer = clicked ? ToId(box.standardButton(clicked)) : 0;
    if (answer == 0)
        answer = hasCancel ? IDCANCEL : defaultId;
    shown.answer = answer;
    // Recorded only after the answer is known, so GetShown never holds a box that is still open.
    m_shown.push_back(shown);
    return answer;
}
