// The command socket's line stream over a scripted transport: cutting, encodings, escapes,
// count rules, restricted and unknown commands, failing handlers and the send queue.
#include "ScriptedTransport.h"
#include "TestCommandSocket.h"
#include "WireDecoder.h"
#include "Utf16Bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

struct Fixture {
    ScriptedTransport transport;
    std::unique_ptr<TestCommandSocket> socket = std::make_unique<TestCommandSocket>();
    Fixture() { socket->SetTransport(&transport); }
    // One network event for every scripted receive.
    void Pump()
    {
        while (!transport.Drained())
            socket->OnReceive(0);
    }
    std::vector<std::string> CallTexts() const
    {
        std::vector<std::string> out;
        for (const auto& c : socket->calls) {
            std::string text = c.word.ToUtf8();
            for (const CString& p : c.parameters)
                text += "[" + p.ToUtf8() + "]";
            out.push_back(text);
        }
        return out;
    }
};

} // namespace

// Each case gets a fresh Fixture, so encoding detection and leftover buffer bytes never carry over
// from one case to the next. Every chunk is scripted as its own receive, so cuts fall exactly
// between the strings listed.
TEST(LineStream, CutsLinesAcrossAndWithinReads)
{
    struct Case {
        const char* name;
        bool unicode;
        std::vector<std::string> chunks;
        std::vector<std::string> expected;
    };
    // In UTF-16 "ECHO a b" the bytes run E 0 C 0 H 0, so substr(0, 5) ends after the low byte of H
    // and its zero byte opens the second receive.
    const std::string twoLines16 = Utf16Bytes(u"ECHO a b\rECHO c\r");
    std::vector<Case> cases = {
        { "8-bit, one line in two reads", false, { "ECHO he", "llo\r" }, { "array[hello]" } },
        { "8-bit, three lines in one read", false, { "ECHO 1\rECHO 2\rECHO 3\r" },
            { "array[1]", "array[2]", "array[3]" } },
        { "8-bit, line and a half, then the rest", false, { "ECHO x\rECH", "O y\r" }, { "array[x]", "array[y]" } },
        { "UTF-16, split inside a character", true, { twoLines16.substr(0, 5), twoLines16.substr(5) },
            { "array[a][b]", "array[c]" } },
        { "UTF-16, CR split from its zero byte", true, { Utf16Bytes(u"ECHO z") + "\r", std::string(1, '\0') },
            { "array[z]" } },
        { "bare word, no parameters", false, { "TTSYNC\rECHO\r" }, { "array" } },
    };
    for (const Case& c : cases) {
        Fixture f;
        for (const std::string& chunk : c.chunks)
            f.transport.Deliver(chunk);
        f.Pump();
        std::vector<std::string> got = f.CallTexts();
        // This guard applies only to the bare-word case, where the TTSYNC line must add no call
        // and the ECHO line exactly one.
        if (!c.expected.empty() && c.expected.front() == "array") {
            // "TTSYNC" with no parameter is a request, answered on the wire; ECHO has none.
            ASSERT_EQ(got.size(), 1u) << c.name;
        }
        EXPECT_EQ(got, c.expected) << c.name;
        // The encoding is taken from the first bytes of the stream, so the UTF-16 cases must
        // report true and the 8-bit ones false.
        EXPECT_EQ(f.socket->IsUnicode(), c.unicode) << c.name;
        // Every case ends on a CR, so once all lines are handled no partial line may remain in the
        // line buffer.
        EXPECT_EQ(f.socket->GetLineFill(), 0u) << c.name;
    }
}

