/*
 * Shows the current screen as a cached picture with live overlays on top, and turns mouse and key
 * input into gestures, typing in place and calls on the shared ScreenEditing. A left press starts
 * a gesture held in gesture_, moves feed it, and the release hands it over and may leave a new
 * text in typing_. While typing_ is set, key presses go to the text and not to the selection,
 * until a press or a loss of focus ends the typing. Changes to the screen's objects pass through
 * Invalidate, which marks the picture stale, while a change of an overlay needs no more than
 * update().
 */
#include "studio/editor/screen_canvas.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>

#include "platform/ui/shown_text.h"
#include "studio/editing/object_kinds.h"
#include "studio/editor/screen_picture.h"
#include "studio/editor/tool_icons.h"

namespace orvek::editor {
namespace {

using editing::Hit;
using editing::Point;
using editing::Rect;

// QPainter outlines a rectangle one pixel wider and higher than its size, so the callers that draw
// rectangular frames take one off the right and bottom. Fills use the result as it is.
QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

constexpr QColor kHandleColour(128, 0, 0);

}  // namespace

ScreenCanvas::ScreenCanvas(editing::ScreenEditing& editing, os::Prompts& prompts, QWidget* parent)
    : QWidget(parent), editing_(editing), prompts_(prompts) {
  setObjectName("SCREEN");
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, Qt sends moves just while a button is held, and the cursor position and
  // cursor shape would stand still between clicks.
  setMouseTracking(true);
  // Qt does not clear the widget before a paint, so paintEvent has to fill the background under
  // the picture itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  Resize();
}

QSize ScreenCanvas::sizeHint() const {
  const Rect area = editing_.State().ScreenArea();
  return {area.Width(), area.Height()};
}

// Several calls before a paint cost one rendering: update() merges the requests, and the flag
// stays set until paintEvent has made the picture.
void ScreenCanvas::Invalidate() {
  stale_ = true;
  update();
}

void ScreenCanvas::Resize() {
  setFixedSize(sizeHint());
  Invalidate();
}

// During a drag Qt goes on sending positions from outside the widget, which are negative to the
// left and above. Those are held at zero, so (-7, 12) becomes (0, 12); positions beyond the right
// and bottom edges pass unchanged.
editing::Pointer ScreenCanvas::PointerOf(const QMouseEvent* event) const {
  const QPoint at = event->position().toPoint();
  return {{std::max(0, at.x()), std::max(0, at.y())},
          (event->modifiers() & Qt::ControlModifier) != 0,
          (event->modifiers() & Qt::ShiftModifier) != 0};
}

void ScreenCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!editing_.HasScreen()) return;
  // Rendering the objects is kept apart from the overlays: a drag repaints at every move and
  // reuses picture_, as long as nothing has called Invalidate.
  if (stale_) {
    picture_ =
        ScreenImage(editing_.App(), editing_.CurrentScreen(), editing_.State().zoom.tenths, fonts_);
    stale_ = false;
  }
  // The order from here on is the stacking order. The selection handles mix with the pixels
  // already there, so the picture must be drawn before them.
  painter.fillRect(rect(), palette().window());
  painter.drawImage(0, 0, picture_);
  DrawGrids(painter);
  DrawPopupFrame(painter);
  DrawSelectionHandles(painter);
  DrawToolBand(painter);
  DrawPlacementBand(painter);
  DrawCaret(painter);
}

void ScreenCanvas::DrawPopupFrame(QPainter& painter) const {
  const model::Screen& screen = editing_.CurrentScreen();
  if (!screen.IsPopup()) return;
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  const Rect area = editing_.State().zoom.PanelToWindowPixels(screen.popupArea);
  painter.drawRect(ToQRect(area).adjusted(0, 0, -1, -1));
}

