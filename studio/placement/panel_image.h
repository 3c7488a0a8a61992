// Panel pixels as the PC shows them, for the previews of the placement's dialogs.
#pragma once

#include "plugins/common/pages/panel_image.h"

namespace orvek::placement {

using plugins::PanelImage;

}  // namespace orvek::placement