TEST(LineStream, EncodingIsDecidedOnlyOnceTwoBytesHaveArrived)
{
    Fixture f;
    // "E" alone says nothing yet: the next byte is the zero of UTF-16.
    std::string line = Utf16Bytes(u"ECHO q\r");
    // Only one byte is handed over and only one receive event is run, so the socket has nothing to
    // decide the encoding from and must hold the byte without making a call.
    f.transport.Deliver(line.substr(0, 1));
    f.socket->OnReceive(0);
    EXPECT_TRUE(f.socket->calls.empty());
    f.transport.Deliver(line.substr(1));
    f.Pump();
    EXPECT_TRUE(f.socket->IsUnicode());
    EXPECT_EQ(f.CallTexts(), std::vector<std::string>({ "array[q]" }));

    // Here the second byte is C, not zero, so the same first byte now leads to 8-bit decoding.
    Fixture g;
    g.transport.Deliver("E");
    g.socket->OnReceive(0);
    g.transport.Deliver("CHO r\r");
    g.Pump();
    EXPECT_FALSE(g.socket->IsUnicode());
    EXPECT_EQ(g.CallTexts(), std::vector<std::string>({ "array[r]" }));
}

TEST(LineStream, Utf16CrMustStandAtAnEvenOffset)
{
    Fixture f;
    // U+0D41 then U+4200: the bytes 41 0D 00 42 hold 0D 00 at an odd offset, which is no CR.
    f.transport.Deliver(Utf16Bytes(u"ECHO \x0D41\x4200") + Utf16Bytes(u"\r"));
    f.Pump();
    ASSERT_EQ(f.socket->calls.size(), 1u);
    // Both characters come back in the parameter, which shows that the 0D 00 pair at an odd offset
    // did not end the line early.
    EXPECT_EQ(f.socket->calls[0].parameters[0], CString(u"\x0D41\x4200"));
}

TEST(LineStream, EscapesBothWays)
{
    // An empty parameter is sent as U+0008 alone; a space becomes U+000C and a CR becomes U+0007,
    // while plain text passes unchanged.
    EXPECT_EQ(CAsyncSocketEx::EscapeParameter(u""), CString(u"\x0008"));
    EXPECT_EQ(CAsyncSocketEx::EscapeParameter(u"a b\rc"),
        CString(u"a\x000C"
                u"b\x0007"
                u"c"));
    EXPECT_EQ(CAsyncSocketEx::EscapeParameter(u"plain"), CString(u"plain"));

    Fixture f;
    // Forcing UTF-16 skips detection from the first bytes, so the escape characters are read as
    // whole characters.
    f.socket->FixEncoding(true);
    // The incoming parameters are U+0008, a U+000C b, c U+0007 d and x U+0008 y; decoding must
    // turn them back into an empty string, a space and a CR, in that order.
    f.transport.Deliver(Utf16Bytes(u"ECHO \x0008 a\x000C"
                              u"b c\x0007"
                              u"d x\x0008y\r"));
    f.Pump();
    ASSERT_EQ(f.socket->calls.size(), 1u);
    const auto& p = f.socket->calls[0].parameters;
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0], CString(u""));
    EXPECT_EQ(p[1], CString(u"a b"));
    EXPECT_EQ(p[2], CString(u"c\rd"));
    // Only a parameter that is U+0008 alone stands for an empty one.
    EXPECT_EQ(p[3], CString(u"x\x0008y"));
}

// The word is the text before the first space and the rest is the parameter text. A line that
// starts with a space is kept whole as the word, and a single trailing space leaves the parameters
// empty.
TEST(LineStream, SplitCommandLine)
{
    struct Case {
        const char16_t* line;
        const char16_t* word;
        const char16_t* parameters;
    } cases[] = {
        { u"TTSYNC", u"TTSYNC", u"" },
        { u"CNPROP", u"CNPROP", u"" },
        { u"GSTART 0", u"GSTART", u"0" },
        { u"STATIS a b c", u"STATIS", u"a b c" },
        { u" GSTART 0", u" GSTART 0", u"" },
        { u"WORD ", u"WORD", u"" },
    };
    for (const Case& c : cases) {
        CString word, parameters;
        CAsyncSocketEx::SplitCommandLine(c.line, word, parameters);
        EXPECT_EQ(word, CString(c.word)) << CString(c.line);
        EXPECT_EQ(parameters, CString(c.parameters)) << CString(c.line);
    }
}