void ScreenCanvas::DrawGrids(QPainter& painter) const {
  const editing::EditorState& state = editing_.State();
  // Zoom is kept in tenths, so 10 is one to one. Steps are cut to whole pixels: a step of 5 at 5
  // tenths is 2.5 and becomes 2. A text display ignores the set steps and uses 12 by 16.
  const double s = state.zoom.tenths * 0.1;
  if (state.grid.alphaNumericShown) {
    const int stepX = state.TextDisplay() ? int(12 * s) : int(s * state.grid.stepX);
    const int stepY = state.TextDisplay() ? int(16 * s) : int(s * state.grid.stepY);
    painter.setPen(Qt::black);
    // The points start one step in from the edge. The test for a step above zero also keeps the
    // loop from running forever when a small step is cut to 0.
    for (int x = stepX; stepX > 0 && x < width(); x += stepX) {
      for (int y = stepY; stepY > 0 && y < height(); y += stepY) painter.drawPoint(x, y);
    }
  }
  if (state.grid.touchShown && !editing_.CurrentScreen().IsPopup()) {
    painter.setPen(QPen(QColor(192, 192, 192), 1));
    painter.setBrush(Qt::NoBrush);
    const editing::TouchGrid grid = editing::TouchGridOf(state);
    const int z = state.zoom.Whole();
    const int w = z * grid.cellWidth;
    const int h = z * grid.cellHeight;
    for (int i = 0; i < grid.columns; ++i) {
      // Taking one off makes the outline cover exactly w by h pixels, so neighbouring cells lie
      // side by side. With w at 20 the first cell covers 0 to 19 and the next starts at 20.
      for (int j = 0; j < grid.rows; ++j) painter.drawRect(i * w, j * h, w - 1, h - 1);
    }
  }
}

void ScreenCanvas::DrawSelectionHandles(QPainter& painter) const {
  const model::Screen& screen = editing_.CurrentScreen();
  const editing::Zoom& zoom = editing_.State().zoom;
  // Each handle is five pixels square in the not-xor mix of its colour, so that the object
  // beneath still shows through it: the handles of a small object hide none of its text.
  painter.save();
  // This mix undoes itself when applied twice to the same pixel, which is why the code below takes
  // care that no pixel is filled a second time. The save and restore around it keep the mode from
  // reaching the bands drawn next.
  painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
  std::vector<Rect> drawn;
  for (const editing::ScreenObject* object : editing_.Chosen().Objects()) {
    const Rect unit = zoom.PanelToWindowPixels(editing::LoadGroupRect(screen, *object));
    // Several chosen objects can yield the same rectangle. Drawing its handles again would erase
    // them, so a rectangle already seen is skipped.
    if (std::find(drawn.begin(), drawn.end(), unit) != drawn.end()) continue;
    drawn.push_back(unit);
    // The handles of an object a few pixels high overlap: each pixel is mixed once.
    QRegion handles;
    for (const Point handle : editing::HandlePoints(unit)) {
      // Two pixels to either side of the point: a handle at 10 covers 8 to 12. Adding to the
      // region merges overlaps, and iterating over it gives parts that do not overlap.
      handles += QRect(handle.x - 2, handle.y - 2, 5, 5);
    }
    for (const QRect& part : handles) painter.fillRect(part, kHandleColour);
  }
  painter.restore();
}

void ScreenCanvas::DrawToolBand(QPainter& painter) const {
  if (!gesture_) return;
  const editing::EditorState& state = editing_.State();
  // Bands marked inLineColour are drawn dotted in the pen colour as the product shows it; the
  // others get a plain black line.
  const QPen line(ShownColour(state.productId, state.style.pen), 1, Qt::DotLine);
  painter.setBrush(Qt::NoBrush);
  for (const editing::Band& band : gesture_->Bands()) {
    const Rect& r = band.rect;
    painter.setPen(band.inLineColour ? line : QPen(Qt::black, 1));
    switch (band.shape) {
      case editing::Band::Shape::Line:
        // The two corners of the rectangle serve as the ends of the line.
        painter.drawLine(r.left, r.top, r.right, r.bottom);
        break;
      case editing::Band::Shape::Ellipse:
        painter.drawEllipse(ToQRect(r));
        break;
      case editing::Band::Shape::Polyline:
      case editing::Band::Shape::Polygon: {
        QPolygon figure;
        for (const Point& point : band.points) figure << QPoint(point.x, point.y);
        if (band.shape == editing::Band::Shape::Polygon) {
          painter.drawPolygon(figure);
        } else {
          painter.drawPolyline(figure);
        }
        break;
      }
      case editing::Band::Shape::RoundRectangle:
        painter.drawRoundedRect(ToQRect(r).adjusted(0, 0, -1, -1), r.Width() / 4.0,
                                r.Height() / 4.0);
        break;
      case editing::Band::Shape::Outline:
        painter.drawRect(ToQRect(r).adjusted(0, 0, -1, -1));
        break;
    }
  }
}

