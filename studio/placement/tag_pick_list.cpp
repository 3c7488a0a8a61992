/*
 * Builds the filtered tag list and converts between its positions and the tags. The list and both
 * look-ups walk app.tags with the same Passes test, which is what makes their positions agree; a
 * position means nothing under other filters or after the tags have changed.
 * PositionAfterTagChange bridges such a change by comparing two lists by tag id.
 */
#include "studio/placement/tag_pick_list.h"

namespace orvek::placement {
namespace {

bool Passes(const model::Tag& tag, model::KindFilter kind, model::AccessFilter access) {
  return model::Accepts(kind, tag.kind) && model::Accepts(access, tag.access);
}

}  // namespace

TagPickList BuildTagChoiceList(const model::Application& app, model::KindFilter kind,
                               model::AccessFilter access) {
  TagPickList list;
  for (const model::Tag& tag : app.tags) {
    if (!Passes(tag, kind, access)) continue;
    const std::uint8_t bytes = tag.kind == model::DataKind::Register ? tag.byteCount : 0;
    list.push_back({tag.DisplayText(), bytes, tag.id});
  }
  return list;
}

const model::Tag* GetNthTagOfType(const model::Application& app, model::KindFilter kind,
                                  model::AccessFilter access, int position) {
  if (position < 0) return nullptr;
  for (const model::Tag& tag : app.tags) {
    // The countdown runs only for tags that pass, so position 2 gives the third passing tag.
    if (Passes(tag, kind, access) && position-- == 0) return &tag;
  }
  return nullptr;
}

int GetTagIndexOfType(const model::Application& app, model::KindFilter kind,
                      model::AccessFilter access, model::TagId id) {
  int position = 0;
  for (const model::Tag& tag : app.tags) {
    if (!Passes(tag, kind, access)) continue;
    if (tag.id == id) return position;
    ++position;
  }
  return -1;
}

// If the first of three tags is deleted, position 1 of the old list becomes 0 in the new one.
int PositionAfterTagChange(const TagPickList& before, int position, const TagPickList& after) {
  if (position < 0 || position >= static_cast<int>(before.size())) return -1;
  const model::TagId tag = before[static_cast<std::size_t>(position)].tag;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (after[i].tag == tag) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace orvek::placement
