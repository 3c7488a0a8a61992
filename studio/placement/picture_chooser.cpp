/*
 * Shows the .bmp files of one folder as icons and returns the path of the one picked. ShowFolder
 * rebuilds the list, whether called from the constructor, the folder field or the browse button.
 * Each list item carries its full path, which accept() copies into chosen_ before closing.
 */
#include "studio/placement/picture_chooser.h"

#include <algorithm>
#include <filesystem>

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvek::placement {
namespace {

// Side in pixels of the square in which each picture is drawn.
constexpr int kThumbnail = 64;

// Compares in lower case, so "A.BMP" counts too. The lambda takes unsigned char because
// std::tolower is undefined for negative values.
bool IsBitmapFile(const Path& path) {
  std::string suffix = path.extension().string();
  std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return suffix == ".bmp";
}

// Fits the picture into a white square. One of 100 by 50 shrinks to 64 by 32. One of 20 by 10 may
// grow min(3, 6) = 3 times to 60 by 30, and is drawn at (2, 17). A file that cannot be read gives
// an empty icon, so it is still listed by name.
QIcon Thumbnail(const Path& file) {
  QImage image(QString::fromStdString(file.string()));
  if (image.isNull()) return {};
  if (image.width() > kThumbnail || image.height() > kThumbnail) {
    image = image.scaled(kThumbnail, kThumbnail, Qt::KeepAspectRatio);
  } else if (const int times = std::min(kThumbnail / image.width(), kThumbnail / image.height());
             times > 1) {
    // Small pictures are shown in whole multiples, their pixels kept sharp.
    image = image.scaled(image.width() * times, image.height() * times);
  }
  QPixmap square(kThumbnail, kThumbnail);
  // A new QPixmap has undefined content, so the border around the picture has to be painted.
  square.fill(Qt::white);
  QPainter(&square).drawImage((kThumbnail - image.width()) / 2, (kThumbnail - image.height()) / 2,
                              image);
  return square;
}

}  // namespace

PictureChooser::PictureChooser(QWidget* parent, const Path& folder) : QDialog(parent) {
  setObjectName("picture_chooser");
  setWindowTitle("Picture Library");
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  auto* label = new QLabel("&Folder :", this);
  folder_ = new QLineEdit(this);
  folder_->setObjectName("folder");
  label->setBuddy(folder_);
  auto* browse = new QPushButton("&Browse...", this);
  browse->setObjectName("browseFolder");
  row->addWidget(label);
  row->addWidget(folder_, 1);
  row->addWidget(browse);
  layout->addLayout(row);

  files_ = new QListWidget(this);
  files_->setObjectName("pictures");
  files_->setViewMode(QListView::IconMode);
  files_->setIconSize({kThumbnail, kThumbnail});
  // The cells are larger than the icons to leave room for the file name.
  files_->setGridSize({kThumbnail + 40, kThumbnail + 30});
  files_->setResizeMode(QListView::Adjust);
  files_->setMovement(QListView::Static);
  files_->setMinimumSize(480, 300);
  layout->addWidget(files_, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  layout->addWidget(buttons);

  connect(buttons, &QDialogButtonBox::accepted, this, &PictureChooser::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Activating a picture, as by a double-click, does the same as OK.
  connect(files_, &QListWidget::itemActivated, this, [this] { accept(); });
  connect(folder_, &QLineEdit::returnPressed, this,
          [this] { ShowFolder(folder_->text().toStdString()); });
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString chosen = QFileDialog::getExistingDirectory(
        this, "Folder of pictures", folder_->text(), QFileDialog::DontUseNativeDialog);
    // The string is empty when the user cancels the folder dialog; the present list then stays.
    if (!chosen.isEmpty()) ShowFolder(chosen.toStdString());
  });
  // Comes last because it writes to folder_ and files_, which must exist by then.
  ShowFolder(folder);
}

// The error_code overload makes a folder that cannot be opened yield no entries instead of an
// exception, so the list is simply empty. Subfolders are not searched.
void PictureChooser::ShowFolder(const Path& folder) {
  folder_->setText(QString::fromStdString(folder.string()));
  files_->clear();
  std::vector<Path> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file(error) && IsBitmapFile(entry.path())) found.push_back(entry.path());
  }
  // Directory iteration has no defined order; sorting gives the same list each time.
  std::sort(found.begin(), found.end());
  for (const Path& file : found) {
    auto* item = new QListWidgetItem(Thumbnail(file),
                                     QString::fromStdString(file.filename().string()), files_);
    // The visible text is the file name alone, so the full path is stored with the item for
    // accept().
    item->setData(Qt::UserRole, QString::fromStdString(file.string()));
  }
  // Selecting the first picture lets OK work at once.
  if (files_->count() > 0) files_->setCurrentRow(0);
}

// With no current item, as in an empty folder, OK does nothing and the window stays open. After
// Cancel chosen_ remains empty.
void PictureChooser::accept() {
  QListWidgetItem* item = files_->currentItem();
  if (item == nullptr) return;
  chosen_ = Path(item->data(Qt::UserRole).toString().toStdString());
  QDialog::accept();
}

}  // namespace orvek::placement
