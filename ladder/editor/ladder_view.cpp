/*
 * Shows the editor's block and turns mouse and key events into calls on LadderEditor, which owns
 * the cursor and does the editing. The view itself keeps only the two view flags, the armed tool
 * and the framed element. A layout is computed afresh for each use, so it cannot lag behind the
 * block. After a click or key the order is the same: the editor acts, a failure is reported, the
 * size and picture are refreshed, and `edited` tells the window.
 */
#include "ladder/editor/ladder_view.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>

namespace orvek::ladder {

// The editor and the prompts are held by reference and must outlive the view.
LadderView::LadderView(LadderEditor& editor, os::Prompts& prompts, QWidget* parent)
    : QWidget(parent), editor_(editor), prompts_(prompts) {
  setObjectName("ladderView");
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, move events arrive only while a button is held, and mouseMoveEvent could not
  // keep the tool's cursor up to date.
  setMouseTracking(true);
  // Qt no longer clears the background, so paintEvent has to fill the whole exposed area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  Refresh();
}

LadderLayout LadderView::Layout() const {
  return LadderLayout(editor_.Block(), commentViewFlag_, tagViewFlag_);
}

QSize LadderView::sizeHint() const {
  const LadderLayout layout = Layout();
  // One spare row is added at the bottom: 256 plain rows of 50 give 12800 + 50 = 12850.
  return {kPictureWidth, layout.RowCount() * layout.LineHeight() + layout.LineHeight()};
}

void LadderView::SetCommentView(bool on) {
  commentViewFlag_ = on;
  Refresh();
}

void LadderView::SetTagView(bool on) {
  tagViewFlag_ = on;
  Refresh();
}

// Code::Empty puts the tool away, in the editor as well as in the view.
void LadderView::ArmTool(Code code) {
  editor_.ArmInstruction(code);
  toolArmed_ = code != Code::Empty;
  armedCursor_ = toolArmed_ && toolCursor ? toolCursor(code) : QCursor(Qt::CrossCursor);
  setCursor(toolArmed_ ? armedCursor_ : QCursor(Qt::ArrowCursor));
}

void LadderView::FrameCell(CellPosition cell) {
  // The frame goes round the whole element from its first cell, while the cursor moves to the very
  // cell that was asked for.
  framed_ = ElementStart(editor_.Block(), cell.column, cell.line);
  editor_.MoveCursorTo(cell);
  ShowCursor();
  update();
}

void LadderView::Refresh() {
  // Comment rows and the tag view change the height, so the size is set again before the repaint;
  // the scroll area takes its range from it.
  setFixedSize(sizeHint());
  update();
}

void LadderView::ShowCursor() {
  const LadderLayout layout = Layout();
  const CellPosition at = editor_.Cursor();
  const int y = layout.RowOfLine(at.line) * layout.LineHeight();
  // The view is not a direct child of the scroll area but of its viewport, so the parents are
  // searched upwards. Without a scroll area nothing happens.
  for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
    if (auto* area = qobject_cast<QScrollArea*>(up)) {
      area->ensureVisible(at.column * kColumnWidth + kColumnWidth / 2, y + layout.HalfLine(),
                          kColumnWidth, layout.LineHeight());
      break;
    }
  }
}

void LadderView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), Qt::white);
  const LadderLayout layout = Layout();
  const int h = layout.LineHeight();
  // Starts two rows early, because counters and links are drawn downwards from their first row and
  // would be missing where only their lower part is exposed. With rows of 50 and a top at 260,
  // drawing starts at row 5 - 2 = 3.
  const int first = std::max(0, event->rect().top() / h - 2);
  const int last = event->rect().bottom() / h + 1;
  // DrawLadder puts its first row at 0, so the painter is shifted to that row's place. The frame
  // and the cursor below use widget coordinates and need the shift undone.
  painter.translate(0, first * h);
  DrawLadder(painter, editor_.Block(), layout, first, last, editor_.EditMode());
  painter.resetTransform();

  if (framed_) {
    const LadderCell& cell = editor_.Block().Cell(framed_->column, framed_->line);
    const int columns = std::max(cell.Info().Columns(), 1);
    const int lines = std::max(cell.Info().Lines(), 1);
    painter.setPen(QPen(QColor(230, 0, 0), 2));
    painter.drawRect(framed_->column * kColumnWidth + 1,
                     layout.RowOfLine(framed_->line) * h + layout.RowInset() / 2 + 1,
                     columns * kColumnWidth - 2, lines * h - layout.RowInset() - 2);
  }
  // Out of edit mode nothing is edited, so no cell is marked for it.
  if (!editor_.EditMode()) return;
  const CellPosition at = editor_.Cursor();
  painter.setPen(QPen(QColor(0, 90, 200), 2, Qt::DotLine));
  // The inset is taken off above and below, so the mark is 48 units high in both views: 50 - 2, or
  // 150 - 100 - 2.
  painter.drawRect(at.column * kColumnWidth + 1,
                   layout.RowOfLine(at.line) * h + layout.RowInset() + 1, kColumnWidth - 2,
                   h - 2 * layout.RowInset() - 2);
}

