/*
 * Tests CObjectMap, the per-type cache of records keyed by id, across several record types. Add
 * hands ownership of a heap record to the map and enables its lock. A Loop takes a snapshot of the
 * cached records; Sort orders the snapshot by the type's key with NaturalCompare, and Next or
 * NextPtr walks it. A key index, queried with AnyWithKey, finds records by a text field, and Add,
 * Assign and RemoveAll keep it in step. The threaded tests run a writer beside sorters or look-ups
 * and check that counts and keys come out whole.
 */
#include "StoreTestSupport.h"

#include "controls/NaturalCompare.h"

#include <algorithm>
#include <climits>
#include <random>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// Builds a heap record with only its id set. The map takes ownership once the record is added, so
// a record never added is the caller's to free.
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

// Drains the loop from its current position, so a second call returns nothing until Reset.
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
    // Add returns the record now cached under the id: here the same pointer, with its lock now
    // enabled.
    EXPECT_EQ(CDIDObject::m_Map.Add(p), p);
    EXPECT_TRUE(p->IsLockEnabled());
    EXPECT_EQ(CDIDObject::m_Map.GetAt(7), p);
    EXPECT_EQ(CDIDObject::m_Map.GetAt(8), nullptr);
    // A null record is refused and returned as null, leaving the count unchanged.
    EXPECT_EQ(CDIDObject::m_Map.Add(nullptr), nullptr);
    EXPECT_EQ(CDIDObject::m_Map.GetCount(), 1);
}

TEST_F(ObjectMap, AddOfACachedIdKeepsTheCachedRecordsAddress)
{
    CDIDObject* pCached = CDIDObject::m_Map.Add(NewDID(7, u"100"));
    CDIDObject* pNew = NewDID(7, u"200");
    pNew->m_nTavID = 3;
    // The new record's fields are copied into the cached record, which keeps its address, so
    // pointers held elsewhere see the new values. The new record itself is freed.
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

    // A missing id gets a placeholder marked deleted with id -1. The handle owns it, and it is
    // never cached.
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
    // Exists counts a deleted record and IsActive does not; an absent id fails both.
    EXPECT_TRUE(CDIDObject::m_Map.Exists(1));
    EXPECT_TRUE(CDIDObject::m_Map.IsActive(1));
    EXPECT_TRUE(CDIDObject::m_Map.Exists(2));
    EXPECT_FALSE(CDIDObject::m_Map.IsActive(2));
    EXPECT_FALSE(CDIDObject::m_Map.Exists(3));
    EXPECT_FALSE(CDIDObject::m_Map.IsActive(3));
    // Neither look-up leaves a hold on the record or on the map's lock.
    EXPECT_FALSE(pGone->GetLock()->IsHeldByThisThread());
    EXPECT_FALSE(CDIDObject::m_Map.m_Lock.IsHeldByThisThread());
}

TEST_F(ObjectMap, RemoveAllDeletesEveryRecord)
{
    // Emptying an already empty cache is allowed.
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
    // With nothing cached the snapshot is empty, so m_pos is null from the start and Sort leaves
    // it null.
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
    // Digits in the key compare by value, 2 before 9 before 10, which gives ids 2, 3, 1. The
    // deleted a1 is left out of the default loop.
    EXPECT_EQ(Ids(loop), (std::vector<LONG> { 2, 3, 1 }));
    EXPECT_FALSE(CDIDObject::m_Map.GetAt(1)->GetLock()->IsHeldByThisThread());

    CDIDObject::Loop all(true);
    all.Sort();
    // Loop(true) includes the deleted a1, and it sorts first.
    EXPECT_EQ(Ids(all), (std::vector<LONG> { 4, 2, 3, 1 }));
    // Reset goes back to the first record of the sorted order.
    all.Reset();
    EXPECT_EQ(all.Next()->m_strDID, u"a1");
}

