#pragma once

#include <string>
#include <string_view>

#include <QWidget>

#include "platform/os/files.h"

class QTextBrowser;
class QUrl;

namespace orvek::ui {

/// The program's help: HTML pages of one folder, shown in one window beside the others, with links,
/// back and forward.
class HelpWindow : public QWidget {
 public:
  explicit HelpWindow(Path folder, QWidget* parent = nullptr);

  /// Shows and raises the window at a page, named as the help's own links name it, whatever its
  /// case. False, and nothing shown, if the folder has no such page.
  bool ShowPage(std::string_view page);

  /// The name of the page shown; empty before the first.
  std::string CurrentPage() const;

 private:
  void Follow(const QUrl& link);

  Path folder_;
  QTextBrowser* browser_;
};

}  // namespace orvek::ui
