/*
 * Shows the library one picture at a time and lets the user import, delete, or take one for the
 * screen. Two positions matter: the one on view, which the scroll bar moves, and the selected one,
 * which changes on a click or Space and is what Add and Delete act on. Both are list positions,
 * and `LibraryIndexAt` turns them into library indexes, since large-screen models list only the
 * selectable pictures. After each change to the library the dialog recounts, renews the title and
 * resets the view, in that order, because the view takes its range from the count.
 */
#include "studio/placement/picture_library_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/os/text.h"
#include "studio/editing/placing_sizes.h"
#include "studio/placement/panel_image.h"
#include "studio/placement/property_dialogs.h"
#include "studio/resources/control_hints.h"
#include "studio/resources/help_topics.h"

namespace orvek::placement {
namespace {

constexpr int kHelpTopic = 5007;
constexpr const char* kAlreadyPresent =
    "This picture is already present in the library.\nHence can not be added.";

// The button is owned by `parent`; the layout only places it. The object name lets it be found
// among the dialog's children.
QPushButton* AddButton(QWidget* parent, QLayout* layout, const QString& text, const char* name) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  layout->addWidget(button);
  return button;
}

raster::ColourModel DrawnColours(pictures::PictureLibraryKind kind) {
  // The older pictures are drawn in the codes of the colour palette.
  return kind == pictures::PictureLibraryKind::Older ? raster::ColourModel::Palette
                                                     : pictures::ColourModelOf(kind);
}

}  // namespace

/// The child that shows one picture of the list, with the scroll bar that runs through it and the
/// mark of the selected one.
class PictureView final : public QWidget {
 public:
  // The picture area is a plain widget whose painting, clicks and keys are handled in this view's
  // event filter. Nothing is shown yet: the dialog calls `Reset` once its labels exist.
  explicit PictureView(PictureLibraryDialog& dialog) : QWidget(&dialog), dialog_(dialog) {
    setObjectName("bitmap_dlg");
    auto* layout = new QHBoxLayout(this);
    auto* column = new QVBoxLayout;
    marker_ = new QToolButton(this);
    marker_->setObjectName("marker");
    marker_->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    marker_->setToolTip("The selected picture");
    // Keeps the keyboard focus off the mark, which only indicates and does nothing when clicked.
    marker_->setFocusPolicy(Qt::NoFocus);
    column->addWidget(marker_);
    column->addStretch();
    layout->addLayout(column);
    area_ = new QWidget(this);
    area_->setObjectName("picture");
    area_->setMinimumSize(260, 200);
    area_->setFocusPolicy(Qt::StrongFocus);
    area_->installEventFilter(this);
    layout->addWidget(area_, 1);
    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setObjectName("scroll");
    scroll_->setPageStep(1);
    layout->addWidget(scroll_);
    connect(scroll_, &QScrollBar::valueChanged, this, [this](int position) { ShowAt(position); });
  }

  int Shown() const { return shown_; }
  /// The range 0 to count - 1, and the position shown.
  void Reset(int position) {
    const int count = dialog_.Count();
    // With the signals blocked, the new range and value do not trigger `ShowAt` on their own. The
    // call below then runs once, even when the value has not changed, as when another picture has
    // moved into the same position.
    const QSignalBlocker quiet(scroll_);
    scroll_->setRange(0, std::max(count - 1, 0));
    scroll_->setValue(position);
    ShowAt(std::clamp(position, 0, std::max(count - 1, 0)));
  }
  // Every change of position ends here, from the scroll bar's signal or from `Reset`, so the mark,
  // the picture and the dialog's size labels stay in step.
  void ShowAt(int position) {
    shown_ = position;
    marker_->setVisible(dialog_.Count() > 0 && shown_ == dialog_.Selection());
    area_->update();
    dialog_.Show(shown_);
  }