void LadderView::mousePressEvent(QMouseEvent* event) {
  setFocus();
  if (event->button() == Qt::RightButton) {
    if (menuRequested) menuRequested(event->globalPosition().toPoint());
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  const LadderLayout layout = Layout();
  const QPoint point = event->position().toPoint();
  // A click in the spare row at the bottom counts for the last line, as LineOfRow clamps.
  const int row = point.y() / layout.LineHeight();
  if (layout.IsCommentRow(row)) return;
  // A click on the line number or beyond the right rail passes column -1; between the rails 51 to
  // 99 gives column 1.
  int column = -1;
  if (point.x() > kLeftBusX && point.x() < kRightBusX) column = point.x() / kColumnWidth;
  framed_.reset();
  const Status placed = editor_.Click(column, layout.LineOfRow(row), !toolArmed_);
  // The tool is put away only on success, so after a refused click it stays armed for another try.
  if (placed) ArmTool(Code::Empty);
  prompts_.Report(placed);
  Refresh();
  if (edited) edited();
}

void LadderView::mouseMoveEvent(QMouseEvent* event) {
  setCursor(toolArmed_ ? armedCursor_ : QCursor(Qt::ArrowCursor));
  QWidget::mouseMoveEvent(event);
}

// Refusing keeps Tab from moving the focus out of the ladder.
bool LadderView::focusNextPrevChild(bool) { return false; }

void LadderView::keyPressEvent(QKeyEvent* event) {
  const auto stroke = EditKeyOf(*event);
  if (!stroke) return QWidget::keyPressEvent(event);
  framed_.reset();
  KeyAction action;
  // A copy from before the key, to compare with the bar afterwards.
  const InstructionBarState bar = editor_.Bar();
  const Status done = editor_.Key(*stroke, &action);
  // Escape and every change of bar put the tool away, so the cursor must not show it any more.
  if (stroke->key == EditKey::Escape || editor_.Bar() != bar) ArmTool(Code::Empty);
  if (!done) prompts_.Report(done);
  if (action == KeyAction::Compile && compileRequested) compileRequested();
  ShowCursor();
  Refresh();
  if (edited) edited();
}

std::optional<KeyStroke> EditKeyOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers modifiers = event.modifiers();
  // Escape is only a starting value; every return of a stroke sets the key first.
  KeyStroke stroke{.key = EditKey::Escape,
                   .shift = modifiers.testFlag(Qt::ShiftModifier),
                   .control = modifiers.testFlag(Qt::ControlModifier)};
  static constexpr std::pair<int, EditKey> kKeys[] = {
      {Qt::Key_F2, EditKey::F2},         {Qt::Key_F3, EditKey::F3},
      {Qt::Key_F4, EditKey::F4},         {Qt::Key_F5, EditKey::F5},
      {Qt::Key_F6, EditKey::F6},         {Qt::Key_F7, EditKey::F7},
      {Qt::Key_F8, EditKey::F8},         {Qt::Key_F9, EditKey::F9},
      {Qt::Key_F11, EditKey::F11},       {Qt::Key_F12, EditKey::F12},
      {Qt::Key_Up, EditKey::Up},         {Qt::Key_Down, EditKey::Down},
      {Qt::Key_Left, EditKey::Left},     {Qt::Key_Right, EditKey::Right},
      {Qt::Key_Return, EditKey::Enter},  {Qt::Key_Enter, EditKey::Enter},
      {Qt::Key_PageUp, EditKey::PageUp}, {Qt::Key_PageDown, EditKey::PageDown},
      {Qt::Key_Home, EditKey::Home},     {Qt::Key_End, EditKey::End},
      {Qt::Key_Delete, EditKey::Delete}, {Qt::Key_Backspace, EditKey::Backspace},
      {Qt::Key_Escape, EditKey::Escape},
  };
  for (const auto& [qtKey, key] : kKeys) {
    if (event.key() == qtKey) {
      stroke.key = key;
      return stroke;
    }
  }
  // Control counts only with the keys of the table; with a letter or digit the key goes back to
  // the default handling.
  if (stroke.control) return std::nullopt;
  const int key = event.key();
  // Where Shift+2 arrives as the at sign, it is turned back into the digit with Shift.
  if (key == Qt::Key_At) {
    stroke = {.key = EditKey::Character, .character = '2', .shift = true};
    return stroke;
  }
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
    stroke.key = EditKey::Character;
    // Qt's codes for letters are the capitals' ASCII values, so the character is a capital
    // whatever was typed; `shift` and `capsLock` tell the case.
    stroke.character = static_cast<char>(key);
    // Shifted digits arrive as their symbols; only Shift+2 means something here.
    const QString text = event.text();
    // Caps Lock is inferred from a mismatch: "A" without Shift or "a" with Shift means that it is
    // on, "A" with Shift that it is off.
    stroke.capsLock = !text.isEmpty() && text[0].isUpper() != stroke.shift && key >= Qt::Key_A;
    return stroke;
  }
  return std::nullopt;
}

}  // namespace orvek::ladder
