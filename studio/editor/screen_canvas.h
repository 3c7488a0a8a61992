// The "SCREEN" window: the current screen at the editor's zoom with its grids, and over it the
// selection handles and the bands of a gesture, drawn as an overlay. Mouse and keys go to the
// gestures and commands of the screen editor.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <QCursor>
#include <QImage>
#include <QWidget>

#include "platform/os/prompts.h"
#include "raster/text.h"
#include "studio/editing/mouse_modes.h"

namespace orvek::editor {

class ScreenCanvas final : public QWidget {
 public:
  ScreenCanvas(editing::ScreenEditing& editing, os::Prompts& prompts, QWidget* parent = nullptr);

  /// The panel fonts that texts are drawn in; the program's own without them.
  void UseFonts(const std::array<raster::Font, 4>* fonts) {
    fonts_ = fonts;
    Invalidate();
  }
  /// Draws the screen again at the next paint: its objects changed.
  void Invalidate();
  /// The size of the drawn screen at the zoom changed.
  void Resize();

  /// The text being typed in place, if one is.
  editing::TextTyping* Typing() { return typing_ ? &*typing_ : nullptr; }
  /// Ends typing in place, keeping a typed text.
  void FinishTyping();
  /// Forgets the gesture of a held button: a command or key changed what it was about, and its
  /// release does nothing.
  void DropGesture();
  /// The cursor of the current tool, or the arrow in select mode.
  void ShowToolCursor() { UpdateCursorShape({-10, -10}); }
  /// Starts typing into the single selected text object; false for another selection.
  bool EditTextInPlace();
  /// Types a character into the text being typed, as the character set does.
  void TypeCharacter(char c);

  /// The status bar's cursor position and message.
  std::function<void(const QString&)> onCursor = [](const QString&) {};
  std::function<void()> onSelectionChanged = [] {};
  /// A double click or Enter on an object asks for its settings.
  std::function<void()> onEditObject = [] {};
  /// A right click: over the single selected object, or elsewhere on the screen.
  std::function<void(QPoint global, bool overObject)> onContextMenu = [](QPoint, bool) {};

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  editing::Pointer PointerOf(const QMouseEvent* event) const;
  void DrawGrids(QPainter& painter) const;
  void DrawPopupFrame(QPainter& painter) const;
  void DrawSelectionHandles(QPainter& painter) const;
  void DrawToolBand(QPainter& painter) const;
  void DrawPlacementBand(QPainter& painter) const;
  void DrawCaret(QPainter& painter) const;
  void UpdateCursorShape(editing::Point window);
  void AfterGesture();
  bool TypingKey(QKeyEvent* event);

  editing::ScreenEditing& editing_;
  os::Prompts& prompts_;
  QImage picture_;
  bool stale_ = true;
  std::unique_ptr<editing::Gesture> gesture_;
  std::optional<editing::TextTyping> typing_;
  bool typingCreated_ = false;
  /// A placed text as it was before it was typed into again.
  std::optional<editing::ObjectState> typingBefore_;
  const std::array<raster::Font, 4>* fonts_ = nullptr;
  /// The cursor of the current tool, made once for it.
  int cursorTool_ = -1;
  QCursor toolCursor_;
};

}  // namespace orvek::editor