 protected:
  // Returning true ends the event here, so the area does no handling of its own; other events go
  // on to it as usual.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != area_) return false;
    if (event->type() == QEvent::Paint) {
      Paint();
      return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
      Choose();
      return true;
    }
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Space) {
        Choose();
        return true;
      }
      if (key == Qt::Key_Up || key == Qt::Key_Down) {
        // The scroll bar holds the value within its range, so a key press at either end changes
        // nothing; otherwise its signal calls `ShowAt`.
        scroll_->setValue(scroll_->value() + (key == Qt::Key_Up ? -1 : 1));
        return true;
      }
    }
    return false;
  }

 private:
  void Choose() {
    if (dialog_.Count() == 0) return;
    // The position on view becomes the selection, so the mark can be shown without comparing the
    // two.
    dialog_.Select(shown_);
    marker_->setVisible(true);
  }

  void Paint() {
    QPainter painter(area_);
    painter.fillRect(area_->rect(), palette().color(QPalette::Base));
    if (dialog_.Count() == 0) return;
    pictures::PictureLibrary& library = dialog_.exports_.Library();
    const int index = dialog_.LibraryIndexAt(shown_);
    const std::optional<raster::Size> size = library.GetLibraryPictureSize(index);
    // An entry whose size cannot be had, or is empty, leaves just the background.
    if (!size || size->width <= 0 || size->height <= 0) return;
    const raster::ColourModel colours = DrawnColours(library.Kind());
    // The image starts out white in the colours it will be drawn in, so whatever the picture
    // leaves undrawn appears white.
    raster::PixelImage pixels(*size, raster::WhiteOf(colours));
    library.DrawLibraryPicture(index, raster::Canvas(pixels, pixels.Bounds()), {0, 0}, 10, true);
    const QImage image = PanelImage(pixels, colours);
    const QSize room = area_->size();
    // Larger pictures shrink in proportion and smaller ones keep their size. In an area of 260 x
    // 200, one of 520 x 200 becomes 260 x 100 and is centred at (0, 50).
    const QImage shown = image.width() > room.width() || image.height() > room.height()
                             ? image.scaled(room, Qt::KeepAspectRatio)
                             : image;
    painter.drawImage((room.width() - shown.width()) / 2, (room.height() - shown.height()) / 2,
                      shown);
  }

  PictureLibraryDialog& dialog_;
  QWidget* area_;
  QScrollBar* scroll_;
  QToolButton* marker_;
  int shown_ = 0;
};

PictureLibraryDialog::PictureLibraryDialog(QWidget* parent, model::Application& app,
                                           os::Prompts& prompts, PictureExports& exports,
                                           bool change, raster::Point start, raster::Size display,
                                           StockPictureChooser stock)
    : QDialog(parent),
      app_(app),
      prompts_(prompts),
      exports_(exports),
      change_(change),
      start_(start),
      display_(display),
      stock_(std::move(stock)) {
  setObjectName("bitmap_lib");
  // The count has to be known before the selection below can be held within the list.
  Recount();
  if (change_) {
    const std::int32_t current = exports_.CurrentPictureIndex();
    // The exports hold a library index while the selection is a list position; the two are the
    // same except on large-screen models.
    selection_ = LargeScreen() ? exports_.Library().GetSelectablePicturePosition(current) : current;
    // Brings an index outside the list, such as -1 for no picture, back to a valid position; an
    // empty list gives 0.
    selection_ = std::clamp(selection_, 0, std::max(count_ - 1, 0));
  }

  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  auto* group = new QGroupBox("Bitmaps in Library", this);
  group->setObjectName("group");
  auto* inGroup = new QVBoxLayout(group);
  view_ = new PictureView(*this);
  inGroup->addWidget(view_);
  left->addWidget(group);

  auto* facts = new QGridLayout;
  auto* sizeLabel = new QLabel("Size :", this);
  size_ = new QLabel(this);
  size_->setObjectName("size");
  auto* dimensionLabel = new QLabel("Dimension :", this);
  dimension_ = new QLabel(this);
  dimension_->setObjectName("dimension");
  facts->addWidget(sizeLabel, 0, 0);
  facts->addWidget(size_, 0, 1);
  facts->addWidget(dimensionLabel, 1, 0);
  facts->addWidget(dimension_, 1, 1);
  facts->setColumnStretch(1, 1);
  sizeLabel->setVisible(LargeScreen());
  size_->setVisible(LargeScreen());
  left->addLayout(facts);
  left->addWidget(new QLabel("Note : Click on the bitmap to select it.", this));
  layout->addLayout(left, 1);

  auto* buttons = new QVBoxLayout;
  QPushButton* add =
      AddButton(this, buttons, change_ ? "Change" : "&Add  Selected Bitmap To Screen", "add");
  QPushButton* browse = AddButton(this, buttons, "Browse image...", "browse");
  QPushButton* remove = AddButton(this, buttons, "&Delete Selected Bitmap ", "delete");
  QPushButton* shelf = AddButton(this, buttons, "Picture Library...", "pictureLibrary");
  // Stock pictures are offered on colour displays only; the button exists on the others but stays
  // hidden.
  shelf->setVisible(exports_.Panel().colourDisplay);
  buttons->addStretch();
  QPushButton* help = AddButton(this, buttons, "&Help", "help");
  QPushButton* close = AddButton(this, buttons, "&Close", "close");
  layout->addLayout(buttons);
  add->setDefault(true);
  // The program's hints by control: the status bar shows each one's while the pointer is on it.
  for (const auto& [button, id] :
       {std::pair{browse, 804}, std::pair{remove, 805}, std::pair{add, 806}, std::pair{shelf, 814},
        std::pair{help, 215}, std::pair{close, 216}}) {
    resources::ShowControlHint(*button, id);
  }

  connect(add, &QPushButton::clicked, this, [this] { Add(); });
  connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
  connect(remove, &QPushButton::clicked, this, [this] { Delete(); });
  connect(shelf, &QPushButton::clicked, this, [this] { ChooseStockPicture(); });
  connect(help, &QPushButton::clicked, this, [] { resources::ShowHelpTopic(kHelpTopic); });
  // Closing takes no picture but undoes nothing either: imports and deletions are already in the
  // library, and `LibraryChanged` tells the caller of them.
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  ShowCount();
  // Must come after the labels are made, because the reset reaches `Show`, which writes to them.
  view_->Reset(selection_);
  // A damaged library shows what can be read of it, and the user learns why nothing more.
  if (os::FileExists(exports_.Library().File())) prompts_.Report(exports_.Library().CheckLibrary());
}

