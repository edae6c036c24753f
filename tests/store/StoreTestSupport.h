// Empties the record caches a test has filled, so that every test starts from empty caches; the
// fixture of the database layer's tests on the main schema.
#pragma once

#include "store/DBase.h"
#include "store/DIDObject.h"
#include "store/ExternalDiallerObject.h"
#include "store/ExtLengthObject.h"
#include "store/GeneralSetting.h"
#include "store/IntNrObject.h"
#include "store/LocObject.h"
#include "store/LocResObject.h"
#include "store/MailboxObject.h"
#include "store/TavObject.h"
#include "store/WebBoxObject.h"
#include "store/WebBoxVarDidObject.h"
#include "tests/support/db/MainSchemaTemplate.h"
#include "tests/support/db/TestDatabase.h"

#include <gtest/gtest.h>

#include <thread>

inline void EmptyAllCaches()
{
    CTavObject::m_Map.RemoveAll();
    CDIDObject::m_Map.RemoveAll();
    CExtLengthObject::m_Map.RemoveAll();
    CIntNrObject::m_Map.RemoveAll();
    CLocResObject::m_Map.RemoveAll();
    CLocObject::m_Map.RemoveAll();
    CMailboxObject::m_Map.RemoveAll();
    CGeneralSetting::m_Map.RemoveAll();
    CExternalDiallerObject::m_Map.RemoveAll();
    CWebBoxObject::m_Map.RemoveAll();
    CWebBoxVarDidObject::m_Map.RemoveAll();
}

class CacheTest : public ::testing::Test {
protected:
    void SetUp() override { EmptyAllCaches(); }
    void TearDown() override { EmptyAllCaches(); }
};

// Each test starts from the main schema's tables, empty, with CDBase connecting to them; the record
// caches are empty at its start and end.
class EmptyMainSchemaTest : public testsupport::DatabaseTest {
protected:
    const testsupport::DatabaseTemplate* Template() const override { return &testsupport::EmptyMainSchemaTemplate(); }
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        CDBase::SetConnectString(ConnectString());
        EmptyAllCaches();
    }
    void TearDown() override
    {
        EmptyAllCaches();
        DatabaseTest::TearDown();
    }
};

// Runs f on a thread of its own and waits for it.
template <class F> void OnOtherThread(F f)
{
    std::thread thread(f);
    thread.join();
}
