#include "StoreTestSupport.h"

#include "controls/NaturalCompare.h"

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

namespace {

template <class T> T* NewRecord(LONG nID)
{
    T* p = new T;
    p->m_nID = nID;
    return p;
}

CDIDObject* NewDID(LONG nID, const char16_t* number, bool bDeleted = false)
{
    CDIDObject* p = NewRecord<CDIDObject>(nID);
    p->m_strDID = number;
    p->m_bDeleted = bDeleted;
    return p;
}

template <class Loop> std::vector<LONG> Ids(Loop& loop)
{
    std::vector<LONG> ids;
    while (loop.m_pos)
        ids.push_back(loop.Next()->m_nID);
    return ids;
}

using ObjectMap = CacheTest;

TEST_F(ObjectMap, AddEnablesTheLockAndGetAtFindsTheRecord)
{
    CDIDObject* p = NewDID(7, u"100");
    EXPECT_FALSE(p->IsLockEnabled());
    EXPECT_EQ(CDIDObject::m_Map.Add(p), p);
    EXPECT_TRUE(p->IsLockEnabled());
    EXPECT_EQ(CDIDObject::m_Map.GetAt(7), p);
    EXPECT_EQ(CDIDObject::m_Map.GetAt(8), nullptr);
    EXPECT_EQ(CDIDObject::m_Map.Add(nullptr), nullptr);
    EXPECT_EQ(CDIDObject::m_Map.GetCount(), 1);
}

TEST_F(ObjectMap, AddOfACachedIdKeepsTheCachedRecordsAddress)
{
    CDIDObject* pCached = CDIDObject::m_Map.Add(NewDID(7, u"100"));
    CDIDObject* pNew = NewDID(7, u"200");
    pNew->m_nTavID = 3;
    EXPECT_EQ(CDIDObject::m_Map.Add(pNew), pCached); // pNew is taken over and freed
    EXPECT_EQ(CDIDObject::m_Map.GetAt(7), pCached);
    EXPECT_EQ(pCached->m_strDID, u"200");
    EXPECT_EQ(pCached->m_nTavID, 3);
    EXPECT_TRUE(pCached->IsLockEnabled());
    EXPECT_FALSE(pCached->GetLock()->IsHeldByThisThread());
    EXPECT_EQ(CDIDObject::m_Map.GetCount(), 1);
    EXPECT_EQ(CDIDObject::m_Map.Add(pCached), pCached); // adding the cached record again is harmless
}

TEST_F(ObjectMap, GetOrDeletedGivesAnOwnedPlaceholderForAMissingId)
{
    CTavObject* pTav = CTavObject::m_Map.Add(NewRecord<CTavObject>(5));
    {
        auto found = CTavObject::m_Map.GetOrDeleted(5);
        EXPECT_EQ(found.Get(), pTav);
        EXPECT_FALSE(found.IsPlaceholder());
    }
    EXPECT_EQ(CTavObject::m_Map.GetAt(5), pTav); // the cached record is not freed with the handle

    auto missing = CTavObject::m_Map.GetOrDeleted(99);
    ASSERT_NE(missing.Get(), nullptr);
    EXPECT_TRUE(missing.IsPlaceholder());
    EXPECT_TRUE(missing->m_bDeleted);
    EXPECT_EQ(missing->m_nID, -1);
    EXPECT_FALSE(CTavObject::m_Map.Exists(99));
    EXPECT_EQ(CTavObject::m_Map.GetCount(), 1);
    CTavObject copy(*missing); // callers copy it; leak detection checks it is freed
    EXPECT_TRUE(copy.m_bDeleted);
}

TEST_F(ObjectMap, ExistsAndIsActiveForDeletedRecords)
{
    CDIDObject::m_Map.Add(NewDID(1, u"1"));
    CDIDObject* pGone = CDIDObject::m_Map.Add(NewDID(2, u"2"));
    pGone->m_bDeleted = true;
    EXPECT_TRUE(CDIDObject::m_Map.Exists(1));
    EXPECT_TRUE(CDIDObject::m_Map.IsActive(1));
    EXPECT_TRUE(CDIDObject::m_Map.Exists(2));
    EXPECT_FALSE(CDIDObject::m_Map.IsActive(2));
    EXPECT_FALSE(CDIDObject::m_Map.Exists(3));
    EXPECT_FALSE(CDIDObject::m_Map.IsActive(3));
    EXPECT_FALSE(pGone->GetLock()->IsHeldByThisThread());
    EXPECT_FALSE(CDIDObject::m_Map.m_Lock.IsHeldByThisThread());
}

TEST_F(ObjectMap, RemoveAllDeletesEveryRecord)
{
    CMailboxObject::m_Map.RemoveAll(); // on an empty cache
    for (LONG n = 0; n < 30; ++n)
        CMailboxObject::m_Map.Add(NewRecord<CMailboxObject>(n));
    CMailboxObject::m_Map.RemoveAll();
    EXPECT_EQ(CMailboxObject::m_Map.GetCount(), 0);
    EXPECT_FALSE(CMailboxObject::m_Map.Exists(3));
    EXPECT_FALSE(CMailboxObject::m_Map.m_Lock.IsHeldByThisThread());
}

TEST_F(ObjectMap, LoopOverAnEmptyCacheEndsAtOnce)
{
    CWebBoxObject::Loop loop;
    EXPECT_EQ(loop.m_pos, nullptr);
    loop.Sort();
    EXPECT_EQ(loop.m_pos, nullptr);
    EXPECT_EQ(loop.GetCount(), 0);
}

TEST_F(ObjectMap, SortedLoopUsesNaturalOrderAndLeavesDeletedRecordsOut)
{
    CDIDObject::m_Map.Add(NewDID(1, u"a10"));
    CDIDObject::m_Map.Add(NewDID(2, u"A2"));
    CDIDObject::m_Map.Add(NewDID(3, u"a9"));
    CDIDObject::m_Map.Add(NewDID(4, u"a1", true));

    CDIDObject::Loop loop;
    loop.Sort();
    EXPECT_EQ(Ids(loop), (std::vector<LONG> { 2, 3, 1 }));
    EXPECT_FALSE(CDIDObject::m_Map.GetAt(1)->GetLock()->IsHeldByThisThread());

    CDIDObject::Loop all(true);
    all.Sort();
    EXPECT_EQ(Ids(all), (std::vector<LONG> { 4, 2, 3, 1 }));
    all.Reset();
    EXPECT_EQ(all.Next()->m_strDID, u"a1");
}

TEST_F(ObjectMap, SortedLoopKeepsTheStableOrderOfNaturalCompare)
{
    // Numbers built from pieces that NaturalCompare treats in its own ways: leading zeros, white
    // space, case, and many numbers that compare equal.
    const char16_t* pieces[] = { u"+49", u" ", u"0", u"30", u"007", u"7", u"a", u"A", u"-", u"\x00a0", u"12", u"" };
    std::mt19937 random(7);
    for (LONG n = 0; n < 3000; ++n) {
        CString number;
        for (int k = static_cast<int>(random() % 6); k > 0; --k)
            number += pieces[random() % std::size(pieces)];
        CDIDObject::m_Map.Add(NewDID(n, number));
    }
    CDIDObject::Loop loop;
    std::vector<CDIDObject*> expected = loop.m_listObjects.Vector(); // the snapshot's own order
    std::stable_sort(expected.begin(), expected.end(),
        [](CDIDObject* a, CDIDObject* b) { return NaturalCompare(a->m_strDID, b->m_strDID, true) < 0; });
    loop.Sort();
    EXPECT_EQ(loop.m_listObjects.Vector(), expected);
    EXPECT_EQ(loop.m_pos, loop.m_listObjects.GetData());
    for (CDIDObject* p : expected)
        ASSERT_FALSE(p->GetLock()->IsHeldByThisThread());
}

TEST_F(ObjectMap, EveryKeyedTypeSortsByItsOwnKey)
{
    auto add = [](auto* p, LONG nID) {
        p->m_nID = nID;
        using T = std::remove_pointer_t<decltype(p)>;
        T::m_Map.Add(p);
    };
    for (LONG n : { 10, 2, 9 }) {
        CString key;
        key.Format(u"k%d", n);
        auto* tav = new CTavObject;
        tav->m_strName = key;
        add(tav, n);
        auto* ext = new CExtLengthObject;
        ext->m_strPrefix = key;
        add(ext, n);
        auto* intNr = new CIntNrObject;
        intNr->m_strNumber = key;
        add(intNr, n);
        auto* res = new CLocResObject;
        res->m_strName = key;
        add(res, n);
        auto* box = new CMailboxObject;
        box->m_strName = key;
        add(box, n);
        auto* dialler = new CExternalDiallerObject;
        dialler->m_strName = key;
        add(dialler, n);
        auto* web = new CWebBoxObject;
        web->m_strSubject = key;
        add(web, n);
        auto* varDid = new CWebBoxVarDidObject;
        varDid->m_strExternalDID = key;
        add(varDid, n);
        auto* setting = new CGeneralSetting;
        setting->m_strName = key;
        add(setting, n);
    }
    const std::vector<LONG> expected { 2, 9, 10 };
    auto check = [&](auto loop) {
        loop.Sort();
        EXPECT_EQ(Ids(loop), expected);
    };
    check(CTavObject::Loop());
    check(CExtLengthObject::Loop());
    check(CIntNrObject::Loop());
    check(CLocResObject::Loop());
    check(CMailboxObject::Loop());
    check(CExternalDiallerObject::Loop());
    check(CWebBoxObject::Loop());
    check(CWebBoxVarDidObject::Loop());
    check(CGeneralSetting::Loop());
}

TEST_F(ObjectMap, LocationsSortByIdAcrossTheWholeRange)
{
    for (LONG nID : { INT_MAX, 5, INT_MIN, -1, 0 }) {
        CLocObject* p = NewRecord<CLocObject>(nID);
        p->m_strName = u"same";
        CLocObject::m_Map.Add(p);
    }
    CLocObject::Loop loop;
    loop.Sort();
    EXPECT_EQ(Ids(loop), (std::vector<LONG> { INT_MIN, -1, 0, 5, INT_MAX }));
}

TEST_F(ObjectMap, NextPtrHandsOutLockingPointers)
{
    CGeneralSetting* p = new CGeneralSetting(GS_MESSAGE_DELAY);
    CGeneralSetting::m_Map.Add(p);
    CGeneralSetting::Loop loop(true);
    ASSERT_NE(loop.m_pos, nullptr);
    auto ptr = loop.NextPtr(true, true, INFINITE);
    EXPECT_EQ(ptr.Get(), p);
    EXPECT_TRUE(ptr.IsLocked());
    EXPECT_TRUE(p->GetLock()->HasReadHold());
    EXPECT_EQ(loop.m_pos, nullptr);
}

TEST_F(ObjectMap, SnapshotsAndLookupsFromManyThreads)
{
    for (LONG n = 0; n < 200; ++n)
        CIntNrObject::m_Map.Add(NewRecord<CIntNrObject>(n));
    std::atomic<bool> broken { false };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                if (t == 0) {
                    CIntNrObject* p = CIntNrObject::m_Map.GetAt(i);
                    CIntNrObject::Ptr write(p, false, true, INFINITE);
                    p->m_bDeleted = !p->m_bDeleted;
                    p->m_strNumber.Format(u"%d", i);
                } else {
                    CIntNrObject::Loop loop;
                    loop.Sort();
                    if (loop.GetCount() > 200 || !CIntNrObject::m_Map.Exists(i))
                        broken = true;
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_FALSE(broken);
}

TEST_F(ObjectMap, SortReadsEachKeyUnderItsRecordsLock)
{
    // One thread rewrites the keys under the records' write holds, touching nothing else; the
    // others sort. A key read without its record's hold is a data race (ThreadSanitizer) and may
    // read a freed text (AddressSanitizer).
    std::vector<CDIDObject*> records;
    for (LONG n = 0; n < 50; ++n)
        records.push_back(CDIDObject::m_Map.Add(NewDID(n, u"+49 30 1")));
    std::atomic<bool> done { false };
    std::thread writer([&] {
        for (int i = 0; !done; ++i) {
            CDIDObject* p = records[static_cast<size_t>(i) % records.size()];
            CDIDObject::Ptr write(p, false, true, INFINITE);
            p->m_strDID.Format(u"+49 30 %d with a text too long to be kept in place", i);
        }
    });
    std::vector<std::thread> sorters;
    for (int t = 0; t < 3; ++t) {
        sorters.emplace_back([] {
            for (int i = 0; i < 40; ++i) {
                CDIDObject::Loop loop;
                loop.Sort();
            }
        });
    }
    for (auto& sorter : sorters)
        sorter.join();
    done = true;
    writer.join();
    CDIDObject::Loop loop;
    loop.Sort();
    EXPECT_EQ(loop.GetCount(), 50);
}

} // namespace
