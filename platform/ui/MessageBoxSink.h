// CMessageBoxSink: shows the program's message boxes as real modal boxes of the toolkit, with
// the buttons, icon and default button of the flags. Installs itself for its lifetime. A test
// can answer boxes in advance (the answer is clicked on the real box), or let boxes take their
// default button; the sink then never waits for a user.
#pragma once

#include "platform/base/MessageBox.h"

#include <deque>
#include <vector>

class CMessageBoxSink : public IMessageSink {
public:
    // What a box showed, read back from the box itself.
    struct Shown {
        CString text;
        CString caption;
        UINT flags = 0;
        UINT icon = 0; // MB_ICONQUESTION ... or 0
        std::vector<int> buttons; // IDOK, IDYES ... left to right
        int defaultButton = 0; // the id of the default button
        int answer = 0;
    };

    CMessageBoxSink();
    ~CMessageBoxSink() override;

    int ShowMessage(const CString& text, UINT flags) override;

    // The next box is answered with button (when the box has no such button, its default one).
    void Answer(int button);
    // Boxes without an answer in advance take their default button at once.
    void SetUnattended(bool unattended) { m_bUnattended = unattended; }
    const std::vector<Shown>& GetShown() const { return m_shown; }

private:
    IMessageSink* m_previous;
    std::deque<int> m_answers;
    bool m_bUnattended = false;
    std::vector<Shown> m_shown;
};
