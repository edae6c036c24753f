// The server link's commands over a scripted transport: GSTART, GENDSE, STATIS, the reload
// lines and the senders, and a pass phrase that is missing or malformed.
#include "LinkConfig.h"
#include "LoopbackSupport.h"
#include "net/PassPhrase.h"
#include "platform/sys/ComputerName.h"
#include "platform/sys/ConfigStore.h"
#include "res/StringTable.h"
#include "ScriptedTransport.h"
#include "store/GeneralSettings.h"
#include "TestLink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace {

// A port within the setting's bounds (1..32768) where listener is bound; 0 when none is free.
UINT BindPortBelowSettingBound(Listener& listener, bool listen)
{
    for (UINT candidate = 23000 + static_cast<UINT>(std::rand() % 5000); candidate < 32768; ++candidate) {
        if (listener.Create(candidate, SOCK_STREAM, 63, u"127.0.0.1") && (!listen || listener.Listen()))
            return candidate;
    }
    return 0;
}

// Points the settings at port on loopback; a link for it that does not pause in its handshake.
// Held by a shared pointer: a link that owns itself frees itself when a connection attempt fails,
// which would leave the test holding a freed link.
std::shared_ptr<TestLink> LinkForPort(UINT port)
{
    SetSettingString(GS_REMOTE_HOST, u"127.0.0.1", false);
    SetSettingLong(GS_REMOTE_PORT, static_cast<LONG>(port), false);
    std::shared_ptr<TestLink> link = std::make_shared<TestLink>();
    link->SetHandshakePause([](DWORD) {});
    return link;
}

struct LinkFixture {
    LinkConfig config = LinkConfig::WithPassPhrase();
    RecordingOwner owner;
    ScriptedTransport transport;
    std::unique_ptr<TestLink> link = std::make_unique<TestLink>();

    LinkFixture()
    {
        link->SetTransport(&transport);
        link->CreateSocket(0, SOCK_STREAM, 63, nullptr);
        link->SetTransport(&transport);
    }
    void Receive(const std::string& bytes)
    {
        transport.Deliver(bytes);
        while (!transport.Drained())
            link->OnReceive(0);
    }
};

} // namespace

TEST(NQSocket, StartsIn8BitWithoutEncryptionOrCompression)
{
    LinkFixture f;
    EXPECT_FALSE(f.link->IsUnicode());
    EXPECT_FALSE(f.link->IsEncrypting());
    EXPECT_FALSE(f.link->IsCompressing());
    EXPECT_FALSE(f.link->IsAuthorised());
    EXPECT_FALSE(f.link->HasError());
}

TEST(NQSocket, GstartAnswers)
{
    struct Case {
        const char* line;
        bool authorised;
        const char16_t* error;
    } cases[] = {
        { "GSTART 0\r", true, nullptr },
        { "GSTART 5\r", false, u"Connection refused" },
        { "GSTART 0 1\r", false, u"Unexpected reply to 'GSTART'" },
        { "GSTART\r", false, u"Unexpected reply to 'GSTART'" },
        { "GSTART x\r", false, u"Unexpected reply to 'GSTART'" },
    };
    for (const Case& c : cases) {
        LinkFixture f;
        f.Receive(c.line);
        EXPECT_EQ(f.link->IsAuthorised(), c.authorised) << c.line;
        EXPECT_EQ(f.link->HasError(), c.error != nullptr) << c.line;
        if (c.error) {
            EXPECT_EQ(f.link->GetErrorText(), CString(c.error)) << c.line;
        }
    }
}

TEST(NQSocket, StatisAnswers)
{
    struct Case {
        const char* record;
        const char* answer;
    } cases[] = {
        { "1 2 3 4 5 20240102 030405 8 9 10 11 12 13 14 15 16", "STATIS 0\r" },
        { "1 2 3 4 5 20240102 030405 8 9 10 11 12 13 14 15", "STATIS 1\r" },
        { "1 2 3 4 5 20240102 030405 8 9 10 11 12 13 14 15 16 17", "STATIS 1\r" },
        { "1 2 3 4 5 20240102 03040 8 9 10 11 12 13 14 15 16", "STATIS 1\r" },
        { "1 2 3 4 5 2024010 030405 8 9 10 11 12 13 14 15 16", "STATIS 1\r" },
    };
    for (const Case& c : cases) {
        LinkFixture f;
        f.Receive("GSTART 0\r");
        f.Receive(std::string("STATIS ") + c.record + "\r");
        EXPECT_EQ(f.transport.Sent(), c.answer) << c.record;
    }
}

