// A screen as the panel shows it, for the dialogs that show which screen their lists belong to.
#pragma once

#include <QPixmap>

#include "studio/model/application.h"

namespace orvek::tags {

/// The screen's background and objects at the display's size, one pixel a panel pixel.
QPixmap DrawScreenPreview(const model::Application& app, const model::Screen& screen);

}  // namespace orvek::tags
