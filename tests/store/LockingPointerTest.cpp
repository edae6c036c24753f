/*
 * Tests the lock machinery of the cached records: what a CDBaseObject copy takes, how a record's
 * lock reports which hold this thread has, and the locking pointer Ptr with its ReadPtr form. A
 * Ptr is built from a record, a read-only flag, a lock flag and a timeout. It takes a read or
 * write hold on the record's lock and gives it up when unlocked, reassigned or destroyed. Holds
 * are re-entrant on one thread, so several tests check from a second thread whether a lock is
 * really free.
 */
#include "StoreTestSupport.h"

#include <atomic>

namespace {

TEST(DBaseObject, CopyTakesIdAndDeletedFlagButNeverTheLock)
{
    CDIDObject source;
    source.m_nID = 42;
    source.m_bDeleted = true;
    source.SetLockEnabled(true);
    ASSERT_TRUE(source.GetLock()->AcquireWrite(INFINITE));

    // The copy takes the id and m_bDeleted but not the lock flag or the lock: it gets its own
    // lock, which nobody holds.
    CDIDObject copy(source);
    EXPECT_EQ(copy.m_nID, 42);
    EXPECT_TRUE(copy.m_bDeleted);
    EXPECT_FALSE(copy.IsLockEnabled());
    EXPECT_NE(copy.GetLock(), source.GetLock());
    EXPECT_FALSE(copy.GetLock()->IsHeldByThisThread());

    CDIDObject assigned;
    assigned.SetLockEnabled(true);
    assigned = source;
    EXPECT_EQ(assigned.m_nID, 42);
    EXPECT_TRUE(assigned.IsLockEnabled()); // the target's flag stays
    EXPECT_FALSE(assigned.GetLock()->IsHeldByThisThread());

    // Another thread can take the copies' locks while the source is held.
    std::atomic<bool> free { false };
    OnOtherThread([&] {
        // A timeout of 0 tries once: the copies' locks are free, while the source's write hold
        // blocks even a read.
        free = copy.GetLock()->AcquireWrite(0) && assigned.GetLock()->AcquireWrite(0)
            && !source.GetLock()->AcquireRead(0);
        copy.GetLock()->ReleaseAll();
        assigned.GetLock()->ReleaseAll();
    });
    EXPECT_TRUE(free);
    source.GetLock()->ReleaseWrite();
}

TEST(DBaseObject, DeleteAllObjectsSkipsNullAndEmptiesTheArray)
{
    CObArray arr;
    arr.Add(new CTavObject);
    arr.Add(nullptr);
    arr.Add(new CForbiddenDestination);
    CDBaseObject::DeleteAllObjects(arr); // leak detection would notice a missed element
    EXPECT_EQ(arr.GetSize(), 0);
}

TEST(LockObject, AnswersWhetherAndHowThisThreadHoldsTheLock)
{
    CTavObject tav;
    bool bWrite = true;
    EXPECT_FALSE(tav.IsLockedByThisThread(bWrite));
    EXPECT_TRUE(bWrite); // untouched on false

    tav.GetLock()->AcquireRead(INFINITE);
    EXPECT_TRUE(tav.IsLockedByThisThread(bWrite));
    EXPECT_FALSE(bWrite);
    EXPECT_TRUE(tav.IsReadLockedByThisThread());

    // The writer with read holds as well is the writer, not a reader.
    tav.GetLock()->AcquireWrite(INFINITE);
    EXPECT_TRUE(tav.IsLockedByThisThread(bWrite));
    EXPECT_TRUE(bWrite);
    EXPECT_FALSE(tav.IsReadLockedByThisThread());

    std::atomic<bool> seenByOther { true };
    OnOtherThread([&] {
        bool b = false;
        seenByOther = tav.IsLockedByThisThread(b);
    });
    EXPECT_FALSE(seenByOther);
    tav.GetLock()->ReleaseAll();
    EXPECT_FALSE(tav.IsLockedByThisThread(bWrite));
}

TEST(LockingPointer, CopyOfALockedWritePointerHoldsASecondWriteHold)
{
    CTavObject tav;
    {
        // A write pointer (read-only false, lock true). These checks show a write hold counting
        // 0x10000 in the hold count and a read hold counting 1.
        CTavObject::Ptr p(&tav, false, true, INFINITE);
        ASSERT_TRUE(p.IsLocked());
        EXPECT_EQ(tav.GetLock()->GetHoldCount(), 0x10000u);
        {
            // Copying a locked write pointer takes a second write hold on the same thread rather
            // than sharing the first.
            CTavObject::Ptr copy(p);
            EXPECT_TRUE(copy.IsLocked());
            EXPECT_FALSE(copy.IsReadOnly());
            EXPECT_EQ(copy.Get(), &tav);
            EXPECT_EQ(tav.GetLock()->GetHoldCount(), 0x20000u);
        }
        EXPECT_EQ(tav.GetLock()->GetHoldCount(), 0x10000u);
        p.Unlock();
        EXPECT_EQ(tav.GetLock()->GetHoldCount(), 0u);
        EXPECT_TRUE(p.Lock(true, INFINITE)); // may be locked again
        // Lock(true, ...) takes a read hold, counted as 1.
        EXPECT_EQ(tav.GetLock()->GetHoldCount(), 1u);
    }
    EXPECT_FALSE(tav.GetLock()->IsHeldByThisThread());
}

TEST(LockingPointer, UnlockedCopyHoldsNothingAndReadPtrLocksAtOnce)
{
    CDIDObject did;
    // With the lock flag false, neither the pointer nor its copy takes a hold.
    CDIDObject::Ptr unlocked(&did, true, false, INFINITE);
    CDIDObject::Ptr copy(unlocked);
    EXPECT_FALSE(copy.IsLocked());
    EXPECT_FALSE(did.GetLock()->IsHeldByThisThread());

    // ReadPtr takes its read hold when constructed.
    CDIDObject::ReadPtr read(&did);
    EXPECT_TRUE(read.IsLocked());
    EXPECT_TRUE(read.IsReadOnly());
    EXPECT_EQ(did.GetLock()->GetHoldCount(), 1u);
    read->m_strDID = u"123";
    EXPECT_EQ((*read).m_strDID, u"123");
}

TEST(LockingPointer, AssignmentReleasesTheOldHoldAndTakesTheSourcesKind)
{
    CTavObject first;
    CTavObject second;
    CTavObject::Ptr target(&first, false, true, INFINITE);
    CTavObject::Ptr source(&second, true, true, INFINITE);
    // The target gives up its write hold on the first record and takes a read hold of its own on
    // the second, becoming read-only like the source.
    target = source;
    EXPECT_FALSE(first.GetLock()->IsHeldByThisThread());
    EXPECT_EQ(second.GetLock()->GetHoldCount(), 2u); // two read holds, one per pointer
    EXPECT_TRUE(target.IsReadOnly());
    EXPECT_EQ(target.Get(), &second);

    // Assigning an empty read-only pointer drops the target's hold on the second record.
    target = CTavObject::Ptr(true);
    EXPECT_EQ(second.GetLock()->GetHoldCount(), 1u);
    EXPECT_TRUE(target.IsNull());
    EXPECT_FALSE(target.IsLocked());
}

TEST(LockingPointer, CopiesOfTheNullPointerWorkOnTheDummyLock)
{
    // A Ptr copied from g_NullPtr points at nothing, yet its holder's lock is g_NullObjectLock, so
    // Lock and Unlock still work without a record.
    CLockPtrObject<CGeneralSetting>::Ptr p(g_NullPtr);
    EXPECT_EQ(p.m_pObject, g_NullPtr.m_pObject);
    EXPECT_EQ(p.m_pObject, nullptr);
    EXPECT_TRUE(p.IsReadOnly());
    EXPECT_FALSE(p.IsLocked());
    EXPECT_EQ(p.m_pHolder->m_pLock, &g_NullObjectLock);
    EXPECT_TRUE(p.Lock(true, INFINITE));
    EXPECT_TRUE(g_NullObjectLock.IsHeldByThisThread());
    p.Unlock();
    EXPECT_FALSE(g_NullObjectLock.IsHeldByThisThread());
    EXPECT_EQ(p.Get(), nullptr);
}

TEST(LockingPointer, LockWithATimeOutStaysUnlockedWhenTheRecordIsBusy)
{
    CMailboxObject mailbox;
    std::atomic<bool> holding { false };
    std::atomic<bool> release { false };
    std::thread writer([&] {
        mailbox.GetLock()->AcquireWrite(INFINITE);
        holding = true;
        while (!release)
            std::this_thread::yield();
        mailbox.GetLock()->ReleaseWrite();
    });
    // Waits until the writer holds the record, so the timed attempt below is sure to meet a busy
    // lock.
    while (!holding)
        std::this_thread::yield();
    // A timeout of 0 makes the read attempt fail at once, and the pointer stays unlocked.
    CMailboxObject::Ptr p(&mailbox, true, true, 0);
    EXPECT_FALSE(p.IsLocked());
    release = true;
    writer.join();
    // Once the writer has released, the same pointer can still lock.
    EXPECT_TRUE(p.Lock(true, INFINITE));
}

} // namespace