void ScreenCanvas::DrawPlacementBand(QPainter& painter) const {
  if (!typing_) return;
  // A red band just outside the text being typed.
  const Rect text = editing_.State().zoom.PanelToWindowPixels(typing_->Object().rect);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(255, 0, 0), 1));
  painter.drawRect(ToQRect(text.Grown(1)).adjusted(0, 0, -1, -1));
}

void ScreenCanvas::DrawCaret(QPainter& painter) const {
  if (!typing_) return;
  const editing::Zoom& zoom = editing_.State().zoom;
  const editing::CellSize cell = editing::PanelCell(editing_.State(), typing_->Object().font);
  const Point at = typing_->CaretCell();
  const Point topLeft = typing_->Area().topLeft;
  // The caret covers one whole character cell, reckoned in panel pixels and then zoomed. With the
  // text at 100, a cell 8 wide and the caret in column 3, it runs from 124 to 131; the one taken
  // off gives the cell's last pixel, not the first of the next.
  const Rect caret{zoom.PanelToWindowPixels(topLeft.x + at.x * cell.width),
                   zoom.PanelToWindowPixels(topLeft.y + at.y * cell.height),
                   zoom.PanelToWindowPixels(topLeft.x + (at.x + 1) * cell.width - 1, true),
                   zoom.PanelToWindowPixels(topLeft.y + (at.y + 1) * cell.height - 1, true)};
  // The fill is translucent, so the character under the caret stays readable.
  painter.fillRect(ToQRect(caret), QColor(0, 0, 255, 96));
}

static QCursor ToolCursor(int tool) {
  // Each tool's cursor is its picture beside a cross at the point that places.
  QPixmap picture(32, 32);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(Qt::black);
  painter.drawLine(0, 5, 10, 5);
  painter.drawLine(5, 0, 5, 10);
  painter.drawPixmap(10, 10, CommandPicture(tool).pixmap(20, 20));
  // The painter has to let go of the pixmap before the cursor is made from it. The hot spot (5, 5)
  // is where the two lines cross.
  painter.end();
  return QCursor(picture, 5, 5);
}

// With a tool active the tool's cursor shows everywhere; otherwise the shape follows the part of
// the selection under the point. ShowToolCursor passes a point outside the widget to get the shape
// for no hit.
void ScreenCanvas::UpdateCursorShape(Point window) {
  const editing::EditorState& state = editing_.State();
  if (!state.selector && state.tool != editing::tool::kNone) {
    // This runs on mouse moves, so the cursor is drawn again just when the tool has changed. The
    // initial -1 makes the first tool draw its own.
    if (cursorTool_ != state.tool) {
      cursorTool_ = state.tool;
      toolCursor_ = ToolCursor(state.tool);
    }
    setCursor(toolCursor_);
    return;
  }
  switch (HitTestSelection(editing_.CurrentScreen(), editing_.Chosen(), state.zoom, window).hit) {
    case Hit::TopLeft:
    case Hit::BottomRight:
      setCursor(Qt::SizeFDiagCursor);
      break;
    case Hit::Top:
    case Hit::Bottom:
      setCursor(Qt::SizeVerCursor);
      break;
    case Hit::TopRight:
    case Hit::BottomLeft:
      setCursor(Qt::SizeBDiagCursor);
      break;
    case Hit::Left:
    case Hit::Right:
      setCursor(Qt::SizeHorCursor);
      break;
    case Hit::Inside:
      setCursor(Qt::SizeAllCursor);
      break;
    default:
      setCursor(Qt::ArrowCursor);
      break;
  }
}

// The object is not owned by typing_, so its pointer stays usable after the reset. Clearing
// typing_ first means that a second call made while the text is being finished returns at once.
// FinishText gets both the created flag and the earlier state, which is empty for a new text.
void ScreenCanvas::FinishTyping() {
  if (!typing_) return;
  editing::ScreenObject* typed = &typing_->Object();
  typing_.reset();
  editing_.FinishText(typed, typingCreated_, typingBefore_);
  typingBefore_.reset();
  AfterGesture();
}