TEST_F(ObjectMap, SortedLoopKeepsTheStableOrderOfNaturalCompare)
{
    // Numbers built from pieces that NaturalCompare treats in its own ways: leading zeros, white
    // space, case, and many numbers that compare equal.
    const char16_t* pieces[] = { u"+49", u" ", u"0", u"30", u"007", u"7", u"a", u"A", u"-", u"\x00a0", u"12", u"" };
    // A fixed seed keeps the 3000 numbers the same on every run. Each number takes 0 to 5 pieces,
    // so empty numbers occur too.
    std::mt19937 random(7);
    for (LONG n = 0; n < 3000; ++n) {
        CString number;
        for (int k = static_cast<int>(random() % 6); k > 0; --k)
            number += pieces[random() % std::size(pieces)];
        CDIDObject::m_Map.Add(NewDID(n, number));
    }
    CDIDObject::Loop loop;
    std::vector<CDIDObject*> expected = loop.m_listObjects.Vector(); // the snapshot's own order
    // Sort must match the stable sort of the snapshot's original order, so records that compare
    // equal keep the order they had when the loop was built.
    std::stable_sort(expected.begin(), expected.end(),
        [](CDIDObject* a, CDIDObject* b) { return NaturalCompare(a->m_strDID, b->m_strDID, true) < 0; });
    loop.Sort();
    EXPECT_EQ(loop.m_listObjects.Vector(), expected);
    // Sort leaves the loop at the first sorted record.
    EXPECT_EQ(loop.m_pos, loop.m_listObjects.GetData());
    for (CDIDObject* p : expected)
        ASSERT_FALSE(p->GetLock()->IsHeldByThisThread());
}

