/*
 * Shows HTML pages from one folder in a text browser that keeps its own history. A page asked for
 * by name, or by a link to another page, goes through ShowPage, which finds the file and hands it
 * to the browser; the browser's signals then update the title and the Back and Forward actions.
 * Links within the page only scroll, and links that are not local files go to the desktop.
 */
#include "platform/ui/help_window.h"

#include <algorithm>

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/os/text.h"
#include "platform/ui/shown_text.h"

namespace orvek::ui {
namespace {

std::optional<Path> PageIn(const Path& folder, std::string_view page) {
  // With an error code, a folder that cannot be opened gives an empty range instead of an
  // exception, and so no page.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (os::EqualsIgnoringCase(entry.path().filename().native(), page)) return entry.path();
  }
  return std::nullopt;
}

}  // namespace

HelpWindow::HelpWindow(Path folder, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(std::move(folder)), browser_(new QTextBrowser) {
  setObjectName("help_window");
  setWindowTitle("Help");
  browser_->setObjectName("page");
  // Links are followed here, so that they find their pages whatever the case.
  browser_->setOpenLinks(false);
  connect(browser_, &QTextBrowser::anchorClicked, this, &HelpWindow::Follow);

  auto* tools = new QToolBar;
  QAction* back = tools->addAction(style()->standardIcon(QStyle::SP_ArrowBack), "Back", browser_,
                                   &QTextBrowser::backward);
  QAction* forward = tools->addAction(style()->standardIcon(QStyle::SP_ArrowForward), "Forward",
                                      browser_, &QTextBrowser::forward);
  back->setShortcut(QKeySequence::Back);
  forward->setShortcut(QKeySequence::Forward);
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? "Help" : title);
  });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(tools);
  layout->addWidget(browser_);
  resize(640, 560);
}

bool HelpWindow::ShowPage(std::string_view page) {
  const std::size_t hash = page.find('#');
  // For "intro.htm#keys" the file is "intro.htm" and the fragment "keys"; without a '#' hash is
  // npos and substr takes the whole name.
  const std::optional<Path> file = PageIn(folder_, page.substr(0, hash));
  if (!file) return false;
  QUrl url = QUrl::fromLocalFile(FromPath(*file));
  if (hash != page.npos) url.setFragment(ShownText(page.substr(hash + 1)));
  browser_->setSource(url, QTextDocument::HtmlResource);
  // A window already open stays where the user has put it.
  if (!isVisible()) PlaceBesideOwner();
  show();
  raise();
  activateWindow();
  return true;
}

void HelpWindow::Follow(const QUrl& link) {
  // A relative link is read against the current page, so a bare "#keys" resolves to the same file
  // and only scrolls.
  const QUrl target = browser_->source().resolved(link);
  if (!target.isLocalFile()) {
    QDesktopServices::openUrl(target);
  } else if (target.fileName() == browser_->source().fileName()) {
    browser_->scrollToAnchor(target.fragment());
  } else {
    // Only the file name goes on, since ShowPage looks in folder_ alone; a link to a page that is
    // not there leaves the window as it is.
    QString page = target.fileName();
    if (target.hasFragment()) page += '#' + target.fragment();
    ShowPage(page.toStdString());
  }
}

void HelpWindow::PlaceBesideOwner() {
  const QWidget* owner =
      parentWidget() != nullptr ? parentWidget()->window() : QApplication::activeWindow();
  if (owner == this) owner = nullptr;
  const QScreen* screen = owner != nullptr ? owner->screen() : QApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect room = screen->availableGeometry();
  // Before it is first shown the window knows no frame of its own; its owner's is the same kind.
  const QSize frame = owner != nullptr ? owner->frameGeometry().size() - owner->size() : QSize();
  resize(size().boundedTo(room.size() - frame));
  const QSize whole = size() + frame;
  QPoint at = room.center() - QPoint(whole.width() / 2, whole.height() / 2);
  if (owner != nullptr) {
    const QRect beside = owner->frameGeometry();
    // QRect::right() is the last pixel inside, hence the + 1. An owner at x 100 and 800 wide has
    // right() 899, so a window 642 wide with its frame would end at 1542 and fits a screen 1920
    // wide.
    if (beside.right() + 1 + whole.width() <= room.right() + 1) {
      at = {beside.right() + 1, beside.top()};
    } else if (beside.left() - whole.width() >= room.left()) {
      at = {beside.left() - whole.width(), beside.top()};
    } else {
      at = beside.center() - QPoint(whole.width() / 2, whole.height() / 2);
    }
  }
  // std::clamp needs a lower bound no greater than its upper one, so the size has to be cut to the
  // room before this.
  at.setX(std::clamp(at.x(), room.left(), room.right() + 1 - whole.width()));
  at.setY(std::clamp(at.y(), room.top(), room.bottom() + 1 - whole.height()));
  move(at);
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

std::string HelpWindow::CurrentPage() const { return browser_->source().fileName().toStdString(); }

}  // namespace orvek::ui
