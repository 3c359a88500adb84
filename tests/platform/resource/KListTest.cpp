/*
 * Exercises the intrusive KList: objects derive from KObjectListable and carry the links
 * themselves, while the list keeps first, last and count. Each test checks the forward order
 * through the list's iterator and the backward order through the previous links, so both chains
 * must stay in step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/resource/KList.h"

namespace {

struct Item : KObjectListable {
    explicit Item(int v) : value(v) {}
    int value;
};

std::vector<int> Forward(const KList<Item>& list) {
    std::vector<int> values;
    for (Item* item : list) values.push_back(item->value);
    return values;
}

std::vector<int> Backward(const KList<Item>& list) {
    std::vector<int> values;
    // Walks from last over previous, apart from the iterator, so a broken previous link shows even
    // when the forward order is right.
    for (KObjectListable* p = list.last; p; p = p->previous)
        values.push_back(static_cast<Item*>(p)->value);
    return values;
}

TEST(KList, AppendAndPrependKeepBothDirectionsLinked) {
    Item a(1), b(2), c(3), d(0);
    KList<Item> list;
    list.append(&a);
    list.append(&b);
    list.append(&c);
    list.prepend(&d);
    EXPECT_EQ(Forward(list), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Backward(list), (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(list.count, 4);
    EXPECT_EQ(list.first, &d);
    EXPECT_EQ(list.last, &c);
}

TEST(KList, RemoveRelinksFromAnyPlace) {
    struct Case {
        int removed;
        std::vector<int> left;
    };
    // The cases remove the head, a middle item and the tail, so relinking is checked at each
    // position.
    for (const Case& test : std::vector<Case>{{0, {1, 2}}, {1, {0, 2}}, {2, {0, 1}}}) {
        Item items[] = {Item(0), Item(1), Item(2)};
        KList<Item> list;
        for (Item& item : items) list.append(&item);
        list.remove(&items[test.removed]);
        EXPECT_EQ(Forward(list), test.left) << "removed " << test.removed;
        EXPECT_EQ(Backward(list), (std::vector<int>(test.left.rbegin(), test.left.rend())));
        EXPECT_EQ(list.count, 2);
        // A second remove of the same object changes nothing.
        list.remove(&items[test.removed]);
        EXPECT_EQ(list.count, 2);
    }
}

TEST(KList, LastRemovalEmptiesTheList) {
    Item a(1);
    KList<Item> list;
    list.append(&a);
    list.remove(&a);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
    // After the list has been emptied, a prepend must set both first and last to the single item.
    list.prepend(&a);
    EXPECT_EQ(list.first, &a);
    EXPECT_EQ(list.last, &a);
}

// The iterator must not need the current item once its body has run, because the body unlinks and
// deletes it. The test still sees all four values and ends with an empty list.
TEST(KList, ObjectsCanBeDeletedWhileIterating) {
    KList<Item> list;
    for (int i = 0; i < 4; ++i) list.append(new Item(i));
    std::vector<int> seen;
    for (Item* item : list) {
        seen.push_back(item->value);
        list.remove(item);
        delete item;
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.first, nullptr);
}

}  // namespace