TEST_F(ObjectMap, EveryKeyedTypeSortsByItsOwnKey)
{
    // Sets the id and adds the record to its own type's map, found from the pointer's type.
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
    // Natural order gives k2, k9, k10; plain text order would put k10 first.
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
    // The names are equal, so only the id orders the records. The extremes include INT_MIN and
    // INT_MAX, whose difference does not fit in a LONG.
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
    // Read-only and locked: the pointer carries a read hold, and the loop moves past the only
    // record.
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
                // Thread 0 flips each record's deleted flag under a write pointer, while three
                // others sort snapshots.
                if (t == 0) {
                    CIntNrObject* p = CIntNrObject::m_Map.GetAt(i);
                    CIntNrObject::Ptr write(p, false, true, INFINITE);
                    p->m_bDeleted = !p->m_bDeleted;
                    p->m_strNumber.Format(u"%d", i);
                } else {
                    CIntNrObject::Loop loop;
                    loop.Sort();
                    // A flag change never removes a record, so every id must exist and no snapshot
                    // may exceed the 200 cached.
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
    // The writer stops only after every sorter has finished.
    done = true;
    writer.join();
    CDIDObject::Loop loop;
    loop.Sort();
    // Renames never add or remove records, so all 50 remain.
    EXPECT_EQ(loop.GetCount(), 50);
}

// The key index's hashes: of the text as it is, and one that gives every text the same hash, so
// that only the caller's match tells the records apart.
size_t TextHash(const CString& text)
{
    return std::hash<std::u16string_view>()(text);
}

size_t SameHash(const CString&)
{
    return 0;
}

// The ids of the cached DIDs numbered key (deleted ones too), found through the key index; each
// record is seen under its read hold.
std::vector<LONG> NumberedAs(CObjectMap<CDIDObject>::KeyHash hash, const CString& key)
{
    std::vector<LONG> ids;
    // The match returns false for every record, so each candidate the index offers is seen. The
    // equality check drops those that only share a hash.
    CDIDObject::m_Map.AnyWithKey(&CDIDObject::m_strDID, hash, key, [&](const CDIDObject& did) {
        EXPECT_TRUE(const_cast<CDIDObject&>(did).GetLock()->HasReadHold());
        if (did.m_strDID == key)
            ids.push_back(did.m_nID);
        return false;
    });
    // Candidates come in index order, so the ids are sorted before they are compared.
    std::sort(ids.begin(), ids.end());
    return ids;
}

TEST_F(ObjectMap, AKeyIsFoundThroughAddsAssignsAndRemoveAll)
{
    using Ids = std::vector<LONG>;
    for (auto hash : { &TextHash, &SameHash }) {
        SCOPED_TRACE(hash == &TextHash ? "text hash" : "one hash for every text");
        // Cached before the first look-up, which indexes them.
        CDIDObject::m_Map.Add(NewDID(1, u"100"));
        CDIDObject::m_Map.Add(NewDID(2, u"200"));
        CDIDObject::m_Map.Add(NewDID(3, u"100", true));
        // The deleted record 3 is indexed like the others.
        EXPECT_EQ(NumberedAs(hash, u"100"), (Ids { 1, 3 }));
        EXPECT_EQ(NumberedAs(hash, u"200"), (Ids { 2 }));
        EXPECT_EQ(NumberedAs(hash, u"300"), Ids {});

        // A record added under a cached id takes the cached record's place in the index too.
        CDIDObject::m_Map.Add(NewDID(2, u"300"));
        EXPECT_EQ(NumberedAs(hash, u"200"), Ids {});
        EXPECT_EQ(NumberedAs(hash, u"300"), (Ids { 2 }));
        CDIDObject changed = *CDIDObject::m_Map.GetAt(1);
        changed.m_strDID = u"400";
        // Assign moves record 1 from 100 to 400 in the index and leaves no hold behind.
        CDIDObject::m_Map.Assign(CDIDObject::m_Map.GetAt(1), changed);
        EXPECT_EQ(CDIDObject::m_Map.GetAt(1)->m_strDID, u"400");
        EXPECT_FALSE(CDIDObject::m_Map.GetAt(1)->GetLock()->IsHeldByThisThread());
        EXPECT_EQ(NumberedAs(hash, u"100"), (Ids { 3 }));
        EXPECT_EQ(NumberedAs(hash, u"400"), (Ids { 1 }));
        CDIDObject::m_Map.Add(NewDID(4, u"400"));
        EXPECT_EQ(NumberedAs(hash, u"400"), (Ids { 1, 4 }));

        // The first record the match takes ends the look-up.
        int nSeen = 0;
        // The match accepts the first record numbered 400, so AnyWithKey returns true after seeing
        // one record.
        EXPECT_TRUE(CDIDObject::m_Map.AnyWithKey(&CDIDObject::m_strDID, hash, u"400", [&](const CDIDObject& did) {
            ++nSeen;
            return did.m_strDID == u"400";
        }));
        EXPECT_EQ(nSeen, 1);
        // Only the records whose keys hash alike are offered to the match.
        EXPECT_EQ(
            CDIDObject::m_Map.AnyWithKey(&CDIDObject::m_strDID, hash, u"500", [](const CDIDObject&) { return true; }),
            hash == &SameHash);

        // RemoveAll clears the index too, and a record added afterwards is indexed again.
        CDIDObject::m_Map.RemoveAll();
        EXPECT_EQ(NumberedAs(hash, u"400"), Ids {});
        CDIDObject::m_Map.Add(NewDID(5, u"400"));
        EXPECT_EQ(NumberedAs(hash, u"400"), (Ids { 5 }));
        // Empties the cache, so the second hash's round starts on an empty cache and index.
        CDIDObject::m_Map.RemoveAll();
    }
}

TEST_F(ObjectMap, KeyLookUpsBesideAssignsFromOtherThreads)
{
    // One thread renames the records through the cache, the others look their keys up. A key
    // read without its record's hold, or the index read while it changes, is a data race
    // (ThreadSanitizer) and may read freed memory (AddressSanitizer).
    for (LONG n = 0; n < 40; ++n)
        CDIDObject::m_Map.Add(NewDID(n, u"+49 30 0"));
    // Each rename copies the cached record, changes its number and assigns it back, so the index
    // has to move the record under its new key.
    std::thread writer([] {
        for (int i = 0; i < 400; ++i) {
            const LONG nID = i % 40;
            CDIDObject changed = *CDIDObject::m_Map.GetAt(nID);
            changed.m_strDID.Format(u"+49 30 %d with a text too long to be kept in place", i);
            CDIDObject::m_Map.Assign(CDIDObject::m_Map.GetAt(nID), changed);
        }
    });
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([] {
            for (int i = 0; i < 400; ++i) {
                CString key;
                key.Format(u"+49 30 %d with a text too long to be kept in place", i);
                NumberedAs(&TextHash, key);
            }
        });
    }
    for (auto& reader : readers)
        reader.join();
    writer.join();
    // Each record is found by the last number it was given, and by no earlier one.
    for (int i = 360; i < 400; ++i) {
        CString key;
        key.Format(u"+49 30 %d with a text too long to be kept in place", i);
        // Record 7, for one, was last given 367 and before that 327, which must no longer find it.
        EXPECT_EQ(NumberedAs(&TextHash, key), std::vector<LONG> { i % 40 });
        key.Format(u"+49 30 %d with a text too long to be kept in place", i - 40);
        EXPECT_EQ(NumberedAs(&TextHash, key), std::vector<LONG> {});
    }
}

} // namespace