void ScreenCanvas::DropGesture() {
  if (!gesture_) return;
  gesture_.reset();
  update();
}

void ScreenCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !editing_.HasScreen()) return;
  // Every press ends the text being typed, a press on the text itself too.
  FinishTyping();
  setFocus();
  const editing::Pointer pointer = PointerOf(event);
  editing::EditorState& state = editing_.State();
  if (state.selector || state.tool == editing::tool::kNone) {
    // No tool and select mode come to the same thing, and the flag is set so that later tests see
    // select mode.
    state.selector = true;
    gesture_ = editing::StartSelectGesture(editing_, pointer);
  } else {
    // PressWithTool takes panel pixels, while the gesture takes the window position. If the press
    // is refused, no gesture starts and the later release finds nothing to do.
    const Point panel{state.zoom.WindowToPanelPixels(pointer.window.x),
                      state.zoom.WindowToPanelPixels(pointer.window.y)};
    if (!prompts_.Report(editing_.PressWithTool(panel))) {
      AfterGesture();
      return;
    }
    gesture_ = std::make_unique<editing::PlaceGesture>(editing_, pointer.window);
  }
  onSelectionChanged();
  update();
}

void ScreenCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (!editing_.HasScreen()) return;
  const editing::Pointer pointer = PointerOf(event);
  onCursor(QString::fromStdString(editing::CursorPositionText(editing_.State(), pointer.window)));
  if (gesture_ && (event->buttons() & Qt::LeftButton) != 0) {
    gesture_->Move(pointer);
    update();
  } else {
    UpdateCursorShape(pointer.window);
  }
}

void ScreenCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !gesture_) return;
  // The gesture leaves the member first, so a repaint while a message is shown draws no band for
  // it. The local pointer keeps it alive to the end, because place points into it.
  std::unique_ptr<editing::Gesture> gesture = std::move(gesture_);
  gesture->Release(PointerOf(event));
  if (auto* place = dynamic_cast<editing::PlaceGesture*>(gesture.get())) {
    if (place->Refused()) prompts_.Report(*place->Refused());
    if (place->Typing()) {
      // The typing state is moved out because the gesture that holds it is destroyed when this
      // function returns.
      typing_.emplace(std::move(*place->Typing()));
      typingCreated_ = true;
    }
  }
  AfterGesture();
}

void ScreenCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  // Qt sends this event in place of the second press, so the first press has already made the
  // selection. The release that follows finds no gesture.
  if (event->button() != Qt::LeftButton || editing_.Chosen().Count() != 1) return;
  gesture_.reset();
  if (EditTextInPlace()) return;
  onEditObject();
  AfterGesture();
}

bool ScreenCanvas::EditTextInPlace() {
  if (typing_) {
    // The text being typed goes on being typed, so that a new one still undoes as placed.
    const std::vector<editing::ScreenObject*>& chosen = editing_.Chosen().Objects();
    // An empty selection is normal here, since starting to type in a placed text clears it below.
    if (chosen.empty() || (chosen.size() == 1 && chosen.front() == &typing_->Object())) {
      setFocus();
      return true;
    }
  }
  if (editing_.Chosen().Count() != 1) return false;
  auto* text = dynamic_cast<objects::TextObject*>(editing_.Chosen().First());
  if (text == nullptr) return false;
  if (typing_) {
    // Another text: the one being typed is done first.
    FinishTyping();
    // Finishing the other text may have changed the selection, so the wanted text is chosen again.
    editing_.Chosen().Set({text});
  }
  // Typing into a placed text keeps its rectangle.
  const editing::CellSize cell = editing::PanelCell(editing_.State(), text->font);
  // The rectangle is turned into whole character cells: 100 pixels with a cell 8 wide give 12
  // columns. A rectangle smaller than one cell still gets one, so there is a place for the caret.
  const editing::TextArea area{text->rect.TopLeft(), std::max(1, text->rect.Width() / cell.width),
                               std::max(1, text->rect.Height() / cell.height)};
  // The state must be captured before the first key changes the object; FinishTyping hands it on.
  typingBefore_ = editing::CaptureState(*text);
  typing_.emplace(*text, area, cell, true, text->effect == formats::Effect::Scroll);
  typingCreated_ = false;
  editing_.Chosen().Clear();
  setFocus();
  AfterGesture();
  return true;
}