TEST(NQSocket, RestrictedLinesBeforeAuthorisationAreRefused)
{
    LinkFixture f;
    f.Receive("STATIS 1 2 3 4 5 20240102 030405 8 9 10 11 12 13 14 15 16\rGENDSE 0\rRELDID 5\r");
    EXPECT_EQ(f.transport.Sent(), "");
    EXPECT_TRUE(f.owner.closeReady.empty());
    ASSERT_EQ(f.link->traces.size(), 3u);
    EXPECT_EQ(f.link->traces[2], CString(u"ERROR - COMMAND RELDID NOT ALLOWED (Parameters: 5)."));
    EXPECT_EQ(f.link->GetLineFill(), 0u);

    // Once accepted, a reload line from the server is taken and does nothing.
    f.Receive("GSTART 0\rRELDID 5\rRELTAV 1\rRELWVD 2\rRELEXT 3\r");
    EXPECT_EQ(f.transport.Sent(), "");
    ASSERT_EQ(f.link->traces.size(), 4u);
    EXPECT_EQ(f.link->traces[3], CString(u"ERROR - UNKNOWN COMMAND RELEXT RECEIVED (Parameters: 3)."));
}

TEST(NQSocket, GendseAnswers)
{
    LinkFixture f;
    f.Receive("GSTART 0\rGENDSE 0\rGENDSE 1\rGENDSE 2\rGENDSE yes\r");
    EXPECT_EQ(f.owner.closeReady, std::vector<bool>({ true, false, false, false }));
    ASSERT_EQ(f.link->logs.size(), 1u);
    EXPECT_EQ(f.link->logs[0], CString(u"Invalid command from NQ : 'GENDSE' code 0\n"));
}

TEST(NQSocket, Senders)
{
    LinkFixture f;
    TestLink& l = *f.link;
    l.SendTavChanged(1);
    l.SendDIDChanged(-1);
    l.SendQuitRequest();
    l.SendExtLengthChanged(3);
    l.SendExternalDiallerChanged(4);
    l.SendIntNrChanged(5);
    l.SendLocChanged(6);
    l.SendLocResChanged(7);
    l.SendMailboxChanged(8);
    l.SendWebBoxChanged(9);
    l.SendWebBoxVarDidChanged(2147483647);
    EXPECT_EQ(f.transport.Sent(),
        "RELTAV 1\rRELDID -1\rGENDSE\rRELEXT 3\rRELEXD 4\rRELINT 5\rRELLOC 6\rRELRES 7\rRELWEB 9\rRELWVD 2147483647\r");
}

TEST(NQSocket, AMissingOrMalformedPassPhraseStopsTheLink)
{
    struct Case {
        const char* file;
        UINT message;
    } cases[] = {
        { nullptr, IDS_NQ_PASSPHRASE_MISSING },
        { "[Settings]\nMainDatabase=DSN=x\n", IDS_NQ_PASSPHRASE_MISSING },
        { "[NQSocket]\nPassPhrase=too short\n", IDS_NQ_PASSPHRASE_INVALID },
        { "[NQSocket]\nPassPhrase=0123456789abcdef0123456789abcde\xC3\xA9\n", IDS_NQ_PASSPHRASE_INVALID },
        { "[NQSocket]\nPassPhrase=0123456789abcdef0123456789abcdef0\n", IDS_NQ_PASSPHRASE_INVALID },
    };
    for (const Case& c : cases) {
        LinkConfig config(c.file);
        TestLink link;
        // A gap in the configuration, not a refusal by the server.
        EXPECT_FALSE(link.HasError());
        EXPECT_FALSE(link.HasPassPhrase());
        const CString strFile = CString::FromUtf8(CConfigStore::GetSearchPaths().front());
        EXPECT_EQ(link.GetPassPhraseProblem(), PassPhraseProblemText(c.message, strFile));
        // The message names the file by its path, and the way on without the server.
        EXPECT_NE(link.GetPassPhraseProblem().Find(u"[NQSocket] of " + strFile), -1) << link.GetPassPhraseProblem();
        EXPECT_NE(link.GetPassPhraseProblem().Find(u"Settings ..., \"Is Quorvex\" = No"), -1);
        ASSERT_TRUE(link.CreateSocket(0, SOCK_STREAM, 63, nullptr));
        EXPECT_FALSE(link.ConnectToHost());
        EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEINVAL);
    }
    LinkConfig good = LinkConfig::WithPassPhrase();
    TestLink link;
    EXPECT_FALSE(link.HasError());
    EXPECT_TRUE(link.HasPassPhrase());
    EXPECT_TRUE(link.GetPassPhraseProblem().IsEmpty());
}

