/*
 * Draws the colour button and runs the popup of palette cells that it opens. A click runs the
 * popup as a modal dialog; a cell that is pressed, or confirmed by key, stores its colour and ends
 * the dialog, and the button then takes the colour, repaints its parent and calls the page's
 * callback. Cells exist only while the popup runs, and a cell's index is also the index of its
 * colour. SetUpColourButton fills the popup with a palette and must come before the first click,
 * since a popup without colours does not open.
 */
#include "plugins/common/pages/colour_button.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionButton>

namespace orvek::plugins {
namespace {

constexpr int kFrame = 2;  ///< The popup's raised frame, on each side.
const QColor kDarkGrey(128, 128, 128);

QColor ShownColour(raster::Rgb rgb) {
  return QColor(raster::RedOf(rgb), raster::GreenOf(rgb), raster::BlueOf(rgb));
}

// Asked for at each painting, so a changed application palette shows at the next repaint.
QColor ButtonFace() { return QApplication::palette().color(QPalette::Button); }

/// Lines as the button's drawing gives them: the end point is not drawn.
void Row(QPainter& painter, int y, int fromX, int toX) {
  // QPainter paints both ends of a thin line, hence the - 1: a row from 0 to 48 covers pixels 0 to
  // 47. An empty span must be skipped, or it would be painted backwards.
  if (toX > fromX) painter.drawLine(fromX, y, toX - 1, y);
}
void Column(QPainter& painter, int x, int fromY, int toY) {
  if (toY > fromY) painter.drawLine(x, fromY, x, toY - 1);
}

}  // namespace

/// One colour of the popup, drawn by itself.
class PaletteCell final : public QWidget {
 public:
  // None is a cell that the mark has not reached yet, with a black frame. Unmarked is one that the
  // mark has left, and its frame takes the button face colour.
  enum class Mark { None, Marked, Unmarked };

  PaletteCell(ColourPalettePopup& popup, int index, raster::Rgb rgb, bool transparent)
      : QWidget(&popup), popup_(popup), index_(index), rgb_(rgb), transparent_(transparent) {
    setObjectName(QString("cell%1").arg(kFirstCellId + index));
    setMouseTracking(true);
  }
  raster::Rgb Rgb() const { return rgb_; }
  void SetMark(Mark mark) {
    mark_ = mark;
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect all = rect();
    if (mark_ == Mark::Marked) {
      painter.fillRect(all, Qt::black);
      // The marked frame is two pixels wide on all four sides: a 20 by 20 cell keeps 16 by 16 of
      // colour, against 17 by 17 in the other states.
      painter.fillRect(all.adjusted(2, 2, -2, -2), ShownColour(rgb_));
    } else {
      // The frame is drawn one pixel beyond the right and bottom edge, so they show only half of
      // it.
      painter.fillRect(all, mark_ == Mark::Unmarked ? ButtonFace() : QColor(Qt::black));
      painter.fillRect(all.adjusted(2, 2, -1, -1), ShownColour(rgb_));
    }
    if (transparent_) {
      painter.setFont(QApplication::font());
      painter.setPen(Qt::black);
      painter.drawText(all.adjusted(0, 1, 0, 0), Qt::AlignHCenter | Qt::AlignTop, "Transparent");
    }
  }
  void enterEvent(QEnterEvent*) override { popup_.MarkCell(index_); }
  // The press itself picks the cell, without waiting for the release. The cell outlives this
  // handler, because Run deletes the cells after exec has returned.
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton) popup_.SelectPaletteCell(index_);
  }

 private:
  ColourPalettePopup& popup_;
  int index_;
  raster::Rgb rgb_;
  bool transparent_;
  Mark mark_ = Mark::None;
};

// Has no parent widget, because the button holds the popup as a member and Qt must not delete it
// as a child too. Just the reference is stored here: the button's later members are not built yet
// at this point.
ColourPalettePopup::ColourPalettePopup(ColourButton& button)
    : QDialog(nullptr, Qt::Popup | Qt::FramelessWindowHint), button_(button) {
  setObjectName("colour_palette");
  setModal(true);
}

