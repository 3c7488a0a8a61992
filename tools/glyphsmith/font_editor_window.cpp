/*
 * Binds menus and shortcuts to the commands of `FontSession`. Those commands go through `Run`,
 * which afterwards brings the title, the Save action and the view in line with the session.
 * Closing takes its own path through `closeEvent`, where the session decides whether the window
 * may go.
 */
#include "tools/glyphsmith/font_editor_window.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QMessageBox>

#include "tools/glyphsmith/glyph_view.h"

namespace orvek::glyphsmith {
namespace {

using formats::FontSize;

struct FontCommand {
  const char* editText;
  const char* defaultText;
  FontSize font;
};

/// In the order of the menus.
constexpr FontCommand kFontCommands[] = {
    {"Font size-[&5x7]", "Font size-[5x7]", FontSize::Font5x7},
    {"Font size-[7x14]", "Font size-[7x14]", FontSize::Font7x14},
    {"Font size-[&10x14]", "Font size-[10x14]", FontSize::Font10x14},
    {"Font size-[&20x28]", "Font size-[20x28]", FontSize::Font20x28},
};

}  // namespace

// `session_` is declared before `view_`, so the view receives a session that is already
// constructed.
FontEditorWindow::FontEditorWindow(const Path& folder, os::Prompts& prompts)
    : prompts_(prompts), session_(folder, prompts), view_(new GlyphView(session_, this)) {
  setObjectName("FontEditor");
  setCentralWidget(view_);
  BuildMenus();
  setWindowTitle(QString::fromStdString(session_.Title()));
}

void FontEditorWindow::Run(const std::function<void()>& command) {
  command();
  setWindowTitle(QString::fromStdString(session_.Title()));
  // `save_` is null until `BuildMenus` has run, so no command may run before that.
  save_->setEnabled(session_.SaveAvailable());
  view_->update();
}

void FontEditorWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  QMenu* edit = file->addMenu("&Edit font");
  edit->setObjectName("editFont");
  for (const FontCommand& command : kFontCommands) {
    // The choice is the value of `FontSize`, not the menu position: 7x14 is second in the menu but
    // last in the enumeration, so it passes 3.
    const int choice = static_cast<int>(command.font);
    edit->addAction(command.editText, this, [this, choice] {
      Run([this, choice] {
        session_.ChooseFont(choice);
        session_.OpenFont();
      });
    });
  }
  save_ = file->addAction("&Save", QKeySequence::Save, this,
                          [this] { Run([this] { session_.Save(); }); });
  save_->setObjectName("save");
  // Stays disabled until `Run` finds a font successfully opened.
  save_->setEnabled(false);
  // Exit goes through `close`, and so through the same question as closing the window.
  file->addAction("E&xit", this, &QWidget::close);

  QMenu* defaults = menuBar()->addMenu("Load &Default");
  defaults->setObjectName("loadDefault");
  for (const FontCommand& command : kFontCommands) {
    const FontSize font = command.font;
    defaults->addAction(command.defaultText, this,
                        [this, font] { Run([this, font] { session_.LoadDefaultFont(font); }); });
  }
  QMenu* about = menuBar()->addMenu("&About");
  about->addAction("&About Font Editor..", this, [this] { ShowAbout(); });

  // Ctrl+O opens the font last chosen again, from its file.
  auto* reopen = new QAction(this);
  reopen->setShortcut(QKeySequence::Open);
  connect(reopen, &QAction::triggered, this, [this] { Run([this] { session_.OpenFont(); }); });
  // The action is in no menu; its shortcut works only because the window itself holds it.
  addAction(reopen);
}

void FontEditorWindow::ShowAbout() {
  QMessageBox::about(this, "About Font Editor",
                     "Font Editor Version 1.0\nEdits the panel fonts glyph by glyph.\n"
                     "Copyright (C) Orvek. All rights reserved.");
}

void FontEditorWindow::closeEvent(QCloseEvent* event) {
  if (session_.Close()) {
    event->accept();
  } else {
    event->ignore();
    // The empty command serves for the refresh alone: a refused close may still have written the
    // edited glyph back, which changes the table.
    Run([] {});
  }
}

}  // namespace orvek::glyphsmith
