/*
 * Keeps one process-wide message sink, which it does not own, in a plain global and sends
 * AfxMessageBox through it. Without a sink, the text goes to standard error and the default
 * button's answer is returned.
 */
#include "platform/base/MessageBox.h"

#include <cstdio>

namespace {

IMessageSink* g_sink = nullptr;

} // namespace

IMessageSink* SetMessageSink(IMessageSink* sink)
{
    IMessageSink* old = g_sink;
    g_sink = sink;
    return old;
}

IMessageSink* GetMessageSink()
{
    return g_sink;
}

int DefaultMessageAnswer(UINT flags)
{
    static const int buttons[][3] = {
        {IDOK, IDOK, IDOK},             // MB_OK
        {IDOK, IDCANCEL, IDCANCEL},     // MB_OKCANCEL
        {IDABORT, IDRETRY, IDIGNORE},   // MB_ABORTRETRYIGNORE
        {IDYES, IDNO, IDCANCEL},        // MB_YESNOCANCEL
        {IDYES, IDNO, IDNO},            // MB_YESNO
        {IDRETRY, IDCANCEL, IDCANCEL},  // MB_RETRYCANCEL
    };
    UINT type = flags & MB_TYPEMASK;
    // A type above 5 or a default button above the third falls back to the first row or the first
    // button. For example, MB_YESNO | MB_DEFBUTTON2 gives row 4, button 1, which is IDNO.
    if (type > 5)
        type = 0;
    UINT def = (flags & MB_DEFMASK) >> 8;
    if (def > 2)
        def = 0;
    return buttons[type][def];
}

int AfxMessageBox(const CString& text, UINT flags)
{
    if (g_sink)
        return g_sink->ShowMessage(text, flags);
    std::fprintf(stderr, "%s\n", text.ToUtf8().c_str());
    return DefaultMessageAnswer(flags);
}