ColourPalettePopup::~ColourPalettePopup() = default;

// Shows nothing and gives no colour while the list is empty. The cells are built anew for each
// run, so colours changed between two runs appear at the next one.
std::optional<raster::Rgb> ColourPalettePopup::Run() {
  if (colours_.empty()) return std::nullopt;
  LayOut();
  const int result = exec();
  // Without this, the same cell's tip would count as already shown when the popup opens again.
  tip_.Forget();
  for (PaletteCell* cell : cells_) delete cell;
  cells_.clear();
  // Must be reset together with the cells, since MarkCell uses it as an index into them.
  marked_ = -1;
  if (result != QDialog::Accepted) return std::nullopt;
  return chosen_;
}

// Works in screen coordinates, as the popup is a window of its own: the button's corner is mapped
// to the screen before the layout is worked out.
void ColourPalettePopup::LayOut() {
  const QPoint corner = button_.mapToGlobal(QPoint(0, 0));
  const raster::Rect buttonRect =
      raster::Rect::At({corner.x(), corner.y()}, {button_.width(), button_.height()});
  const QScreen* screen = button_.screen();
  // A button without a screen is laid out as if on one of 800 by 600.
  const QSize screenSize = screen != nullptr ? screen->size() : QSize(800, 600);
  const PalettePopupLayout layout =
      LayOutPalettePopup(settings_, static_cast<int>(colours_.size()), button_.DisplayClass(),
                         {kFrame, kFrame}, buttonRect, {screenSize.width(), screenSize.height()});

  setGeometry(layout.popup.left, layout.popup.top, layout.popup.width, layout.popup.height);
  for (std::size_t i = 0; i < layout.cells.size(); ++i) {
    const bool transparent = layout.lastCellIsTransparent && i + 1 == layout.cells.size();
    auto* cell = new PaletteCell(*this, static_cast<int>(i), colours_[i], transparent);
    const PaletteBox& box = layout.cells[i];
    // The layout measures from inside the frame, the widget from its outer corner: a box at left 5
    // stands at x = 7.
    cell->setGeometry(kFrame + box.left, kFrame + box.top, box.width, box.height);
    cells_.push_back(cell);
  }
}

// The colour is looked up in the palette without the transparent cell, so that cell is described
// by its colour's place among the others. An index outside the colours throws, through at().
std::string ColourPalettePopup::CellTip(int cell) const {
  return ColourIndexTip(GetPaletteIndexOfColor(colours_.at(static_cast<std::size_t>(cell)),
                                               button_.DisplayClass(), button_.PaletteColours()));
}

// Expects a valid index, which the cells and the clamped key moves give. Staying on the same cell
// returns early and so causes no repaint.
void ColourPalettePopup::MarkCell(int cell) {
  if (cell == marked_) return;
  if (marked_ >= 0) cells_[static_cast<std::size_t>(marked_)]->SetMark(PaletteCell::Mark::Unmarked);
  marked_ = cell;
  PaletteCell& shown = *cells_[static_cast<std::size_t>(cell)];
  shown.SetMark(PaletteCell::Mark::Marked);
  tip_.ShowControlToolTip(shown, CellTip(cell));
}

void ColourPalettePopup::SelectPaletteCell(int cell) {
  // Stored before the dialog ends, because Run reads it once exec returns.
  chosen_ = colours_.at(static_cast<std::size_t>(cell));
  EndPalettePopup(QDialog::Accepted);
}

void ColourPalettePopup::EndPalettePopup(int result) { done(result); }

