// A message sink for tests: records every message box and answers with scripted buttons (then the
// default button). Installs itself for its lifetime.
#pragma once

#include "platform/base/MessageBox.h"

#include <deque>
#include <vector>

namespace testsupport {

class RecordingMessageSink : public IMessageSink {
public:
    struct Message {
        CString text;
        UINT flags;
    };

    RecordingMessageSink() : m_previous(SetMessageSink(this)) {}
    ~RecordingMessageSink() override { SetMessageSink(m_previous); }

    int ShowMessage(const CString& text, UINT flags) override
    {
        m_messages.push_back({text, flags});
        if (!m_answers.empty()) {
            int a = m_answers.front();
            m_answers.pop_front();
            return a;
        }
        return DefaultMessageAnswer(flags);
    }

    void Answer(int button) { m_answers.push_back(button); }
    const std::vector<Message>& Messages() const { return m_messages; }
    void Clear() { m_messages.clear(); }

private:
    IMessageSink* m_previous;
    std::vector<Message> m_messages;
    std::deque<int> m_answers;
};

} // namespace testsupport
