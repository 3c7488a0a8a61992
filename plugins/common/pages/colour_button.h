// The colour control of the plug-ins' pages: a push button showing its colour as a swatch with a
// drop-down arrow, which opens a popup of one cell per colour of the panel's palette. The engineer
// picks a cell with the mouse (or the arrow keys and Enter); clicking elsewhere or Escape keeps the
// colour.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QDialog>
#include <QPushButton>

#include "plugins/common/colour_palette.h"
#include "plugins/common/pages/control_tool_tip.h"

namespace orvek::plugins {

class ColourButton;
class PaletteCell;

class ColourPalettePopup final : public QDialog {
 public:
  explicit ColourPalettePopup(ColourButton& button);
  ~ColourPalettePopup() override;

  void AddColour(raster::Rgb rgb) { colours_.push_back(rgb); }
  void ClearColours() { colours_.clear(); }
  const std::vector<raster::Rgb>& Colours() const { return colours_; }
  void SetCellSpacing(int margin, int gap) {
    settings_.margin = margin;
    settings_.gap = gap;
  }
  void SetPopupWidth(int width) { settings_.width = width; }
  void SetColumnCount(int columns) { settings_.columns = columns; }

  /// Shows the cells under the button until one is picked; none when the popup was left.
  std::optional<raster::Rgb> Run();
  raster::Rgb Chosen() const { return chosen_; }

  /// The cells while the popup is shown, in colour order.
  const std::vector<PaletteCell*>& Cells() const { return cells_; }
  /// The tool tip over a cell.
  std::string CellTip(int cell) const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  friend class PaletteCell;
  void LayOut();
  void MarkCell(int cell);
  void SelectPaletteCell(int cell);
  void EndPalettePopup(int result);

  ColourButton& button_;
  PalettePopupSettings settings_;
  std::vector<raster::Rgb> colours_;
  raster::Rgb chosen_ = raster::kWhiteRgb;
  std::vector<PaletteCell*> cells_;
  int marked_ = -1;
  ControlToolTip tip_;
};

class ColourButton final : public QPushButton {
 public:
  explicit ColourButton(QWidget* parent = nullptr);

  raster::Rgb Colour() const { return colour_; }
  void SetColour(raster::Rgb rgb);
  int DisplayClass() const { return displayClass_; }
  void SetDisplayClass(int displayClass) { displayClass_ = displayClass; }
  ColourPalettePopup& Popup() { return popup_; }

  /// Called after the engineer picked a colour.
  void OnColourChanged(std::function<void(raster::Rgb)> changed) { changed_ = std::move(changed); }

  /// The palette's colours without the cell that stands for transparent.
  std::vector<raster::Rgb> PaletteColours() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void Pick();

  raster::Rgb colour_ = raster::kWhiteRgb;
  int displayClass_ = 50;
  ColourPalettePopup popup_;
  std::function<void(raster::Rgb)> changed_;
  ControlToolTip tip_;
};

/// Sets a page's colour button up for a panel model: its display class, the popup's width,
/// columns and spacing, the model's palette and, on the grey and colour models, `transparent` as
/// the last cell; then the button shows `current`.
void SetUpColourButton(ColourButton& button, ProductId id, raster::Rgb current,
                       std::optional<raster::Rgb> transparent);
/// The same for a panel of these colours.
void SetUpColourButton(ColourButton& button, raster::ColourModel colours, int displayClass,
                       raster::Rgb current, std::optional<raster::Rgb> transparent);

}  // namespace orvek::plugins
