// The live preview of a plug-in's page: a part of the page's surface in panel pixels, drawn afresh
// by the page at every paint, in the panel's colours. A click reports the point in the page's
// coordinates, in which the drawing routines place the object.
#pragma once

#include <functional>

#include <QWidget>

class QGroupBox;
class QVBoxLayout;

#include "plugins/common/plugin_canvas.h"
#include "raster/geometry.h"
#include "raster/palette.h"

namespace orvek::plugins {

class PanelPreview final : public QWidget {
 public:
  using Painter = std::function<void(const PluginCanvas& canvas)>;

  /// Shows `area` (right and bottom included) of the page's surface.
  PanelPreview(const raster::Rect& area, raster::ColourModel colours, Painter paint,
               QWidget* parent = nullptr);

  void OnClick(std::function<void(raster::Point)> clicked) { clicked_ = std::move(clicked); }
  /// The pixels as the last paint drew them, in the PC's colours.
  QImage Picture() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  raster::Rect area_;
  raster::ColourModel colours_;
  Painter paint_;
  std::function<void(raster::Point)> clicked_;
};

/// The "Preview" group of a page: the preview, `note` under it if there is one, and the
/// "Update Preview" button, which draws the preview again.
QGroupBox* NewPreviewGroup(PanelPreview& preview, QWidget& page, QWidget* note = nullptr);

/// Lays a page out as its "Preview" group with the column of its other controls beside it, and
/// returns that column.
QVBoxLayout* PreviewBesideControls(QWidget& page, PanelPreview& preview);

}  // namespace orvek::plugins