// Each refused line is followed by "ECHO after" to show that a refusal drops only its own line.
// The report for a count failure holds the word, a number, and the number of parameters received,
// e.g. MIN2 with one parameter gives "count:MIN2|2|1". ONE13 runs with one or three parameters and
// is refused with two, and ONE2 needs two.
TEST(LineStream, CountRules)
{
    struct Case {
        const char* line;
        bool runs;
        const char* report;
    } cases[] = {
        { "ECHO\r", true, nullptr },
        { "ECHO a b c d e\r", true, nullptr },
        { "MIN2 a b\r", true, nullptr },
        { "MIN2 a b c\r", true, nullptr },
        { "MIN2 a\r", false, "count:MIN2|2|1" },
        { "MIN2\r", false, "count:MIN2|2|0" },
        { "ONE13 a\r", true, nullptr },
        { "ONE13 a b c\r", true, nullptr },
        { "ONE13 a b\r", false, "count:ONE13|-1|2" },
        { "ONE2 a b\r", true, nullptr },
        { "ONE2 a\r", false, "count:ONE2|2|1" },
        // A minimum without a count is a broken entry: reported as an exception.
        { "NOCOUNT a\r", false, "exception:NOCOUNT|Invalid argument." },
    };
    for (const Case& c : cases) {
        Fixture f;
        f.socket->FixEncoding(false);
        f.transport.Deliver(std::string(c.line) + "ECHO after\r");
        f.Pump();
        // A refused case expects 0 + 1 = 1 call, the ECHO after it; a case that runs expects 2.
        size_t expectedCalls = (c.runs ? 1u : 0u) + 1u;
        EXPECT_EQ(f.socket->calls.size(), expectedCalls) << c.line;
        if (c.report) {
            ASSERT_EQ(f.socket->reports.size(), 1u) << c.line;
            EXPECT_EQ(f.socket->reports[0].ToUtf8(), c.report);
        } else {
            EXPECT_TRUE(f.socket->reports.empty()) << c.line;
        }
    }
}

TEST(LineStream, ParameterCountReportTexts)
{
    Fixture f;
    f.socket->FixEncoding(false);
    f.transport.Deliver("MIN2 a\rONE13 a b\r");
    f.Pump();
    // The two refused lines should give exactly two traces, in the order the lines arrived.
    ASSERT_EQ(f.socket->traces.size(), 2u);
    EXPECT_EQ(f.socket->traces[0],
        CString(u"ERROR - COMMAND MIN2 RECEIVED WITH INCORRECT NR OF PARAMETERS (Expected minimum 2, Received 1, "
                u"Parameters: a)."));
    // Unlike the MIN2 text, the ONE13 text names no expected count, only the count received and
    // the parameters.
    EXPECT_EQ(f.socket->traces[1],
        CString(u"ERROR - COMMAND ONE13 RECEIVED WITH INCORRECT NR OF PARAMETERS (Received 2, Parameters: a b)."));
}

// The restricted line is refused and reported as "notallowed:WORD|parameters", and the ECHO after
// it still runs. Its bytes must also be gone from the buffer, so the same line is not refused
// again on a later receive.
TEST(LineStream, RestrictedCommandsWaitForAuthorisation)
{
    Fixture f;
    f.socket->FixEncoding(false);
    f.transport.Deliver("REST 1\rECHO 2\r");
    f.Pump();
    EXPECT_EQ(f.CallTexts(), std::vector<std::string>({ "array[2]" }));
    ASSERT_EQ(f.socket->reports.size(), 1u);
    EXPECT_EQ(f.socket->reports[0], CString(u"notallowed:REST|1"));
    EXPECT_EQ(f.socket->traces.back(), CString(u"ERROR - COMMAND REST NOT ALLOWED (Parameters: 1)."));
    EXPECT_EQ(f.socket->GetLineFill(), 0u);

    // Once authorised, the same command runs. The earlier calls are kept, so the expected list
    // grows by one.
    f.socket->SetAuthorised(true);
    f.transport.Deliver("REST 3\r");
    f.Pump();
    EXPECT_EQ(f.CallTexts(), std::vector<std::string>({ "array[2]", "array[3]" }));
}