PictureLibraryDialog::~PictureLibraryDialog() = default;

bool PictureLibraryDialog::LargeScreen() const { return model::IsLargeScreenModel(app_.productId); }

// On large-screen models a position outside the list gives -1. On the others the position is
// returned unchecked, so callers must bear with an index that has no entry, as in an empty
// library.
int PictureLibraryDialog::LibraryIndexAt(int position) const {
  if (!LargeScreen()) return position;
  return position >= 0 && position < static_cast<int>(selectable_.size())
             ? selectable_[static_cast<std::size_t>(position)]
             : -1;
}

// Must run after every change to the library, before the count, the title or the view is used.
// `selectable_` is filled on large-screen models only.
void PictureLibraryDialog::Recount() {
  if (LargeScreen()) {
    selectable_ = exports_.Library().BuildSelectablePictureList();
    count_ = static_cast<int>(selectable_.size());
  } else {
    count_ = exports_.Library().CountLibraryPictures();
  }
}

void PictureLibraryDialog::ShowCount() {
  setWindowTitle(QString::fromStdString(os::Format("Total : %u", static_cast<unsigned>(count_))));
}

void PictureLibraryDialog::Select(int position) { selection_ = position; }

// An empty library clears both texts; a position without an entry leaves them as they were.
void PictureLibraryDialog::Show(int position) {
  if (count_ == 0) {
    size_->clear();
    dimension_->clear();
    return;
  }
  const int index = LibraryIndexAt(position);
  const std::vector<pictures::LibraryEntry> entries = exports_.Library().Entries();
  if (index < 0 || index >= static_cast<int>(entries.size())) return;
  const pictures::LibraryEntry& entry = entries[static_cast<std::size_t>(index)];
  size_->setText(QString::number(entry.size));
  dimension_->setText(QString("%1 x %2").arg(entry.width).arg(entry.height));
}

// A file the user browses for may be in other formats than BMP, while a stock picture is imported
// without that allowance.
void PictureLibraryDialog::Browse() {
  const std::optional<Path> file = exports_.BrowsePictureFile();
  if (!file || !exports_.ImportPicture(*file, true)) return;
  TakeNewPicture(kCannotOpenLibrary);
}

