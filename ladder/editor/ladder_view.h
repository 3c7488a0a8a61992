// The ladder view: the picture of the open block with its cursor, edited by mouse and keys.
#pragma once

#include <functional>
#include <optional>

#include <QCursor>
#include <QWidget>

#include "ladder/editing/ladder_editor.h"
#include "ladder/editor/ladder_picture.h"
#include "platform/os/prompts.h"

namespace orvek::ladder {

class LadderView : public QWidget {
 public:
  LadderView(LadderEditor& editor, os::Prompts& prompts, QWidget* parent = nullptr);

  void SetCommentView(bool on);
  void SetTagView(bool on);
  bool CommentViewFlag() const { return commentViewFlag_; }
  bool TagViewFlag() const { return tagViewFlag_; }

  /// A tool button arms its instruction for the next click.
  void ArmTool(Code code);
  /// Frames the element of a cell, as a click on a result line asks.
  void FrameCell(CellPosition cell);
  /// Called after the block, the cursor or the layout may have changed.
  void Refresh();

  /// The mouse cursor of an armed tool; a cross where none is given.
  std::function<QCursor(Code)> toolCursor;
  std::function<void()> compileRequested;
  std::function<void(QPoint)> menuRequested;
  /// Called after every key and click, for the window to update what depends on the cursor.
  std::function<void()> edited;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  LadderLayout Layout() const;
  void ShowCursor();

  LadderEditor& editor_;
  os::Prompts& prompts_;
  bool commentViewFlag_ = false;
  bool tagViewFlag_ = false;
  bool toolArmed_ = false;
  QCursor armedCursor_{Qt::CrossCursor};
  std::optional<CellPosition> framed_;
};

/// The key of a key event as the editor knows it; none for a key that it ignores.
std::optional<KeyStroke> EditKeyOf(const QKeyEvent& event);

}  // namespace orvek::ladder