// The report of an unknown command is cut: the 20-character word to 16 and the 300-character
// parameters to 128. A line that starts with a space is reported whole as the word, with empty
// parameters, as SplitCommandLine splits it. The known ECHO that follows still runs.
TEST(LineStream, UnknownCommandsAreReportedCut)
{
    Fixture f;
    f.socket->FixEncoding(false);
    std::string word(20, 'W');
    std::string parameters(300, 'p');
    f.transport.Deliver(word + " " + parameters + "\r GSTART 0\rRELEXT 5\rECHO ok\r");
    f.Pump();
    ASSERT_EQ(f.socket->reports.size(), 3u);
    EXPECT_EQ(f.socket->reports[0].ToUtf8(), "unknown:" + std::string(16, 'W') + "|" + std::string(128, 'p'));
    EXPECT_EQ(f.socket->reports[1], CString(u"unknown: GSTART 0|"));
    EXPECT_EQ(f.socket->reports[2], CString(u"unknown:RELEXT|5"));
    // This checks the full trace text given for the unknown RELEXT line, which is not cut.
    EXPECT_EQ(f.socket->traces[2], CString(u"ERROR - UNKNOWN COMMAND RELEXT RECEIVED (Parameters: 5)."));
    EXPECT_EQ(f.CallTexts(), std::vector<std::string>({ "array[ok]" }));
}

TEST(LineStream, UnprintableTextsAreReportedAsInvalid)
{
    // Tab, space, the euro sign and the three escape characters count as printable, so the text
    // comes back as it is.
    EXPECT_EQ(
        CAsyncSocketEx::GetPrintable(u"a\tb \x20AC\x0007\x0008\x000C"), CString(u"a\tb \x20AC\x0007\x0008\x000C"));
    // A single control character such as U+0001 or U+009F replaces the whole text with "<invalid
    // string>".
    EXPECT_EQ(CAsyncSocketEx::GetPrintable(u"bad\x0001"), CString(u"<invalid string>"));
    EXPECT_EQ(CAsyncSocketEx::GetPrintable(u"\x009F"), CString(u"<invalid string>"));
}

TEST(LineStream, TextCommandsGetTheRawParameters)
{
    Fixture f;
    f.socket->FixEncoding(false);
    // A text command receives its parameter text as it arrived: the double space is not split and
    // the trailing U+000C is not decoded.
    f.transport.Deliver("TEXT a  b\x0c\r");
    f.Pump();
    ASSERT_EQ(f.socket->calls.size(), 1u);
    EXPECT_EQ(f.socket->calls[0].parameters[0], CString(u"a  b\x000C"));
}

// Each failing handler sits between ECHO lines. Only its own line may be lost, it must be reported
// once as "exception:WORD|message", and the buffer must end empty. FAILANY throws something that
// carries no message text, so its report ends at the bar.
TEST(LineStream, AFailingHandlerDropsOnlyItsOwnLine)
{
    struct Case {
        const char* word;
        const char* report;
    } cases[] = {
        { "FAILMFC", "exception:FAILMFC|Invalid argument." },
        { "FAILSTD", "exception:FAILSTD|broken" },
        { "FAILANY", "exception:FAILANY|" },
        // One parameter passes HEARTB's count rule, but its handler needs two.
        { "HEARTB", "exception:HEARTB|Invalid argument." },
    };
    for (const Case& c : cases) {
        Fixture f;
        f.socket->FixEncoding(false);
        f.transport.Deliver("ECHO before\r" + std::string(c.word) + " 1\rECHO after\rECHO last\r");
        f.Pump();
        EXPECT_EQ(f.CallTexts(), std::vector<std::string>({ "array[before]", "array[after]", "array[last]" }))
            << c.word;
        ASSERT_EQ(f.socket->reports.size(), 1u) << c.word;
        EXPECT_EQ(f.socket->reports[0].ToUtf8(), c.report);
        EXPECT_EQ(f.socket->GetLineFill(), 0u);
    }
}

