/*
 * Offers colours, grey shades and fill patterns as small modal grids of icon buttons and hands
 * back the value clicked. Each picker builds a list of value and icon pairs, in the order the
 * buttons are to stand, and RunGrid shows it in a dialog that lives for that one call. The result
 * is empty when the dialog closes without a click on a cell, which keeps a cancel apart from a
 * choice of pattern 0.
 */
#include "studio/editor/colour_pickers.h"

#include <algorithm>

#include <QDialog>
#include <QGridLayout>
#include <QPainter>
#include <QToolButton>

#include "platform/ui/modal.h"
#include "studio/editor/tool_icons.h"
#include "studio/objects/object_pictures.h"

namespace orvek::editor {
namespace {

QColor ShownRgb(raster::Rgb rgb) {
  return QColor(raster::RedOf(rgb), raster::GreenOf(rgb), raster::BlueOf(rgb));
}

// A 2 pixel pen is centred on its line, so the red frame starts at 1 to keep its outer half from
// being cut off at the picture's edge.
QIcon Swatch(QColor colour, bool chosen) {
  QPixmap picture(16, 16);
  picture.fill(colour);
  QPainter painter(&picture);
  painter.setPen(chosen ? QPen(Qt::red, 2) : QPen(Qt::black, 1));
  painter.drawRect(chosen ? QRect(1, 1, 14, 14) : QRect(0, 0, 15, 15));
  return picture;
}

/// A frameless grid of buttons under `at`; the button clicked gives its value. The buttons of
/// `pressed` values are drawn pressed.
template <typename Value>
std::optional<Value> RunGrid(QWidget* at, const QString& name, const QString& title, int columns,
                             const std::vector<std::pair<Value, QIcon>>& cells,
                             const std::vector<Value>& pressed = {}) {
  QDialog dialog(at != nullptr ? at->window() : nullptr);
  dialog.setObjectName(name);
  dialog.setWindowTitle(title);
  auto* grid = new QGridLayout(&dialog);
  grid->setSpacing(1);
  grid->setContentsMargins(4, 4, 4, 4);
  std::optional<Value> chosen;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    auto* button = new QToolButton(&dialog);
    button->setObjectName(QString("cell%1").arg(i));
    button->setIcon(cells[i].second);
    button->setAutoRaise(true);
    const Value value = cells[i].first;
    if (std::find(pressed.begin(), pressed.end(), value) != pressed.end()) {
      button->setCheckable(true);
      button->setChecked(true);
    }
    // The handler refers to the local dialog and result, which works because the modal run ends
    // before they leave scope; the value is copied, since it belongs to one pass of the loop.
    QObject::connect(button, &QToolButton::clicked, &dialog, [&dialog, &chosen, value] {
      chosen = value;
      dialog.accept();
    });
    // Cells fill row by row: with 16 columns, cell 17 goes to row 1, column 1. The column count
    // must not be 0.
    grid->addWidget(button, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
  }
  ui::RunModalDialog(dialog);
  return chosen;
}

}  // namespace

raster::Rgb ShadeRgb(int percent) {
  // Multiplying first keeps the integer division from losing the shade: 20 gives 5100 / 100 = 51,
  // where 20 / 100 would already be 0.
  const int level = percent * 255 / 100;
  return raster::MakeRgb(level, level, level);
}

std::optional<raster::Rgb> GetColor(QWidget* at, model::ProductId id, raster::Rgb current) {
  const raster::ColourModel colours = objects::ColoursOf(id);
  std::vector<std::pair<raster::Rgb, QIcon>> cells;
  const int count = colours == raster::ColourModel::Palette ? static_cast<int>(raster::kPaletteSize)
                    : colours == raster::ColourModel::Grey  ? 16
                                                            : 2;
  for (int i = 0; i < count; ++i) {
    const raster::Colour code = colours == raster::ColourModel::Grey
                                    ? static_cast<raster::Colour>(i * 16)
                                    : static_cast<raster::Colour>(i);
    const raster::Rgb rgb = raster::PaletteIndexToRgb(colours, code);
    // Different codes may map to one colour. The picker returns the colour and not the code, so a
    // repeat gets no second button.
    if (std::any_of(cells.begin(), cells.end(),
                    [&](const auto& cell) { return cell.first == rgb; })) {
      continue;
    }
    cells.emplace_back(rgb, Swatch(ShownRgb(rgb), rgb == current));
  }
  return RunGrid<raster::Rgb>(at, "huepicker", "Colours", 16, cells);
}

std::optional<int> GetPattern(QWidget* at, model::ProductId) {
  std::vector<std::pair<int, QIcon>> cells;
  for (int pattern = 0; pattern <= 45; pattern += 5) {
    cells.emplace_back(pattern, PatternPicture(pattern, Qt::black, Qt::white));
  }
  return RunGrid<int>(at, "hatchpicker", "Patterns", 5, cells);
}

std::optional<raster::Rgb> ChooseShade(QWidget* at, model::ProductId id, ShadeMode mode,
                                       raster::Rgb current) {
  std::vector<std::pair<raster::Rgb, QIcon>> cells;
  const auto add = [&](raster::Rgb rgb) {
    cells.emplace_back(rgb, Swatch(ShownRgb(rgb), rgb == current));
  };
  add(raster::kBlackRgb);
  add(raster::kWhiteRgb);
  // The EV3 generation shows no grey shades: its chooser offers black and white alone.
  if (mode == ShadeMode::Fill && !model::IsEV3OrLaterModel(id)) {
    for (const int percent : {20, 40, 60, 80}) add(ShadeRgb(percent));
  }
  // Indexed by the mode's number, so the order must follow ShadeMode.
  static constexpr const char* kTitles[] = {"Pen", "Fill", "FG", "BG"};
  // The current shade's button is pressed, but for black.
  std::vector<raster::Rgb> pressed;
  if (current != raster::kBlackRgb) pressed.push_back(current);
  return RunGrid<raster::Rgb>(at, "brush", kTitles[static_cast<int>(mode)], 2, cells, pressed);
}

}  // namespace orvek::editor
