/*
 * Checks SmartPointer's shared counting with a Probe whose destructor bumps a caller's int, so
 * each test reads how often the pointee was deleted. A null handle still starts with a count of
 * one, copies and assignments raise the shared count, and the object goes only when that count
 * reaches zero. A moved-from handle holds no object and reports a count of zero, and assigning
 * from it trips an assertion.
 */
#include <gtest/gtest.h>

#include <utility>

#include "include/SmartPointer.h"

namespace Orvex::Testing {
namespace {

// Counts its own deletions.
struct Probe {
    // The counter is held by reference so the test can still read it after the Probe is gone.
    explicit Probe(int& deletions) : deletions(deletions) {}
    ~Probe() { ++deletions; }
    int& deletions;
};

using Handle = SmartPointer<Probe>;

TEST(SmartPointer, NullHandleHasACountOfOne) {
    Handle empty;
    Handle null(nullptr);
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_EQ(empty.useCount(), 1);
    EXPECT_EQ(null.useCount(), 1);
    // Each null handle has its own count: copying empty lifts its count to 2 while null stays at
    // 1.
    Handle copy(empty);
    EXPECT_EQ(empty.useCount(), 2);
    EXPECT_EQ(null.useCount(), 1);
}

TEST(SmartPointer, TestsTrueOnlyWithAnObject) {
    int deletions = 0;
    Handle source(new Probe(deletions));
    EXPECT_TRUE(source);
    EXPECT_FALSE(Handle());
    const Handle taken(std::move(source));
    EXPECT_TRUE(taken);
    // After the move, source holds no object, so it tests false.
    EXPECT_FALSE(source);
}

TEST(SmartPointer, CopiesShareTheObjectUntilTheLastHandleGoes) {
    int deletions = 0;
    auto* first = new Handle(new Probe(deletions));
    Probe* object = first->get();
    auto* second = new Handle(*first);
    auto* third = new Handle;
    *third = *second;
    // third got its share by assignment and fourth by copy, so all four handles read 4.
    auto* fourth = new Handle(*third);
    for (Handle* handle : {first, second, third, fourth}) {
        EXPECT_EQ(handle->get(), object);
        EXPECT_EQ(handle->useCount(), 4);
    }
    EXPECT_EQ(&**fourth, object);
    EXPECT_EQ(&(*fourth)->deletions, &deletions);

    // Three deletions lower the count from 4 to 1 and leave the Probe alive; deleting second takes
    // the count to 0 and deletes the Probe once.
    delete first;
    delete third;
    delete fourth;
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(second->useCount(), 1);
    delete second;
    EXPECT_EQ(deletions, 1);
}

TEST(SmartPointer, AssignmentReleasesTheOldObject) {
    int oldDeletions = 0;
    int newDeletions = 0;
    Handle target(new Probe(oldDeletions));
    {
        Handle source(new Probe(newDeletions));
        // target's old Probe had a count of 1, so the assignment deletes it here rather than when
        // target leaves scope.
        target = source;
        EXPECT_EQ(oldDeletions, 1);
        EXPECT_EQ(source.useCount(), 2);
    }
    // source has left the block, but target's share keeps the new Probe alive with a count of 1.
    EXPECT_EQ(newDeletions, 0);
    EXPECT_EQ(target.useCount(), 1);
}

TEST(SmartPointer, AssigningTheSameObjectKeepsIt) {
    int deletions = 0;
    Handle handle(new Probe(deletions));
    Handle& same = handle;
    // Self-assignment keeps the count at 1 instead of releasing and deleting the object.
    handle = same;
    EXPECT_EQ(handle.useCount(), 1);
    Handle copy(handle);
    handle = copy;
    EXPECT_EQ(handle.useCount(), 2);
    EXPECT_EQ(deletions, 0);
    EXPECT_EQ(handle.get(), copy.get());
}

TEST(SmartPointer, MoveConstructionTakesOverTheShare) {
    int deletions = 0;
    Handle source(new Probe(deletions));
    Probe* object = source.get();
    {
        Handle target(std::move(source));
        EXPECT_EQ(target.get(), object);
        EXPECT_EQ(target.useCount(), 1);
        EXPECT_EQ(source.get(), nullptr);
        // A moved-from handle has no counter, so it reads 0, and a copy of it has none either.
        EXPECT_EQ(source.useCount(), 0);
        Handle copyOfNothing(source);
        EXPECT_EQ(copyOfNothing.useCount(), 0);
    }
    EXPECT_EQ(deletions, 1);
}

TEST(SmartPointerDeathTest, AssignmentFromAHandleWithoutACount) {
    int deletions = 0;
    Handle source(new Probe(deletions));
    Handle target(std::move(source));
    // source has no counter after the move, so the copy assignment fails its assert on
    // other.counter, reported with the operator's full signature.
    EXPECT_DEATH(target = source, "SmartPointer:[0-9]+: Orvex::SmartPointer<T>& Orvex::SmartPointer<T>::operator=\\(const Orvex::SmartPointer<T>&\\) \\[with T = .*\\]: Assertion `other.counter' failed\\.");
}

}  // namespace
}  // namespace Orvex::Testing