// After STOP the receive event returns at once with no call and no report. The ECHO line behind it
// stays buffered and runs on the next receive, before the newly delivered line.
TEST(LineStream, UserExceptionEndsThePassAndKeepsTheRest)
{
    Fixture f;
    f.socket->FixEncoding(false);
    f.transport.Deliver("STOP\rECHO later\r");
    f.socket->OnReceive(0);
    EXPECT_TRUE(f.socket->calls.empty());
    EXPECT_TRUE(f.socket->reports.empty());
    // The line after it is handled with the next data.
    f.transport.Deliver("ECHO next\r");
    f.Pump();
    EXPECT_EQ(f.CallTexts(), std::vector<std::string>({ "array[later]", "array[next]" }));
}

TEST(LineStream, LineBufferGrowsForLongBurstsAndShrinksBackAfterThem)
{
    Fixture f;
    f.socket->FixEncoding(false);
    std::string longParameter(100000, 'x');
    f.transport.Deliver("ECHO " + longParameter + "\rECHO tail\r");
    // The peak is sampled after every receive event, since the capacity shrinks again once the
    // long line is handled.
    DWORD peak = 0;
    while (!f.transport.Drained()) {
        f.socket->OnReceive(0);
        peak = std::max(peak, f.socket->GetLineCapacity());
    }
    ASSERT_EQ(f.socket->calls.size(), 2u);
    EXPECT_EQ(f.socket->calls[0].parameters[0].GetLength(), 100000);
    // The long line is 5 bytes of "ECHO ", 100000 bytes of x and 1 CR, or 100006 bytes, so the
    // buffer must have held at least that much at once.
    EXPECT_GE(peak, 100006u);
    EXPECT_EQ(f.socket->GetLineCapacity(), 32768u);
}

// A line longer than the limit is never handed on and never held whole: its bytes are dropped
// up to its CR, the drop is traced once, and the lines around it arrive. Memory stays bounded
// also when a little compressed input inflates to a lot of text.
TEST(LineStream, ALineAboveTheLimitIsDroppedUpToItsEnd)
{
    const size_t limit = CAsyncSocketEx::kMaxLineLength;
    // The peak may pass the line limit by no more than 65536 bytes, however long the input line
    // is.
    const DWORD bound = static_cast<DWORD>(limit) + 65536;
    const CString dropped = u"ERROR - LINE OF MORE THAN 1048576 BYTES DROPPED.";
    struct Case {
        size_t length; // bytes of the long line without its CR
        bool kept;
    } lengths[] = { { limit, true }, { limit + 1, false }, { 4 * limit, false } };
    for (bool unicode : { false, true }) {
        for (bool compress : { false, true }) {
            for (const Case& c : lengths) {
                const std::string name
                    = std::to_string(c.length) + (unicode ? " UTF-16" : " 8-bit") + (compress ? " compressed" : "");
                // A UTF-16 line has an even number of bytes: one more byte is a whole character.
                const size_t unit = unicode ? 2 : 1;
                // The count of x characters rounds up to whole units, then subtracts the five
                // characters of "ECHO ". For example, 11 bytes in UTF-16 give (11 + 1) / 2 - 5 = 1
                // x, so 6 characters or 12 bytes.
                std::u16string longLine = u"ECHO " + std::u16string((c.length + unit - 1) / unit - 5, u'x');
                std::u16string text = u"ECHO before\r" + longLine + u"\rECHO after\r";
                // In 8-bit mode the text is all ASCII, so its UTF-8 form has one byte for each
                // character.
                std::string plain = unicode ? Utf16Bytes(text) : CString(text).ToUtf8();
                std::string wire = compress ? DeflateAll(plain) : plain;
                Fixture f;
                f.socket->FixEncoding(unicode);
                // The second flag turns on compressed input, matching the deflated wire bytes
                // below.
                f.socket->SetFlags(false, compress);
                // Odd pieces, so that UTF-16 characters are split between receives.
                const size_t piece = compress ? 4099 : 65537;
                for (size_t at = 0; at < wire.size(); at += piece)
                    f.transport.Deliver(wire.substr(at, piece));
                DWORD peak = 0;
                while (!f.transport.Drained()) {
                    f.socket->OnReceive(0);
                    peak = std::max(peak, f.socket->GetLineCapacity());
                }
                std::vector<std::string> got;
                for (const auto& call : f.socket->calls)
                    got.push_back(call.parameters.empty() ? "" : call.parameters[0].Left(6).ToUtf8());
                std::vector<std::string> expected = c.kept ? std::vector<std::string> { "before", "xxxxxx", "after" }
                                                           : std::vector<std::string> { "before", "after" };
                EXPECT_EQ(got, expected) << name;
                // The drop is traced exactly once for a dropped line and never for a kept one,
                // however many receives the line spans.
                EXPECT_EQ(std::count(f.socket->traces.begin(), f.socket->traces.end(), dropped), c.kept ? 0 : 1)
                    << name;
                EXPECT_LE(peak, bound) << name;
                // After the burst the capacity must be back at 32768 and the buffer empty.
                EXPECT_EQ(f.socket->GetLineCapacity(), 32768u) << name;
                EXPECT_EQ(f.socket->GetLineFill(), 0u) << name;
            }
        }
    }
}

