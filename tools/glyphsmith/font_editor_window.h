// The font editor's main window: its menu and keys, and the question at closing.
#pragma once

#include <QMainWindow>

#include "platform/os/prompts.h"
#include "tools/glyphsmith/editing/font_session.h"

class QAction;

namespace orvek::glyphsmith {

class GlyphView;

class FontEditorWindow : public QMainWindow {
 public:
  /// Edits the fonts of `folder`.
  FontEditorWindow(const Path& folder, os::Prompts& prompts);

  FontSession& Session() { return session_; }
  /// Runs a command and shows what it changed.
  void Run(const std::function<void()>& command);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void ShowAbout();

  os::Prompts& prompts_;
  FontSession session_;
  GlyphView* view_;
  QAction* save_ = nullptr;
};

}  // namespace orvek::glyphsmith
