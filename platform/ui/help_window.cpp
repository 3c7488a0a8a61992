#include "platform/ui/help_window.h"

#include <QDesktopServices>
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
  const std::optional<Path> file = PageIn(folder_, page.substr(0, hash));
  if (!file) return false;
  QUrl url = QUrl::fromLocalFile(FromPath(*file));
  if (hash != page.npos) url.setFragment(ShownText(page.substr(hash + 1)));
  browser_->setSource(url, QTextDocument::HtmlResource);
  show();
  raise();
  activateWindow();
  return true;
}

void HelpWindow::Follow(const QUrl& link) {
  const QUrl target = browser_->source().resolved(link);
  if (!target.isLocalFile()) {
    QDesktopServices::openUrl(target);
  } else if (target.fileName() == browser_->source().fileName()) {
    browser_->scrollToAnchor(target.fragment());
  } else {
    QString page = target.fileName();
    if (target.hasFragment()) page += '#' + target.fragment();
    ShowPage(page.toStdString());
  }
}

std::string HelpWindow::CurrentPage() const { return browser_->source().fileName().toStdString(); }

}  // namespace orvek::ui