void ColourPalettePopup::keyPressEvent(QKeyEvent* event) {
  const int count = static_cast<int>(cells_.size());
  const int columns = std::clamp(settings_.columns, 1, 255);
  // With nothing marked, moves count from cell 0: a first Right marks cell 1, a first Left or Up
  // marks cell 0.
  const int from = std::max(marked_, 0);
  int to = from;
  switch (event->key()) {
    case Qt::Key_Left:
      to = from - 1;
      break;
    case Qt::Key_Right:
      to = from + 1;
      break;
    case Qt::Key_Up:
      to = from - columns;
      break;
    case Qt::Key_Down:
      to = from + columns;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // Without a marked cell the key does nothing and the popup stays open.
      if (marked_ >= 0) SelectPaletteCell(marked_);
      return;
    default:
      // Escape gets to QDialog this way, which rejects the dialog, so Run gives no colour.
      QDialog::keyPressEvent(event);
      return;
  }
  // A move past either end stops at the end: with 16 cells in 8 columns, Down from cell 12 aims at
  // 20 and marks 15. The count is tested first because std::clamp needs its lower bound not above
  // the upper one.
  if (count > 0) MarkCell(std::clamp(to, 0, count - 1));
}

void ColourPalettePopup::mouseReleaseEvent(QMouseEvent* event) {
  // A button released over a cell picks it, as after a press that began on the colour button.
  if (QWidget* under = childAt(event->position().toPoint())) {
    for (std::size_t i = 0; i < cells_.size(); ++i) {
      if (cells_[i] == under) return SelectPaletteCell(static_cast<int>(i));
    }
  }
  QDialog::mouseReleaseEvent(event);
}

void ColourPalettePopup::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), ButtonFace());
  // The last column and row themselves, since the lines here are drawn with both ends.
  // ColourButton::paintEvent counts one beyond instead.
  const int right = width() - 1;
  const int bottom = height() - 1;
  painter.setPen(Qt::white);
  painter.drawLine(0, 0, right - 1, 0);
  painter.drawLine(0, 0, 0, bottom - 1);
  painter.setPen(Qt::black);
  painter.drawLine(0, bottom, right, bottom);
  painter.drawLine(right, 0, right, bottom);
  painter.setPen(kDarkGrey);
  painter.drawLine(1, bottom - 1, right - 1, bottom - 1);
  painter.drawLine(right - 1, 1, right - 1, bottom - 1);
}

ColourButton::ColourButton(QWidget* parent) : QPushButton(parent), popup_(*this) {
  // At this size the swatch rectangle of paintEvent still measures 27 by 13.
  setMinimumSize(48, 22);
  connect(this, &QPushButton::clicked, this, [this] { Pick(); });
}

void ColourButton::SetColour(raster::Rgb rgb) {
  // Keeps the low 24 bits, so 0xFF0000FF is held as 0x0000FF.
  colour_ = rgb & 0xFFFFFF;
  update();
}

// Works on a copy. It relies on SetUpColourButton having added one extra cell for this display
// class; without that cell a real colour would be dropped.
std::vector<raster::Rgb> ColourButton::PaletteColours() const {
  std::vector<raster::Rgb> colours = popup_.Colours();
  if (displayClass_ == kColourDisplayClass && !colours.empty()) colours.pop_back();
  return colours;
}

// Blocks until the popup closes. The colour is set before the callback runs, so the callback finds
// it in Colour() too. Picking the present colour again also counts as a change.
void ColourButton::Pick() {
  const std::optional<raster::Rgb> chosen = popup_.Run();
  if (!chosen) return;
  SetColour(*chosen);
  if (parentWidget() != nullptr) parentWidget()->update();
  if (changed_) changed_(colour_);
}

bool ColourButton::event(QEvent* event) {
  if (event->type() == QEvent::Enter) {
    // Forgotten first, so that the tip appears again at each entry even though its text is the
    // same.
    tip_.Forget();
    tip_.ShowControlToolTip(
        *this, ColourIndexTip(GetPaletteIndexOfColor(colour_, displayClass_, PaletteColours())));
  }
  return QPushButton::event(event);
}

void ColourButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int left = 0;
  const int top = 0;
  const int right = width();    // One beyond the last column.
  const int bottom = height();  // One beyond the last row.
  const bool pressed = isDown();
  const QPen black(Qt::black);
  const QPen white(Qt::white);
  const QPen grey(kDarkGrey);

  painter.fillRect(rect(), ButtonFace());
  if (pressed) {
    painter.setPen(grey);
    Row(painter, top, left, right);
    Column(painter, left, top, bottom);
    painter.setPen(white);
    Row(painter, bottom - 1, left, right);
    Column(painter, right - 1, top, bottom);
    painter.setPen(black);
    Row(painter, top + 1, left + 1, right - 1);
    Column(painter, left + 1, top + 1, bottom - 1);
    // Moves everything drawn after the frame one pixel right and down, so the content follows the
    // press.
    painter.translate(1, 1);
  } else {
    painter.setPen(black);
    Row(painter, bottom - 1, left, right);
    Column(painter, right - 1, top, bottom);
    painter.setPen(grey);
    Row(painter, bottom - 2, left + 1, right - 1);
    Column(painter, right - 2, top + 1, bottom - 1);
    painter.setPen(white);
    Row(painter, top + 1, left + 1, right - 2);
    Column(painter, left + 1, top + 1, bottom - 2);
  }

  // A white line beside a grey one makes the groove between swatch and arrow.
  painter.setPen(white);
  Column(painter, right - 10, top + 4, bottom - 4);
  painter.setPen(grey);
  Column(painter, right - 11, top + 4, bottom - 4);

  const int mid = bottom / 2;
  const bool enabled = isEnabled();
  painter.setPen(enabled ? black : grey);
  // The arrow is three rows of five, three and one pixels, as Row leaves out its end: right - 8 to
  // right - 4, then right - 7 to right - 5, then right - 6.
  Row(painter, mid - 1, right - 8, right - 3);
  Row(painter, mid, right - 7, right - 4);
  if (enabled) {
    painter.drawPoint(right - 6, mid + 1);
  } else {
    // White points along the arrow's right slope give the disabled arrow its engraved look.
    painter.setPen(white);
    painter.drawPoint(right - 4, mid - 1);
    painter.drawPoint(right - 5, mid);
    painter.drawPoint(right - 6, mid + 1);
  }

  // A disabled button shows no swatch, just its face.
  if (enabled) {
    painter.setPen(black);
    painter.setBrush(ShownColour(colour_));
    painter.drawRect(left + 5, top + 4, right - 21 - left, bottom - 9 - top);
    painter.setBrush(Qt::NoBrush);
  }

  if (hasFocus()) {
    painter.setPen(black);
    // Every second pixel is set, which makes a dotted focus rectangle three pixels inside the
    // edge.
    for (int x = left + 3; x < right - 4; x += 2) {
      painter.drawPoint(x, top + 3);
      painter.drawPoint(x, bottom - 4);
    }
    for (int y = top + 3; y <= bottom - 4; y += 2) {
      painter.drawPoint(left + 3, y);
      painter.drawPoint(right - 4, y);
    }
  }
}

void SetUpColourButton(ColourButton& button, ProductId id, raster::Rgb current,
                       std::optional<raster::Rgb> transparent) {
  SetUpColourButton(button, ColourModelOfModel(id), PaletteDisplayClass(id), current, transparent);
}

void SetUpColourButton(ColourButton& button, raster::ColourModel colours, int displayClass,
                       raster::Rgb current, std::optional<raster::Rgb> transparent) {
  const PickerPalette palette = PaletteOf(colours);
  button.SetDisplayClass(displayClass);
  ColourPalettePopup& popup = button.Popup();
  // 20 or 25 pixels per column: 16 columns make 320 on the colour display class and 400 on the
  // others.
  popup.SetPopupWidth(palette.columns * (displayClass == kColourDisplayClass ? 20 : 25));
  popup.SetColumnCount(palette.columns);
  popup.SetCellSpacing(5, 10);
  // Lets a button be set up again without the old palette staying in front of the new one.
  popup.ClearColours();
  for (const raster::Rgb rgb : palette.colours) popup.AddColour(rgb);
  // The extra cell is added even when no transparent colour is given, then showing the current
  // one, because PaletteColours removes the last entry for this class.
  if (displayClass == kColourDisplayClass) popup.AddColour(transparent.value_or(current));
  button.SetColour(current);
}

}  // namespace orvek::plugins