TEST(LineStream, ACompressedFloodIsDecodedInBoundedSteps)
{
    // 16 MiB of lines from a few KB of input in one receive.
    const std::string line = "ECHO " + std::string(1018, 'f') + "\r";
    std::string plain;
    while (plain.size() < (16u << 20))
        plain += line;
    Fixture f;
    f.socket->FixEncoding(false);
    f.socket->SetFlags(false, true);
    f.transport.Deliver(DeflateAll(plain));
    const size_t lines = plain.size() / line.size();
    DWORD peak = 0;
    size_t mostInOneEvent = 0;
    // Each receive event takes a part; the rest waits for the next ones.
    for (int n = 0; n < 100000 && (!f.transport.Drained() || f.socket->calls.size() < lines); ++n) {
        const size_t before = f.socket->calls.size();
        f.socket->OnReceive(0);
        // No single receive event may dispatch more than kCommandsPerTurn lines.
        mostInOneEvent = std::max(mostInOneEvent, f.socket->calls.size() - before);
        peak = std::max(peak, f.socket->GetLineCapacity());
    }
    EXPECT_EQ(f.socket->calls.size(), lines);
    EXPECT_LE(mostInOneEvent, static_cast<size_t>(CAsyncSocketEx::kCommandsPerTurn));
    EXPECT_LE(peak, static_cast<DWORD>(CAsyncSocketEx::kMaxLineLength) + 65536);
}

TEST(LineStream, ReceiveResults)
{
    struct Case {
        int error;
        int expected;
    } cases[] = {
        { WSAEWOULDBLOCK, -1 },
        { WSAECONNRESET, 0 },
        { 0, 0 },
    };
    for (const Case& c : cases) {
        Fixture f;
        f.transport.Fail(c.error);
        EXPECT_EQ(f.socket->ReceiveAndDispatch(0), c.expected) << c.error;
    }
    Fixture g;
    g.transport.Deliver("ECHO 1\r");
    // The return value is the 7 bytes of "ECHO 1\r", and the same 7 bytes are counted as received.
    EXPECT_EQ(g.socket->ReceiveAndDispatch(0), 7);
    EXPECT_EQ(g.socket->GetBytesReceived(false), 7u);
}

TEST(SendPath, NumbersKeepTheirSizes)
{
    Fixture f;
    f.socket->FixEncoding(false);
    LONG id = -1;
    LONG big = 2147483647;
    DWORD high = 4294967295u;
    f.socket->SendCommand(u"RELDID %ld\r", id);
    f.socket->SendCommand(u"RELTAV %ld\r", big);
    // %010lu of 4294967295 gives its own ten digits and of 7 gives 0000000007, so the two fields
    // join into "42949672950000000007".
    f.socket->SendCommand(u"HEARTB %d %010lu%010lu\r", 1, high, static_cast<DWORD>(7));
    EXPECT_EQ(f.transport.Sent(), "RELDID -1\rRELTAV 2147483647\rHEARTB 1 42949672950000000007\r");
    // The sent-byte counter must equal exactly what reached the transport.
    EXPECT_EQ(f.socket->GetBytesSent(false), static_cast<DWORD>(f.transport.Sent().size()));
}

