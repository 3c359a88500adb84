/*
 * Tests for the engine's core containers and base classes, driven only through their public calls:
 * OCollection's growth, slot reuse and index checks, OFamilyMember's two-way sibling links,
 * ORefObject's counting, the O_SINGLETON lifecycle and OIdx validity. Fatal misuse is checked with
 * EXPECT_PANIC, whose body installs a LogCapture, and with EXPECT_ABORT, which runs without one.
 * Both take the expected message as a regular expression, which is why parentheses and brackets
 * are escaped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/OCollection.h"
#include "engine/core/OFamilyMember.h"
#include "engine/core/OIdx.h"
#include "engine/core/ORefObject.h"
#include "engine/core/Singleton.h"
#include "tests/engine/graphics/RecordingLogger.h"
#include "tests/support/Death.h"
#include "tests/support/LogCapture.h"

using testsupport::LogCapture;

namespace {

TEST(OCollection, GrowsTo20ThenByOnePointTwo) {
    OCollection<int> c;
    // Each pair is (adds done so far, expected capacity): the first add allocates 20, then each
    // growth multiplies by 1.2 and truncates, 20 to 24, 24 to 28 (from 28.8), 28 to 33 (from
    // 33.6).
    std::vector<std::pair<int, int>> expected = {{1, 20}, {20, 20}, {21, 24}, {25, 28}, {29, 33}};
    int added = 0;
    for (auto [count, capacity] : expected) {
        // With nothing removed, Add returns the index it filled, which equals the count of earlier
        // adds.
        for (; added < count; ++added) EXPECT_EQ(c.Add(added), added);
        EXPECT_EQ(c.GetCapacity(), capacity) << "after " << count << " adds";
    }
    EXPECT_EQ(c.GetOccupied(), 29);
    EXPECT_EQ(c[28], 28);
}

// c[3] refers into the very storage that the 21st add reallocates, so this passes only if Add
// takes the value before the old slots go.
TEST(OCollection, AddingAValueFromTheCollectionItselfSurvivesGrowth) {
    OCollection<int> c;
    for (int i = 0; i < 20; ++i) c.Add(100 + i);
    // The 21st add reallocates the slots its argument refers to.
    EXPECT_EQ(c.Add(c[3]), 20);
    EXPECT_EQ(c[20], 103);
}

// Removed slots queue in removal order, so 0 comes back before 1, and only then does Add append a
// fresh slot 2.
TEST(OCollection, FreedSlotsAreReusedFirstInFirstOut) {
    OCollection<int> c;
    c.Add(10);
    c.Add(11);
    c.Remove(0);
    c.Remove(1);
    EXPECT_EQ(c.Add(), 0);
    EXPECT_EQ(c[0], 0) << "a reused slot is zeroed";
    EXPECT_EQ(c.Add(), 1);
    EXPECT_EQ(c.Add(), 2);
    EXPECT_EQ(c.GetSize(), 3);
    // The tail left over from the emptied list is reset by the next remove.
    c.Remove(2);
    c.Remove(0);
    // Slot 2 was removed before slot 0, so it is handed out first: reuse follows removal order,
    // not index order.
    EXPECT_EQ(c.Add(), 2);
    EXPECT_EQ(c.Add(), 0);
}

TEST(OCollection, ReuseWaitsForTheDelay) {
    OCollection<int> c;
    c.SetReuseDelay(5);
    c.SetCurrentStamp(100);
    c.Add();
    c.Add();
    c.Remove(0);
    // Slot 0 was removed at stamp 100 with a delay of 5, so it becomes reusable only from stamp
    // 105.
    c.SetCurrentStamp(104);
    EXPECT_EQ(c.Add(), 2) << "slot 0 rests until stamp 105";
    c.SetCurrentStamp(105);
    EXPECT_EQ(c.Add(), 0);
}

TEST(OCollection, IsValidOnlyForOccupiedSlots) {
    OCollection<int> c;
    c.Add();
    c.Add();
    c.Remove(1);
    EXPECT_TRUE(c.IsValid(0));
    EXPECT_FALSE(c.IsValid(1));
    EXPECT_FALSE(c.IsValid(2));
    // Freed, past-the-end and negative indices all report invalid.
    EXPECT_FALSE(c.IsValid(-1));
    c.Clear();
    EXPECT_FALSE(c.IsValid(0));
    EXPECT_EQ(c.GetSize(), 0);
    EXPECT_EQ(c.Add(), 0);
}

// The panic text names the instantiated type and the method together with the offending index.
TEST(OCollectionDeathTest, BadIndexPanicsWithTheInstanceName) {
    EXPECT_PANIC(
        {
            LogCapture capture;
            OCollection<int> c;
            c.Add();
            c.Remove(3);
        },
        "OCollection<int>::Remove\\(\\) - invalid index \\(3\\)");
}

// Reading a freed slot must stop the process even when no logger is installed to receive the
// panic.
TEST(OCollectionDeathTest, BadIndexAbortsEvenWithoutALogger) {
    EXPECT_ABORT(
        {
            OCollection<int> c;
            c.Add();
            c.Remove(0);
            (void)c[0];
        },
        "OCollection<int>::operator \\[\\]: invalid index \\(0\\)");
}

// A minimal family member whose one-character name makes child order printable as a string.
struct Node : OFamilyMember<Node> {
    char name;
    explicit Node(char n) : name(n) {}
};

// Reads the children front to back through older siblings, then rebuilds the same string from the
// last child through newer siblings; a mismatch means one direction of links is broken.
std::string ChildOrder(const Node& parent) {
    std::string order;
    for (Node* n = parent.GetFirstChild(); n; n = n->GetOlderSibling()) order += n->name;
    // Walk back from the last child, so both directions stay consistent.
    std::string back;
    for (Node* n = parent.GetLastChild(); n; n = n->GetNewerSibling()) back = n->name + back;
    EXPECT_EQ(order, back);
    return order;
}

// Adding a, b, then c yields "cba", so each new child goes first; the cases remove the last,
// middle and first child, and the victim must come back fully unlinked.
TEST(OFamilyMember, NewestChildComesFirstAndRemovalRelinks) {
    struct Case {
        char remove;
        const char* left;
    };
    for (Case c : {Case{'b', "ca"}, Case{'c', "ba"}, Case{'a', "cb"}}) {
        // The node named d carries the name 'c', which is what the cases and the victim choice
        // refer to.
        Node parent('p'), a('a'), b('b'), d('c');
        parent.AddChild(&a);
        parent.AddChild(&b);
        parent.AddChild(&d);
        EXPECT_EQ(ChildOrder(parent), "cba");
        Node* victim = c.remove == 'a' ? &a : c.remove == 'b' ? &b : &d;
        parent.RemoveChild(victim);
        EXPECT_EQ(ChildOrder(parent), c.left) << "removing " << c.remove;
        EXPECT_EQ(victim->GetParent(), nullptr);
        EXPECT_EQ(victim->GetOlderSibling(), nullptr);
        EXPECT_EQ(victim->GetNewerSibling(), nullptr);
    }
    // Removing the only child must clear both ends of the parent's list.
    Node parent('p'), only('o');
    parent.AddChild(&only);
    parent.RemoveChild(&only);
    EXPECT_EQ(parent.GetFirstChild(), nullptr);
    EXPECT_EQ(parent.GetLastChild(), nullptr);
}

TEST(OFamilyMemberDeathTest, MisuseIsFatal) {
    EXPECT_PANIC(
        {
            LogCapture capture;
            Node parent('p');
            Node other('o');
            Node child('c');
            parent.AddChild(&child);
            other.AddChild(&child);
        },
        "Child already has a parent");
    EXPECT_PANIC(
        {
            LogCapture capture;
            Node parent('p');
            Node child('c');
            Node stranger('s');
            parent.AddChild(&child);
            parent.RemoveChild(&stranger);
        },
        "Invalid parameter");
}

// The object lives on the stack, so reaching zero must only report the count and never delete it.
TEST(ORefObject, CountsWithoutDeleting) {
    ORefObject object;
    object.AddRef();
    object.AddRef();
    EXPECT_EQ(object.Release(), 1);
    EXPECT_EQ(object.Release(), 0);
    EXPECT_EQ(object.GetRefCount(), 0);
}

TEST(ORefObjectDeathTest, ReleaseBelowZeroIsFatal) {
    EXPECT_PANIC(
        {
            LogCapture capture;
            ORefObject object;
            object.Release();
        },
        "ORefObject::Release\\(\\) - Assertion -> RefCount>=0 <- failed");
}

// Destroying an object still holding a reference logs a warning with the remaining count instead
// of failing.
TEST(ORefObject, DestroyingAHeldObjectWarns) {
    LogCapture capture;
    { ORefObject object; object.AddRef(); }
    EXPECT_TRUE(capture.Contains("# WARNING # ORefObject::~ORefObject() - RefCount = 1"));
}

class OTestManager {
    O_SINGLETON(OTestManager);
};

// RecordingLogger stores each line prefixed with its level; a Delete with no instance writes
// nothing, so only two lines appear.
TEST(Singleton, NewAndDeleteAreLoggedAtLevelTwo) {
    RecordingLogger log;
    EXPECT_FALSE(OTestManager::Exists());
    OTestManager* created = OTestManager::New();
    EXPECT_EQ(OTestManager::G(), created);
    OTestManager::Delete();
    OTestManager::Delete();  // nothing left to delete: no line
    EXPECT_FALSE(OTestManager::Exists());
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"2 New singleton: OTestManager", "2 Delete singleton: OTestManager"}));
}

// A second New and a G with no instance each fail the assertion printed in the message.
TEST(SingletonDeathTest, SecondNewAndMissingInstanceAreFatal) {
    EXPECT_PANIC(
        {
            LogCapture capture;
            OTestManager::New();
            OTestManager::New();
        },
        "OTestManager::New\\(\\) - Assertion -> Instance == NULL <- failed");
    EXPECT_PANIC(
        {
            LogCapture capture;
            OTestManager::G();
        },
        "OTestManager::G\\(\\) - Assertion -> Instance != NULL <- failed");
}

// A default OIdx is invalid; one built from an int is valid and converts back for arithmetic.
TEST(OIdx, ValidityAndConversion) {
    OIdx none;
    OIdx three = 3;
    EXPECT_TRUE(none.IsNotValid());
    EXPECT_TRUE(three.IsValid());
    EXPECT_EQ(three + 1, 4);
}

}  // namespace
