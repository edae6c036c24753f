// The line stream over real loopback connections as the server sends it: bursts cut at every
// byte between receives, empty, very long and non-ASCII lines, invalid bytes, a CR LF; the
// command table changed after lines were dispatched; the 8-bit code page following the locale.
#include "CommandPair.h"
#include "Latin1Locale.h"
#include "ScriptedTransport.h"
#include "Utf16Bytes.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <vector>

namespace {

// "word[parameter]..." for every handler call, and the reports, as the socket recorded them.
struct Record {
    std::vector<std::u16string> calls;
    std::vector<std::u16string> reports;
    bool operator==(const Record& other) const { return calls == other.calls && reports == other.reports; }
};

Record Take(TestCommandSocket& socket)
{
    Record record;
    for (const auto& call : socket.calls) {
        std::u16string text = call.word.Str();
        for (const CString& parameter : call.parameters)
            text += u"[" + parameter.Str() + u"]";
        record.calls.push_back(text);
    }
    for (const CString& report : socket.reports)
        record.reports.push_back(report.Str());
    socket.calls.clear();
    socket.reports.clear();
    socket.traces.clear();
    return record;
}

std::string Printable(const std::vector<std::u16string>& texts)
{
    std::string out;
    for (const std::u16string& text : texts) {
        out += "\n  ";
        for (char16_t ch : text) {
            if (ch >= 0x20 && ch < 0x7F) {
                out += static_cast<char>(ch);
            } else {
                char code[12];
                std::snprintf(code, sizeof code, "<%04X>", static_cast<unsigned>(ch));
                out += code;
            }
        }
    }
    return out;
}

// The lines of a burst from the server, with what each gives. The 8-bit text is read as UTF-8
// (the tests run in the C locale, whose plain ASCII is taken as UTF-8).
const std::string kBurst8 = std::string("ECHO one\r"
                                        "\r" // an empty line: an empty word
                                        "N\r"
                                        "N\r"
                                        "ECHO \xC3\xA9 \xE2\x82\xAC\r" // é €
                                        "ECHO a\xFF"
                                        "b \xC3\r" // invalid and cut-off sequences
                                        "TEXT  two  spaces\r"
                                        "ECHO x\r\nECHO y\r" // the LF belongs to the next line
                                        "ECHO \x0C\x07 \x08\r" // escapes
                                        "ECHO last\r");
const Record kBurst8Gives = {
    { u"array[one]", u"array[\u00E9][\u20AC]", u"array[a\uFFFDb][\uFFFD]", u"text[ two  spaces]", u"array[x]",
        u"array[ \r][]", u"array[last]" },
    { u"unknown:|", u"unknown:N|", u"unknown:N|", u"unknown:\nECHO|y" },
};
const std::u16string kBurst16Text = u"ECHO one\r"
                                    u"\r"
                                    u"N\r"
                                    u"ECHO \u00E9 \u20AC \U0001F600\r"
                                    u"TEXT  two  spaces\r"
                                    u"ECHO x\r\nECHO y\r"
                                    u"ECHO \x000C\x0007 \x0008\r"
                                    u"ECHO last\r";
const Record kBurst16Gives = {
    { u"array[one]", u"array[\u00E9][\u20AC][\U0001F600]", u"text[ two  spaces]", u"array[x]", u"array[ \r][]",
        u"array[last]" },
    { u"unknown:|", u"unknown:N|", u"unknown:\nECHO|y" },
};

} // namespace

TEST(LineBurst, CutAtEveryByteBetweenReceivesGivesTheSameLines)
{
    struct Case {
        const char* name;
        bool unicode;
        std::string bytes;
        const Record& gives;
    } cases[] = {
        { "8-bit", false, kBurst8, kBurst8Gives },
        { "UTF-16", true, Utf16Bytes(kBurst16Text), kBurst16Gives },
    };
    for (const Case& c : cases) {
        CommandPair pair;
        ASSERT_TRUE(pair.Open(c.unicode)) << c.name;
        // All at once.
        ASSERT_TRUE(pair.SendAndWait(c.bytes)) << c.name;
        Record whole = Take(*pair.server);
        EXPECT_EQ(whole, c.gives) << c.name << Printable(whole.calls) << Printable(whole.reports);
        // In two receives, cut after every byte.
        for (size_t cut = 1; cut < c.bytes.size(); ++cut) {
            ASSERT_TRUE(pair.SendAndWait(c.bytes.substr(0, cut))) << c.name << " cut " << cut;
            ASSERT_TRUE(pair.SendAndWait(c.bytes.substr(cut))) << c.name << " cut " << cut;
            Record split = Take(*pair.server);
            EXPECT_EQ(split, c.gives) << c.name << " cut " << cut << Printable(split.calls) << Printable(split.reports);
            EXPECT_EQ(pair.server->GetLineFill(), 0u) << c.name << " cut " << cut;
        }
        // One byte a receive.
        for (char byte : c.bytes)
            ASSERT_TRUE(pair.SendAndWait(std::string(1, byte))) << c.name;
        Record bytes = Take(*pair.server);
        EXPECT_EQ(bytes, c.gives) << c.name << " byte by byte" << Printable(bytes.calls) << Printable(bytes.reports);
    }
}

