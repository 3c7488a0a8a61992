// The tag list that a meter's or bar graph's pages choose from, and the tag definitions behind
// it, as the configuration program offers them while a sheet is open.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/common/numeric_entry.h"

namespace orvek::plugins {

/// One tag as the list shows it: "address ( name )", and its size in bytes.
struct TagChoice {
  std::string text;
  std::uint8_t size = 2;
  bool operator==(const TagChoice&) const = default;
};
using TagChoices = std::vector<TagChoice>;

/// The size of the tag at a position of the list: 2 where none stands there.
inline int GetPickListTagSize(const TagChoices& list, int position) {
  return position >= 0 && position < static_cast<int>(list.size())
             ? list[static_cast<std::size_t>(position)].size
             : 2;
}

class SheetTags {
 public:
  /// The readable register tags, as the program hands them over.
  virtual TagChoices Tags() const = 0;
  /// The value type that suits the tag at the position: BCD for a tag of a node whose driver
  /// keeps BCD, unsigned for any other and where no tag stands.
  virtual ValueType DataTypeForTag(int position) const = 0;
  /// Opens the program's tag definitions and, once they close, gives the position that the tag
  /// at `position` has in the list as it now stands: -1 when that tag is gone, or none was named.
  virtual int DefineTags(int position) = 0;

 protected:
  ~SheetTags() = default;
};

}  // namespace orvek::plugins
