// The pictures of the models, drawn from what the product table says of each.
#pragma once

#include <QPixmap>

namespace orvek::setup {

/// A model of the new-application picker, at about `width` pixels wide.
QPixmap DrawModelPicture(unsigned typeIndex, int width);

}  // namespace orvek::setup
