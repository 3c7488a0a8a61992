#include "formats/logged_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace orvek::formats {
namespace {

TEST(LoggedPartWalk, StepsHeadByHeadUntilAHeadEndsThePartOrValuesPassIt) {
  struct Case {
    std::uint8_t ending;      ///< The byte after two heads of two 16-bit values each.
    std::uint32_t lastCount;  ///< The second head's count.
    std::vector<std::uint32_t> counts;
  };
  // A day of 0 ends a part in RAM, 0xFF in flash; a count that passes the part ends it too.
  for (const Case& each : {Case{0x00, 2, {2, 2}}, Case{0xFF, 2, {2, 2}}, Case{0x07, 2, {2, 2}},
                           Case{0x00, 1000, {2}}}) {
    std::vector<std::uint8_t> part(48, each.ending);
    LoggedPageHead head{.day = 26, .month = 12, .year = 26};
    head.SetCount(2);
    std::memcpy(part.data(), &head, sizeof head);
    head.SetCount(each.lastCount);
    std::memcpy(part.data() + 14, &head, sizeof head);
    std::vector<std::uint32_t> counts;
    for (LoggedPartWalk walk(part, 2); walk.Head() != nullptr && walk.Holds(walk.Head()->Count());
         walk.Next()) {
      counts.push_back(walk.Head()->Count());
    }
    EXPECT_EQ(counts, each.counts) << int(each.ending) << " " << each.lastCount;
  }
}

TEST(LoggedPages, AreOrderedOldestFirstRoundTheRingAndTheCentury) {
  const auto stamp = [](int year, int month, int day, int hour) {
    return StampSeconds({.day = std::uint8_t(day),
                         .month = std::uint8_t(month),
                         .year = std::uint8_t(year),
                         .hour = std::uint8_t(hour)});
  };
  struct Case {
    std::vector<std::uint32_t> stamps;  ///< In the order of the pages in flash.
    std::vector<int> oldestFirst;
  };
  for (const Case& each :
       {Case{{stamp(26, 12, 27, 9), stamp(26, 12, 26, 10), stamp(26, 12, 26, 20)}, {1, 2, 0}},
        Case{{stamp(0, 1, 1, 0), stamp(99, 12, 31, 22), stamp(99, 12, 31, 23)}, {1, 2, 0}},
        Case{{stamp(26, 1, 1, 0)}, {0}}}) {
    std::vector<std::uint32_t> stamps = each.stamps;
    std::vector<int> order;
    for (int i = 0; i < int(stamps.size()); ++i) order.push_back(i);
    OrderOldestFirst(stamps.data(), order.data(), order.size());
    EXPECT_EQ(order, each.oldestFirst);
  }
}

}  // namespace
}  // namespace orvek::formats
