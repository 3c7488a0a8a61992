#pragma once

#include <string>
#include <string_view>

#include <QWidget>

#include "platform/os/files.h"

class QKeyEvent;
class QTextBrowser;
class QUrl;

namespace orvek::ui {

/// The program's help: HTML pages of one folder, shown in one window beside the others, with links,
/// back and forward. It opens beside its owner, the parent or else the active window, and Escape
/// closes it.
class HelpWindow : public QWidget {
 public:
  explicit HelpWindow(Path folder, QWidget* parent = nullptr);

  /// Shows and raises the window at a page, named as the help's own links name it, whatever its
  /// case. False, and nothing shown, if the folder has no such page.
  bool ShowPage(std::string_view page);

  /// The name of the page shown; empty before the first.
  std::string CurrentPage() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Follow(const QUrl& link);
  /// To the right of the owner where the screen has room, else to its left, else over its middle;
  /// always on the owner's screen.
  void PlaceBesideOwner();

  Path folder_;
  QTextBrowser* browser_;
};

}  // namespace orvek::ui
