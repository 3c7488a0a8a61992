// Which class each kind of object is built as.
#pragma once

#include <memory>

#include "studio/objects/panel_object.h"

namespace orvek::objects {

/// A new object of the kind, with its defaults; the kinds of older files become their newer
/// equivalents. Null for a kind that no class builds.
std::unique_ptr<PanelObject> MakeObject(ObjectTypeCode kind);

}  // namespace orvek::objects
