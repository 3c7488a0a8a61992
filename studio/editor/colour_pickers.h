// The colour and pattern pickers of the palettes and the screen dialog: a grid of the model's
// colours, a grid of the fill patterns, and the shade chooser of the models without colours.
#pragma once

#include <optional>

#include <QWidget>

#include "raster/palette.h"
#include "studio/model/product.h"

namespace orvek::editor {

/// A colour of the model, chosen in a grid that opens at `at`; none when cancelled.
std::optional<raster::Rgb> GetColor(QWidget* at, model::ProductId id, raster::Rgb current);

/// A fill pattern code (0, 5, 10 ... 45), chosen in a grid of the patterns; none when cancelled.
std::optional<int> GetPattern(QWidget* at, model::ProductId id);

/// What the shade chooser sets: the fill of the models before EV3 also takes the four greys.
enum class ShadeMode { Pen = 0, Fill = 1, TextForeground = 2, TextBackground = 3 };
std::optional<raster::Rgb> ChooseShade(QWidget* at, model::ProductId id, ShadeMode mode,
                                       raster::Rgb current);

/// The grey shades of the fill: 20, 40, 60 and 80 percent white.
raster::Rgb ShadeRgb(int percent);

}  // namespace orvek::editor
