// The font editor's view: the grid, the preview and the table of the font being edited, drawn
// from the session alone, and the mouse that edits it.
#pragma once

#include <QWidget>

#include "tools/glyphsmith/editing/font_session.h"

namespace orvek::glyphsmith {

class GlyphView : public QWidget {
 public:
  GlyphView(FontSession& session, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  FontSession& session_;
};

}  // namespace orvek::glyphsmith