TEST(SendPath, EncodingsOnTheWire)
{
    Fixture f;
    f.socket->FixEncoding(true);
    f.socket->SendText(u"AB\r");
    // UTF-16 goes out low byte first, two bytes for each character: 6 bytes for "AB\r".
    EXPECT_EQ(f.transport.Sent(), std::string("A\0B\0\r\0", 6));

    Fixture g;
    g.socket->FixEncoding(false);
    // Two bytes a character in the code page: the whole converted length goes out.
    g.socket->SendText(u"\x00E9\x00E9\r");
    // Each é converts to the two bytes C3 A9, so 5 bytes go out for 3 characters.
    EXPECT_EQ(g.transport.Sent(), "\xC3\xA9\xC3\xA9\r");
}

TEST(SendPath, PartialSendsAreQueuedAndFlushedInOrder)
{
    Fixture f;
    f.socket->FixEncoding(false);
    f.transport.SendQuota(3); // "ONE" of "ONE\r"
    f.socket->SendText(u"ONE\r");
    // With a quota of 3, only "ONE" goes out, and the CR waits in the queue as one entry.
    EXPECT_EQ(f.socket->GetSendQueueLength(), 1u);
    f.transport.SendQuota(0); // the flush that the next send triggers would block
    f.socket->SendText(u"TWO\r");
    f.socket->SendText(u"THREE\r"); // no quota left: the flush takes all
    // The bytes arrive in the order they were sent, with nothing lost or doubled, and the queue
    // ends empty.
    EXPECT_EQ(f.transport.Sent(), "ONE\rTWO\rTHREE\r");
    EXPECT_EQ(f.socket->GetSendQueueLength(), 0u);

    Fixture g;
    g.socket->FixEncoding(false);
    g.transport.SendQuota(0);
    g.socket->SendText(u"A1\r");
    g.transport.SendQuota(0);
    g.socket->SendText(u"B2\r");
    // Both sends are refused whole, so each waits as its own queue entry and nothing reaches the
    // wire.
    EXPECT_EQ(g.socket->GetSendQueueLength(), 2u);
    EXPECT_EQ(g.transport.Sent(), "");
    g.transport.SendQuota(1);
    g.socket->OnSend(0);
    // With a quota of 1, one OnSend moves only "A", the first byte of the oldest entry.
    EXPECT_EQ(g.transport.Sent(), "A");
    g.socket->OnSend(0);
    // The next OnSend sends the rest of "A1\r" and then "B2\r", emptying the queue in order.
    EXPECT_EQ(g.transport.Sent(), "A1\rB2\r");
    EXPECT_EQ(g.socket->GetSendQueueLength(), 0u);
}

TEST(SendPath, NullDataSendsNothing)
{
    Fixture f;
    // Null data with a nonzero length makes no send call on the transport and adds nothing to the
    // byte count.
    f.socket->SendRaw(nullptr, 5);
    EXPECT_EQ(f.transport.SendCalls(), 0);
    EXPECT_EQ(f.socket->GetBytesSent(false), 0u);
}

TEST(Connection, ResetConnectionRestoresTheDefaults)
{
    Fixture f;
    // "ECHO partial" has no CR, so it stays in the line buffer after the 8-bit encoding has been
    // chosen.
    f.transport.Deliver("ECHO partial");
    f.Pump();
    EXPECT_FALSE(f.socket->IsUnicode());
    f.socket->SetAuthorised(true);
    // The reset empties the buffer, drops authorisation, returns the encoding to UTF-16 and the
    // handshake state to HS_NONE.
    f.socket->ResetConnection();
    EXPECT_EQ(f.socket->GetLineFill(), 0u);
    EXPECT_FALSE(f.socket->IsAuthorised());
    EXPECT_TRUE(f.socket->IsUnicode());
    EXPECT_EQ(f.socket->GetHandshakeState(), HS_NONE);
}
