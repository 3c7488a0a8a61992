// The files that the ladder and screen monitors read when they start: which ladder blocks the
// tasks run, and which tags of the panel the screens use.
#pragma once

#include "platform/os/installation.h"
#include "platform/os/status.h"
#include "studio/model/application.h"

namespace orvek::appfile {

inline constexpr std::string_view kLadderBlockInfoFile = "LBlockInfo.bin";

/// The blocks of the power-on and global lists, then those of each screen's three lists.
Bytes LadderBlockInfo(const model::Application& app);
Status WriteLadderBlockInfoFile(const model::Application& app,
                                const os::Installation& installation);

/// The address of every tag of the panel's own node that anything refers to, in list order.
Bytes PanelTagInfo(const model::Application& app);
Status WritePanelTagInfoFile(const model::Application& app, const os::Installation& installation);

}  // namespace orvek::appfile