TEST(LineBurst, VeryLongLinesArriveWholeInEveryCut)
{
    const std::string ascii = "ECHO " + std::string(300000, 'L') + "\r";
    std::string accented = "ECHO ";
    for (int n = 0; n < 100000; ++n)
        accented += "\xC3\xA9";
    accented += "\r";
    struct Case {
        const char* name;
        std::string line;
        std::u16string parameter;
    } cases[] = {
        { "ASCII", ascii, std::u16string(300000, u'L') },
        { "non-ASCII", accented, std::u16string(100000, u'\u00E9') },
    };
    for (const Case& c : cases) {
        CommandPair pair;
        ASSERT_TRUE(pair.Open()) << c.name;
        const std::string bytes = c.line + "ECHO after\r";
        // Within the word, within the text, just before and just after the CR.
        for (size_t cut : { size_t(2), size_t(4099), c.line.size() - 1, c.line.size() }) {
            ASSERT_TRUE(pair.SendAndWait(bytes.substr(0, cut))) << c.name;
            ASSERT_TRUE(pair.SendAndWait(bytes.substr(cut))) << c.name;
            ASSERT_EQ(pair.server->calls.size(), 2u) << c.name << " cut " << cut;
            ASSERT_EQ(pair.server->calls[0].parameters.size(), 1u) << c.name << " cut " << cut;
            EXPECT_TRUE(pair.server->calls[0].parameters[0].Str() == c.parameter) << c.name << " cut " << cut;
            EXPECT_EQ(pair.server->calls[1].parameters[0], CString(u"after")) << c.name << " cut " << cut;
            pair.server->calls.clear();
            EXPECT_TRUE(pair.server->reports.empty()) << c.name;
        }
        // The buffer is back to its first size once the burst is over.
        EXPECT_EQ(pair.server->GetLineCapacity(), 32768u) << c.name;
    }
}

// The table is read through an index: entries added or replaced after lines were dispatched
// are found, and a replaced entry is not used any more.
TEST(LineBurst, CommandsAddedOrReplacedLaterAreFound)
{
    ScriptedTransport transport;
    TestCommandSocket socket;
    socket.SetTransport(&transport);
    socket.FixEncoding(false);
    auto receive = [&](const std::string& bytes) {
        transport.Deliver(bytes);
        while (!transport.Drained())
            socket.OnReceive(0);
    };
    receive("ECHO 1\rLATE 2\r");
    // The same number of entries, one of them new.
    socket.SetLateCommand(u"ECHO", true);
    receive("ECHO 3\r");
    socket.SetLateCommand(u"LATE", false);
    receive("LATE 4\rECHO 5\r");
    Record record = Take(socket);
    EXPECT_EQ(record.calls, std::vector<std::u16string>({ u"array[1]", u"text[3]", u"array[4]", u"text[5]" }))
        << Printable(record.calls);
    EXPECT_EQ(record.reports, std::vector<std::u16string>({ u"unknown:LATE|2" }));
}

// 8-bit lines are read in the code page of the thread's locale, also after it changed between
// two receives, for the global locale and for a locale of the thread's own.
TEST(LineBurst, EightBitLinesFollowTheLocale)
{
    const std::string dir = nettest::Latin1LocaleDir();
    if (dir.empty())
        GTEST_SKIP() << "no ISO-8859-1 locale can be made here";
    const std::string saved = std::setlocale(LC_CTYPE, nullptr);
    CommandPair pair;
    ASSERT_TRUE(pair.Open());
    // A line of plain ASCII reads the same in both.
    const std::string lines = "ECHO \xC3\xA9 plain\rECHO plain\r";
    const std::vector<std::u16string> asUtf8 = { u"array[\u00E9][plain]", u"array[plain]" };
    const std::vector<std::u16string> asLatin1 = { u"array[\u00C3\u00A9][plain]", u"array[plain]" };
    auto receive = [&] {
        EXPECT_TRUE(pair.SendAndWait(lines));
        return Take(*pair.server).calls;
    };

    // Only the character type category changes: the C library keeps the names of others that
    // were read from LOCPATH beyond the end of the test.
    ASSERT_TRUE(std::setlocale(LC_CTYPE, "C"));
    EXPECT_EQ(receive(), asUtf8) << "C";
    setenv("LOCPATH", dir.c_str(), 1);
    ASSERT_TRUE(std::setlocale(LC_CTYPE, "en_US.ISO-8859-1"));
    unsetenv("LOCPATH");
    EXPECT_EQ(receive(), asLatin1) << "global ISO-8859-1";

    // A locale of the thread's own, made and freed twice: the second may take the place of the
    // first.
    for (int round = 0; round < 2; ++round) {
        locale_t own = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        ASSERT_NE(own, static_cast<locale_t>(nullptr));
        uselocale(own);
        EXPECT_EQ(receive(), asUtf8) << "thread's own UTF-8, round " << round;
        uselocale(LC_GLOBAL_LOCALE);
        freelocale(own);
        EXPECT_EQ(receive(), asLatin1) << "global ISO-8859-1 again, round " << round;
    }

    ASSERT_TRUE(std::setlocale(LC_CTYPE, "C"));
    EXPECT_EQ(receive(), asUtf8) << "C again";

    // A handler that changes the locale: the lines after it in the same receive are read in the
    // new code page.
    pair.server->duringDispatch = [&] {
        setenv("LOCPATH", dir.c_str(), 1);
        std::setlocale(LC_CTYPE, "en_US.ISO-8859-1");
        unsetenv("LOCPATH");
    };
    EXPECT_TRUE(pair.SendAndWait("ECHO first\r" + lines));
    const std::vector<std::u16string> changed = { u"array[first]", asLatin1[0], asLatin1[1] };
    EXPECT_EQ(Take(*pair.server).calls, changed) << "changed by a handler";
    std::setlocale(LC_CTYPE, saved.c_str());
}
