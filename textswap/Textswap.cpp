#include "textswap/Textswap.h"

#include "platform/sys/CodePage.h"
#include "platform/sys/InterruptCleanup.h"

#include <new>

namespace {

// Removes what was written so far: always our own temporary file; a named output only when it
// is a regular file (never a device or pipe that the user named).
void DiscardOutput(CStdioFileEx& output, bool temporary, CInterruptCleanup& cleanup)
{
    const CPathName name = output.GetFilePath();
    output.Abort();
    if (temporary) {
        CInterruptCleanup::CHold hold(cleanup);
        AfxRemoveFile(name);
        cleanup.SetFile(CPathName());
    } else if (AfxIsRegularFile(name)) {
        AfxRemoveFile(AfxResolvePath(name));
    }
}

} // namespace

int RunTextswap(const std::vector<std::string>& args, CStdioFileEx& input, CStdioFileEx& output)
{
    if (args.size() < 3)
        return TEXTSWAP_TOO_FEW_ARGUMENTS;
    // The texts arrive in the locale's character set.
    const CString find = CodePageToText(CP_ACP, args[0]);
    const CString replacement = CodePageToText(CP_ACP, args[1]);
    // File names are bytes to the system: they are never decoded, so any name can be opened.
    const CPathName inputName = CPathName::FromBytes(args[2]);
    const bool fourth = args.size() >= 4;
    const CPathName outputName = fourth ? CPathName::FromBytes(args[3]) : CPathName();
    // A fourth argument naming the input itself (or a link to it) must not empty it before it is
    // read: that is a replacement of the input.
    const bool replaceInput = !fourth || AfxIsSameFile(inputName, outputName);

    // A stopped run leaves no temporary file behind.
    CInterruptCleanup cleanup;

    // Only a regular file is replaced: a pipe or device would become a file. Runs on the same
    // file wait for each other, from the first read to the rename, so that no change is lost;
    // a pipe or device is read as a stream when the result goes elsewhere.
    UINT inputFlags = CFile::modeRead | CFile::osSequentialScan;
    if (replaceInput)
        inputFlags |= CFile::osReplaceLock;
    if (!input.Open(inputName, inputFlags))
        return TEXTSWAP_CANNOT_READ;

    const UINT outputFlags = CFile::modeCreate | CFile::modeWrite | CStdioFileEx::modeUtf16;
    CPathName target;
    BOOL created;
    if (replaceInput) {
        // The result is written beside the real file (links followed) under a fresh name, so
        // that it can take the file's place in one rename.
        target = AfxResolvePath(inputName);
        {
            CInterruptCleanup::CHold hold(cleanup);
            created = output.CreateUnique(target + u".", u".tmp", outputFlags);
            if (created)
                cleanup.SetFile(output.GetFilePath());
        }
        if (created && !output.CopyAttributesFrom(input)) {
            DiscardOutput(output, true, cleanup);
            created = FALSE;
        }
    } else {
        // A named output that is a pipe or device is written into as a stream.
        created = output.Open(outputName, outputFlags);
    }
    if (!created) {
        input.Abort();
        return TEXTSWAP_CANNOT_WRITE;
    }

    CString line;
    try {
        for (;;) {
            BOOL more;
            try {
                more = input.ReadString(line);
            } catch (const CFileException&) {
                input.Abort();
                DiscardOutput(output, replaceInput, cleanup);
                return TEXTSWAP_CANNOT_READ;
            }
            if (!more)
                break;
            line.Replace(find, replacement);
            line += u"\r\n";
            try {
                // The line holds no NUL (a read cuts it there): its length is all there is.
                output.WriteString(line.GetString(), static_cast<size_t>(line.GetLength()));
            } catch (const CFileException&) {
                input.Abort();
                DiscardOutput(output, replaceInput, cleanup);
                return TEXTSWAP_CANNOT_WRITE;
            }
        }
    } catch (const std::bad_alloc&) {
        // A line too long for memory: the input cannot be read as text.
        input.Abort();
        DiscardOutput(output, replaceInput, cleanup);
        return TEXTSWAP_CANNOT_READ;
    }

    try {
        if (replaceInput)
            output.Sync(); // on the disk before it replaces the input
        output.Close();
    } catch (const CFileException&) {
        input.Abort();
        DiscardOutput(output, replaceInput, cleanup);
        return TEXTSWAP_CANNOT_WRITE;
    }

    int result = TEXTSWAP_DONE;
    if (replaceInput) {
        CInterruptCleanup::CHold hold(cleanup);
        if (!AfxRenameOver(output.GetFilePath(), target)) {
            AfxRemoveFile(output.GetFilePath());
            result = TEXTSWAP_CANNOT_WRITE;
        }
        cleanup.SetFile(CPathName());
    }
    // The input is closed only now: its lock keeps the next run waiting until the result is in
    // its place.
    try {
        input.Close();
    } catch (const CFileException&) {
        // Everything was read; a failing close of a file that was only read loses nothing.
    }
    return result;
}