void PictureLibraryDialog::ChooseStockPicture() {
  if (!stock_) return;
  const std::optional<Path> file = stock_(this);
  if (!file || !exports_.ImportPicture(*file, false)) return;
  TakeNewPicture("Can not Open File");
}

// Expects the picture to have been imported already as the new-picture file. The caller passes the
// text for a library that exists but cannot be read.
void PictureLibraryDialog::TakeNewPicture(std::string_view cannotOpen) {
  pictures::PictureLibrary& library = exports_.Library();
  if (os::FileExists(library.File()) && !os::ReadFile(library.File())) {
    prompts_.Notify({std::string(cannotOpen), "Information"});
    return;
  }
  // A library that is not there yet, as after it was cleared, is an empty one.
  if (library.FindNewPictureInLibrary()) {
    prompts_.Notify({kAlreadyPresent, "Information"});
    return;
  }
  // Tested after the search, so a picture that a full library already holds is reported as
  // present, not as one too many.
  if (library.CountLibraryPictures() >= pictures::kMaxLibraryPictures) {
    prompts_.Notify(
        {"There are maximum pictures in the library.\nCan not add new one.", "Information"});
    return;
  }
  if (!prompts_.Report(library.AppendNewPictureToLibrary())) return;
  changed_ = true;
  Recount();
  ShowCount();
  // Brings the end of the list into view but leaves the selection alone. When a list grows from 4
  // to 5 with position 1 selected, the view goes to 4 and the mark stays hidden until the user
  // clicks there.
  view_->Reset(count_ == 1 ? 0 : count_ - 1);
}

void PictureLibraryDialog::Delete() {
  if (count_ == 0) {
    prompts_.Notify({kNoPictureInLibrary, "Information"});
    return;
  }
  if (!prompts_.Confirm({"Are you sure you want delete this picture ?", "Confirmation"})) return;
  // The selected picture is the one deleted, which need not be the one on view if the user has
  // scrolled since.
  const int index = LibraryIndexAt(selection_);
  if (exports_.IsPictureUsed(index)) {
    prompts_.Notify({"This picture is used hence can not be deleted.", "Information"});
    return;
  }
  pictures::PictureLibrary& library = exports_.Library();
  if (!prompts_.Report(library.DeleteLibraryPicture(index))) return;
  changed_ = true;
  // Follows the deletion at once, so that objects showing later pictures keep showing the same
  // ones.
  exports_.ShiftPictureIndicesDown(index);
  if (LargeScreen()) prompts_.Report(library.ReindexLibraryPictures());
  // The selection steps back to the picture before the deleted one: 3 becomes 2, and 0 stays 0.
  selection_ = std::max(selection_ - 1, 0);
  Recount();
  ShowCount();
  view_->Reset(selection_);
  // A damaged library shows what can be read of it, and the user learns why nothing more.
  if (os::FileExists(exports_.Library().File())) prompts_.Report(exports_.Library().CheckLibrary());
}

void PictureLibraryDialog::Add() {
  if (count_ == 0) {
    prompts_.Notify({kNoPictureInLibrary, "Information"});
    return;
  }
  const int index = LibraryIndexAt(selection_);
  const std::optional<raster::Size> size = exports_.Library().GetLibraryPictureSize(index);
  if (!size) {
    prompts_.Notify({kCannotOpenLibrary, "Information"});
    return;
  }
  // A picture that is too large for the display is refused before its place is considered, since
  // no move could bring it inside. One exactly as large as the display passes.
  if (size->width > display_.width || size->height > display_.height) {
    prompts_.Notify(
        {"Selected picture size is greater than screen limits.\nHence can not add "
         "this picture..",
         "Error"});
    return;
  }
  raster::Rect rect = raster::Rect::At(start_, *size);
  if (rect.right >= display_.width || rect.bottom >= display_.height) {
    // If the user declines the move, the dialog stays open with nothing chosen, and another
    // picture can be taken.
    if (!editing::AskAdjustObjectToFit(prompts_)) return;
    rect = MoveInside(rect, display_);
  }
  // Set only on the way to `accept`, so after a cancel `ChosenIndex` is still -1. The exports'
  // current index follows, which is where a later dialog opened for a change starts from.
  chosen_ = index;
  rect_ = rect;
  exports_.SetCurrentPictureIndex(index);
  accept();
}

}  // namespace orvek::placement