// The message names the file that holds the unusable pass phrase, or the file read first when
// none sets it.
TEST(NQSocket, ThePassPhraseMessageNamesTheFileToMend)
{
    testsupport::TempDir dir;
    const std::string user = dir.File("user/Merivane.ini");
    const std::string system = dir.File("system/Merivane.ini");
    struct Case {
        const char* userFile;
        const char* systemFile;
        UINT message;
        const std::string* named;
    } cases[] = {
        { nullptr, nullptr, IDS_NQ_PASSPHRASE_MISSING, &user },
        { "[NQSocket]\nDomain=x\n", "[Settings]\n", IDS_NQ_PASSPHRASE_MISSING, &user },
        { "[NQSocket]\nDomain=x\n", "[NQSocket]\nPassPhrase=short\n", IDS_NQ_PASSPHRASE_INVALID, &system },
        { "[NQSocket]\nPassPhrase=short\n", "[NQSocket]\nPassPhrase=short too\n", IDS_NQ_PASSPHRASE_INVALID, &user },
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir.File("user"));
        std::filesystem::remove_all(dir.File("system"));
        for (const auto& [path, body] : { std::pair(user, c.userFile), std::pair(system, c.systemFile) }) {
            if (body) {
                std::filesystem::create_directories(std::filesystem::path(path).parent_path());
                testsupport::WriteFileBytes(path, body);
            }
        }
        CConfigStore::SetSearchPaths({ user, system });
        std::string phrase;
        CString strFile;
        EXPECT_EQ(ReadLinkPassPhrase(phrase, &strFile), c.message);
        EXPECT_EQ(strFile, CString::FromUtf8(*c.named));
        TestLink link;
        EXPECT_EQ(link.GetPassPhraseProblem(), PassPhraseProblemText(c.message, strFile));
    }
    CConfigStore::SetSearchPaths({});
}

TEST(NQSocket, AFailedHandshakeStillAsksToStart)
{
    LinkFixture f;
    int pauses = 0;
    f.link->SetHandshakePause([&](DWORD) { ++pauses; });
    f.link->OnConnect(0);
    EXPECT_EQ(pauses, 60);
    EXPECT_EQ(f.link->GetHandshakeState(), HS_FAILED);
    EXPECT_FALSE(f.link->IsEncrypting());
    const std::string& sent = f.transport.Sent();
    ASSERT_GT(sent.size(), 7u);
    // The handshake line went out encrypted; "GSTART" under the defaults, in clear.
    EXPECT_EQ(sent.substr(sent.size() - 7), "GSTART\r");
    EXPECT_EQ(sent.find("CNPROP"), std::string::npos);
}

TEST(NQSocket, ConnectErrorsGiveNoHandshake)
{
    LinkFixture f;
    f.link->OnConnect(WSAECONNREFUSED);
    EXPECT_EQ(f.transport.Sent(), "");
    EXPECT_EQ(f.link->GetHandshakeState(), HS_NONE);
}

TEST(NQSocket, ConnectsToTheHostAndPortOfTheSettings)
{
    LinkConfig config = LinkConfig::WithPassPhrase();
    Listener listener;
    UINT port = BindPortBelowSettingBound(listener, true);
    ASSERT_NE(port, 0u);
    RecordingSocket accepted;
    listener.accept = [&](Listener& l) { l.Accept(accepted); };
    RecordingOwner owner;
    std::shared_ptr<TestLink> link = LinkForPort(port);
    ASSERT_TRUE(link->CreateSocket(0, SOCK_STREAM, 63, nullptr));
    if (!link->ConnectToHost()) {
        EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
    }
    // No handshake answer from this peer: after the passes the link asks to start in clear.
    ASSERT_TRUE(WaitFor([&] {
        return accepted.received.size() >= 7 && accepted.received.substr(accepted.received.size() - 7) == "GSTART\r";
    }));
    EXPECT_EQ(link->GetHandshakeState(), HS_FAILED);
    SetSettingLong(GS_REMOTE_PORT, 904, false);
    // Closed while this test's owner listens: a link left connected would ask a later test's
    // owner to reconnect when its peer goes.
    link->CloseFromAnyThread();
}

