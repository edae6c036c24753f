/*
 * Maps result codes to fixed English messages, and converts entry names between UTF-16 text and
 * 8-bit UTF-8 strings, refusing UTF-16 that holds an unpaired surrogate.
 */
#include "utils/ZipTypes.h"

#include "platform/base/Utf.h"

#include <cstring>

const char* ZipResultMessage(DWORD code)
{
    switch (code) {
    case ZIPRES_SUCCESS:
        return "Success";
    case ZIPRES_DUPLICATE:
        return "Culdn't duplicate handle";
    case ZIPRES_CREATE:
        return "Couldn't create/open file";
    case ZIPRES_ALLOCATE:
        return "Failed to allocate memory";
    case ZIPRES_WRITE:
        return "Error writing to file";
    case ZIPRES_NOT_FOUND:
        return "File not found in the zipfile";
    case ZIPRES_MORE:
        return "Still more data to unzip";
    case ZIPRES_CORRUPT:
        return "Zipfile is corrupt or not a zipfile";
    case ZIPRES_READ:
        return "Error reading file";
    case ZIPRES_ARGUMENTS:
        return "Caller: faulty arguments";
    case ZIPRES_NOT_MEMORY:
        return "Caller: can only get memory of a memory zipfile";
    case ZIPRES_MEMORY_SIZE:
        return "Caller: not enough space allocated for memory zipfile";
    case ZIPRES_PREVIOUS:
        return "Caller: there was a previous error";
    case ZIPRES_ENDED:
        return "Caller: additions to the zip have already been ended";
    case ZIPRES_SIZE_WRONG:
        return "Zip-bug: the anticipated size turned out wrong";
    case ZIPRES_PARTIAL:
        return "Caller: the file had already been partially unzipped";
    case ZIPRES_MIXED:
        return "Caller: mixing creation and opening of zip";
    case ZIPRES_NOT_READY:
        return "Zip-bug: internal initialisation not completed";
    case ZIPRES_SEEK:
        return "Zip-bug: trying to seek the unseekable";
    case ZIPRES_NO_CHANGE:
        return "Zip-bug: tried to change mind, but not allowed";
    case ZIPRES_FLATE:
        return "Zip-bug: an internal error during flation";
    default:
        return "unknown zip result code";
    }
}

DWORD ZipCopyResultMessage(DWORD code, char* buffer, DWORD size)
{
    const char* message = ZipResultMessage(code);
    // The return value is always the full length, even when the message is cut. With size 5 and
    // "Success" (7 characters), buffer gets "Succ" and a zero, and 7 is returned, so a caller can
    // see the cut and try again with length + 1 bytes.
    const DWORD length = static_cast<DWORD>(std::strlen(message));
    if (buffer && size > 0) {
        const DWORD n = length < size - 1 ? length : size - 1;
        std::memcpy(buffer, message, n);
        buffer[n] = '\0';
    }
    return length;
}

bool ZipNameFromWide(const char16_t* text, std::string& name)
{
    // name is emptied first, so it is empty whenever false is returned.
    name.clear();
    if (!text)
        return false;
    for (const char16_t* p = text; *p; p++) {
        const char16_t c = *p;
        // A high surrogate must be followed by a low one. The terminator counts as a missing
        // partner, since 0 is below 0xDC00. A low surrogate with no high one before it is refused.
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (p[1] < 0xDC00 || p[1] > 0xDFFF)
                return false;
            // Skips the low half of a valid pair.
            p++;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    // Conversion runs only after the whole text has proved well formed.
    name = Utf::Utf16ToUtf8(text);
    return true;
}

std::u16string ZipNameToWide(const std::string& name)
{
    return Utf::Utf8ToUtf16(name);
}
