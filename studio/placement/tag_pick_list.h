// The tag lists that the object plug-ins' dialogs choose from: the tags that pass a kind and an
// access filter, in the application's order, each shown with its address first. A dialog answers
// with a position in the list, which the same filter turns back into the tag.
#pragma once

#include <string>
#include <vector>

#include "studio/model/application.h"

namespace orvek::placement {

struct TagPickEntry {
  std::string text;  ///< "address ( name )", or "address_bb ( name )" for a bit of a register.
  std::uint8_t byteCount = 0;  ///< 1, 2 or 4 for a register, 0 for a bit.
  model::TagId tag;
};
using TagPickList = std::vector<TagPickEntry>;

/// The tags of the application that pass both filters, in its order.
TagPickList BuildTagChoiceList(const model::Application& app, model::KindFilter kind,
                               model::AccessFilter access);

/// The tag at a position of the list of these filters; none beyond its end.
const model::Tag* GetNthTagOfType(const model::Application& app, model::KindFilter kind,
                                  model::AccessFilter access, int position);

/// The position of a tag in the list of these filters; -1 when it is not there.
int GetTagIndexOfType(const model::Application& app, model::KindFilter kind,
                      model::AccessFilter access, model::TagId tag);

/// The position in `after` of the tag at `position` of `before`, as a list shows its choice again
/// once the tag definitions have changed it: the same tag wherever it now stands, not whatever
/// tag took its old place. -1 when the tag is gone or the position named none.
int PositionAfterTagChange(const TagPickList& before, int position, const TagPickList& after);

/// The filters of the bit button and bit lamp: readable bits, for the list and its look-ups.
inline constexpr model::KindFilter kBitObjectKinds = model::KindFilter::Bits;
inline constexpr model::AccessFilter kBitObjectAccess = model::AccessFilter::Readable;

}  // namespace orvek::placement