TEST(NQSocket, IdentityNamesTheConfiguredDomain)
{
    CString computer;
    ASSERT_TRUE(GetComputerName(computer));
    EXPECT_LE(computer.GetLength(), 15);
    EXPECT_EQ(computer, CString(computer).MakeUpper());
    EXPECT_EQ(computer.Find(u'.'), -1);
    {
        LinkConfig config("[NQSocket]\nDomain=ACME\n");
        CString identity;
        ASSERT_TRUE(CAsyncSocketEx::GetIdentity(identity));
        EXPECT_EQ(identity, u"ACME\\" + computer);
    }
    LinkConfig none(nullptr);
    CString identity;
    ASSERT_TRUE(CAsyncSocketEx::GetIdentity(identity));
    EXPECT_EQ(identity, u"\\" + computer);
}

TEST(NQSocket, EveryConnectionHasKeepAliveAlsoAfterAFailedAttempt)
{
    LinkConfig config = LinkConfig::WithPassPhrase();
    // A port where nothing listens yet.
    Listener probe;
    UINT port = BindPortBelowSettingBound(probe, false);
    ASSERT_NE(port, 0u);
    probe.Close();
    RecordingOwner owner;
    std::shared_ptr<TestLink> link = LinkForPort(port);
    ASSERT_TRUE(link->CreateSocket(0, SOCK_STREAM, 63, nullptr));
    bool on = false;
    DWORD idle = 0;
    DWORD interval = 0;
    ASSERT_TRUE(link->GetKeepAlive(on, idle, interval));
    EXPECT_TRUE(on);

    // The server is down: the attempt fails, at once or through OnConnect.
    if (!link->ConnectToHost() && CAsyncSocket::GetLastError() == WSAEWOULDBLOCK) {
        ASSERT_TRUE(WaitFor([&] { return link->GetConnectError() != 0; }));
    }

    // The server is back: the next attempt runs on a new handle, which must have keep-alive too.
    Listener listener;
    ASSERT_TRUE(listener.Create(port, SOCK_STREAM, 63, u"127.0.0.1"));
    ASSERT_TRUE(listener.Listen());
    RecordingSocket accepted;
    listener.accept = [&](Listener& l) { l.Accept(accepted); };
    link->ConnectToHost();
    ASSERT_TRUE(WaitFor([&] { return accepted.received.find("GSTART\r") != std::string::npos; }));
    ASSERT_TRUE(link->GetKeepAlive(on, idle, interval));
    EXPECT_TRUE(on);
    EXPECT_EQ(idle, 60000u);
    EXPECT_EQ(interval, 1000u);
    SetSettingLong(GS_REMOTE_PORT, 904, false);
    link->CloseFromAnyThread();
}

// Input that cannot be decoded ends the connection: the link no longer counts as accepted, closes
// (from the event loop, as a lost connection) and asks the application for a new link.
TEST(NQSocket, AStreamThatCannotBeDecodedClosesTheConnection)
{
    struct Case {
        const char* name;
        bool passPhrase;
        bool encrypt;
        bool compress;
        std::string bytes;
        const char16_t* trace;
    } cases[] = {
        { "corrupt compressed block", true, false, true, std::string("\xff\xff\xff\xff", 4),
            u"ERROR - RECEIVED DATA CANNOT BE DECOMPRESSED; CONNECTION CLOSED." },
        { "encrypted without keys", false, true, false, "RELDID 5\r",
            u"ERROR - RECEIVED DATA CANNOT BE DECRYPTED; CONNECTION CLOSED." },
    };
    for (const Case& c : cases) {
        LinkConfig config = c.passPhrase ? LinkConfig::WithPassPhrase() : LinkConfig(nullptr);
        RecordingOwner owner;
        ScriptedTransport transport;
        bool destroyed = false;
        TestLink* link = new TestLink(false, &destroyed);
        ASSERT_TRUE(link->CreateSocket(0, SOCK_STREAM, 63, nullptr)) << c.name;
        link->SetTransport(&transport);
        link->SetAuthorised(true);
        link->SetFlags(c.encrypt, c.compress);
        transport.Deliver(c.bytes);
        transport.Deliver("GENDSE 0\r");
        link->OnReceive(0);
        EXPECT_FALSE(link->IsAuthorised()) << c.name;
        EXPECT_NE(std::find(link->traces.begin(), link->traces.end(), CString(c.trace)), link->traces.end()) << c.name;
        // Nothing more is read from the connection.
        link->OnReceive(0);
        EXPECT_FALSE(transport.Drained()) << c.name;
        EXPECT_TRUE(owner.closeReady.empty()) << c.name;
        ASSERT_TRUE(WaitFor([&] { return destroyed && owner.reconnects == 1; })) << c.name;
    }
}
