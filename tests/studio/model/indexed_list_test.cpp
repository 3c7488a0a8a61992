/*
 * Checks that an IndexedList finds its elements by id and that neither id nor address changes when
 * elements are inserted, sorted, or taken out and put back. Other tests here rely on this when
 * they hold references to nodes and blocks across later insertions. Ids also differ between lists,
 * and a copied list keeps the ids but holds elements of its own.
 */
#include "studio/model/indexed_list.h"

#include <gtest/gtest.h>

#include <string>

namespace orvek::model {
namespace {

struct Item {
  Id<struct ItemKind> id;
  std::string name;
};

TEST(IndexedList, ElementsKeepTheirIdAndAddressWhateverTheOrder) {
  IndexedList<Item> list;
  Item& b = list.Append({.name = "b"});
  Item& a = list.Insert(list.begin(), {.name = "a"});
  EXPECT_EQ(list.front().name, "a");
  EXPECT_EQ(list.Find(b.id), &b);
  list.StableSort([](const Item& x, const Item& y) { return x.name > y.name; });
  EXPECT_EQ(list.front().id, b.id);
  EXPECT_EQ(list.Find(a.id), &a);
  EXPECT_EQ(list.PositionOf(a.id), 1u);

  std::unique_ptr<Item> taken = list.Take(a.id);
  EXPECT_FALSE(list.Contains(taken->id));
  // The id is copied first, since taken is null once it has been moved into Reinsert.
  const auto id = taken->id;
  list.Reinsert(list.begin(), std::move(taken));
  EXPECT_EQ(list.front().id, id);
  // An empty id matches nothing, so Erase reports false.
  EXPECT_FALSE(list.Erase(Id<struct ItemKind>{}));
}

TEST(IndexedList, TwoListsNeverShareAnIdAndACopyKeepsThem) {
  IndexedList<Item> first;
  IndexedList<Item> second;
  const auto one = first.Append({.name = "one"}).id;
  const auto other = second.Append({.name = "other"}).id;
  EXPECT_NE(one, other);
  const IndexedList<Item> copy = first;
  EXPECT_EQ(copy.front().id, one);
  EXPECT_NE(&copy.front(), &first.front());
  // An element that the list already has gets a new id when it comes in a second time.
  IndexedList<Item> twice = first;
  const auto again = twice.Append(first.front()).id;
  EXPECT_NE(again, one);
  EXPECT_EQ(twice.size(), 2u);
}

}  // namespace
}  // namespace orvek::model