void ScreenCanvas::AfterGesture() {
  Invalidate();
  onSelectionChanged();
}

// Needs typing_ to be set. A false result tells keyPressEvent to let QWidget have the key.
bool ScreenCanvas::TypingKey(QKeyEvent* event) {
  using editing::TextKey;
  switch (event->key()) {
    case Qt::Key_Left:
      typing_->EditInPlaceKey(TextKey::Left);
      break;
    case Qt::Key_Right:
      typing_->EditInPlaceKey(TextKey::Right);
      break;
    case Qt::Key_Up:
      typing_->EditInPlaceKey(TextKey::Up);
      break;
    case Qt::Key_Down:
      typing_->EditInPlaceKey(TextKey::Down);
      break;
    case Qt::Key_Home:
      typing_->EditInPlaceKey(TextKey::Home);
      break;
    case Qt::Key_End:
      typing_->EditInPlaceKey(TextKey::End);
      break;
    case Qt::Key_Backspace:
      typing_->EditInPlaceKey(TextKey::Backspace);
      break;
    case Qt::Key_Delete:
      typing_->EditInPlaceKey(TextKey::Delete);
      break;
    case Qt::Key_Insert:
      typing_->insertMode = !typing_->insertMode;
      break;
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Typing ends by a press or by the focus going, not by a key.
      return true;
    default: {
      const auto text = ui::ToAnsi(event->text());
      // Keys without text, such as Shift alone, give an empty string and are not typed. The cast
      // matters where char is signed: 0xE9 would be -23 there and would count as a control
      // character.
      if (!text || text->size() != 1 || static_cast<unsigned char>((*text)[0]) < 32) return false;
      typing_->TypeInPlaceChar((*text)[0]);
      break;
    }
  }
  Invalidate();
  return true;
}

void ScreenCanvas::keyPressEvent(QKeyEvent* event) {
  if (!editing_.HasScreen()) return;
  if (typing_) {
    if (!TypingKey(event)) QWidget::keyPressEvent(event);
    return;
  }
  bool handled = true;
  switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // An editing key ends the gesture of a held button, as a command does; Shift does not.
      DropGesture();
      break;
    default:
      break;
  }
  switch (event->key()) {
    case Qt::Key_Delete:
      editing_.DeleteSelection();
      break;
    case Qt::Key_Left:
      editing_.MoveSelectionByKey(-1, 0);
      break;
    case Qt::Key_Right:
      editing_.MoveSelectionByKey(1, 0);
      break;
    case Qt::Key_Up:
      editing_.MoveSelectionByKey(0, -1);
      break;
    case Qt::Key_Down:
      editing_.MoveSelectionByKey(0, 1);
      break;
    case Qt::Key_Escape:
      editing_.Deselect();
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // With several objects chosen, Enter does nothing but still counts as handled. With one, a
      // text is typed into and another object opens its settings.
      if (editing_.Chosen().Count() == 1 && !EditTextInPlace()) onEditObject();
      break;
    default:
      handled = false;
      break;
  }
  if (!handled) {
    QWidget::keyPressEvent(event);
    return;
  }
  AfterGesture();
}

void ScreenCanvas::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  // Typing ends when another window takes the keys, but not for the character set's buttons.
  QTimer::singleShot(0, this, [this] {
    const QWidget* active = QApplication::activeWindow();
    if (hasFocus() || (active != nullptr && active->objectName() == "char_set")) return;
    FinishTyping();
  });
}

void ScreenCanvas::TypeCharacter(char c) {
  if (!typing_) return;
  typing_->TypeInPlaceChar(c);
  Invalidate();
}

void ScreenCanvas::contextMenuEvent(QContextMenuEvent* event) {
  // The test covers the selection alone, so a click over an object that is not chosen counts as
  // the screen itself.
  const editing::HitResult hit =
      editing::HitTestSelection(editing_.CurrentScreen(), editing_.Chosen(), editing_.State().zoom,
                                {event->pos().x(), event->pos().y()});
  // Over one of several selected objects no menu applies.
  if (hit.hit != Hit::None && editing_.Chosen().Count() > 1) return;
  onContextMenu(event->globalPos(), hit.hit != Hit::None);
}

}  // namespace orvek::editor
