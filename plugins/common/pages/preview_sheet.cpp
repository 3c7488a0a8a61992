/*
 * Provides a page with a cached preview and a tabbed dialog that asks a page before leaving it.
 * SetPainter stores how to draw, Redraw renders into the Area's image, and painting merely copies
 * that image, so a change stays unseen until Redraw runs. PreviewSheet tracks the active page in
 * `current_`; on a tab change the old page may refuse through onLeaving, otherwise the new one is
 * activated and redrawn. The Keep methods tie controls to settings and redraw the current page
 * after each edit.
 */
#include "plugins/common/pages/preview_sheet.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "plugins/common/pages/colour_button.h"
#include "plugins/common/pages/page_fields.h"
#include "raster/pixel_image.h"

namespace orvek::plugins {

/// Shows the preview's panel pixels one for one, as the panel would.
class PreviewPage::Area final : public QWidget {
 public:
  explicit Area(QWidget* parent) : QWidget(parent) {
    setFixedSize(kPreviewArea.Width(), kPreviewArea.Height());
  }
  void Draw() {
    // Without a painter there is nothing to draw, and `background_` is not set either; SetPainter
    // supplies both.
    if (!paint_) return;
    // The surface reaches from the origin past the area's right and bottom edges, so the painter
    // can use page coordinates; only the area itself is copied out below.
    raster::PixelImage pixels({kPreviewArea.right + 40, kPreviewArea.bottom + 40});
    const PluginCanvas canvas = {pixels.MakeCanvas(), colours_};
    FillPreviewArea(canvas, kPreviewArea);
    paint_(canvas.Within(kPreviewArea));
    const QImage image = PanelPixels(pixels, colours_, kPreviewArea);
    image_ = image;
    update();
  }

  /// The preview's ground: the colour of the screen that the object stands on.
  void FillPreviewArea(const PluginCanvas& canvas, const raster::Rect& area) const {
    canvas.Fill(area, background_());
  }

  raster::ColourModel colours_ = raster::ColourModel::Palette;
  std::function<raster::Rgb()> background_;
  std::function<void(const PluginCanvas&)> paint_;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
  }

 private:
  QImage image_;
};

PreviewPage::PreviewPage(QWidget* parent) : QWidget(parent) {
  auto* grid = new QGridLayout(this);
  auto* preview = new QGroupBox("Preview", this);
  auto* previewBox = new QVBoxLayout(preview);
  area_ = new Area(preview);
  area_->setObjectName("preview");
  previewBox->addWidget(area_);
  update_ = new QPushButton("Update Preview", preview);
  update_->setObjectName("updatePreview");
  previewBox->addWidget(update_, 0, Qt::AlignRight);
  simulate_ = new QGroupBox("Simulate", this);
  body_ = new QWidget(this);
  grid->addWidget(preview, 0, 0);
  grid->addWidget(simulate_, 0, 1, Qt::AlignTop);
  grid->addWidget(body_, 1, 0, 1, 2);
  // The empty third row takes the spare height and keeps the controls at the top.
  grid->setRowStretch(2, 1);
  connect(update_, &QPushButton::clicked, this, [this] { Redraw(); });
}

void PreviewPage::SetPainter(raster::ColourModel colours, std::function<raster::Rgb()> background,
                             std::function<void(const PluginCanvas&)> paint) {
  // This only stores; the picture changes at the next Redraw. `background` is called at each
  // drawing, so it can follow a setting that changes.
  area_->colours_ = colours;
  area_->background_ = std::move(background);
  area_->paint_ = std::move(paint);
}

void PreviewPage::Redraw() { area_->Draw(); }

PreviewSheet::PreviewSheet(std::string_view caption, os::Prompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
  setWindowTitle(QString::fromUtf8(caption.data(), static_cast<int>(caption.size())));
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("pages");
  layout->addWidget(tabs_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) { TabChanged(index); });
}

void PreviewSheet::Notify(std::string_view text, std::string_view caption) {
  prompts_.Notify({std::string(text), std::string(caption)});
}

void PreviewSheet::AddPage(PreviewPage& page, std::string_view title) {
  // Adding the first tab makes it current and would emit currentChanged. With signals blocked,
  // that page is activated once, by the code below, and it is not drawn here.
  const QSignalBlocker quiet(tabs_);
  tabs_->addTab(&page, QString::fromUtf8(title.data(), static_cast<int>(title.size())));
  if (current_ < 0) {
    current_ = 0;
    page.onActivated();
  }
}

void PreviewSheet::RemovePage(PreviewPage& page) {
  const int index = tabs_->indexOf(&page);
  if (index < 0) return;
  const QSignalBlocker quiet(tabs_);
  // removeTab does not delete the page, so it can be added again. The index is read back because
  // later tabs move up: with tab 2 showing, removing tab 0 makes it tab 1. Neither onLeaving nor
  // onActivated runs.
  tabs_->removeTab(index);
  current_ = tabs_->currentIndex();
}

void PreviewSheet::RemoveAllPages() {
  const QSignalBlocker quiet(tabs_);
  while (tabs_->count() > 0) tabs_->removeTab(0);
  // Back to "no page", so that the next AddPage activates its page as the first one.
  current_ = -1;
}

int PreviewSheet::PageCount() const { return tabs_->count(); }

int PreviewSheet::IndexOf(const PreviewPage& page) const {
  return tabs_->indexOf(const_cast<PreviewPage*>(&page));
}

PreviewPage* PreviewSheet::Page(int index) const {
  // The cast relies on tabs being added through AddPage alone. An index out of range, -1 included,
  // gives null.
  return static_cast<PreviewPage*>(tabs_->widget(index));
}

PreviewPage* PreviewSheet::CurrentPage() const { return Page(tabs_->currentIndex()); }

// Goes through TabChanged like a click on the tab, so the page being left can still refuse.
void PreviewSheet::ShowPage(int index) { tabs_->setCurrentIndex(index); }

void PreviewSheet::TabChanged(int index) {
  if (switching_) return;
  PreviewPage* leaving = Page(current_);
  if (leaving != nullptr && index != current_ && !leaving->onLeaving()) {
    // The tab widget has already switched when the signal arrives, so a refusal must switch it
    // back. That emits the signal again, and `switching_` makes the nested call return at once:
    // going from 0 to 2 with a refusal ends on 0, with `current_` unchanged.
    switching_ = true;
    tabs_->setCurrentIndex(current_);
    switching_ = false;
    return;
  }
  current_ = index;
  if (PreviewPage* page = Page(index)) {
    // Activation comes before drawing, so the picture shows whatever onActivated set up.
    page->onActivated();
    page->Redraw();
  }
}

void PreviewSheet::accept() {
  // Only the page in front is asked, since the others were asked when they were left. A refusal
  // keeps the dialog open.
  if (PreviewPage* page = CurrentPage(); page != nullptr && !page->onLeaving()) return;
  QDialog::accept();
}

void PreviewSheet::RedrawAll() {
  if (PreviewPage* page = CurrentPage()) page->Redraw();
}

void PreviewSheet::Keep(ColourButton* button, raster::Rgb& field) {
  // The handler keeps a reference to the setting, which therefore has to live as long as the
  // button can report a colour.
  button->OnColourChanged([this, &field](raster::Rgb rgb) {
    field = rgb;
    RedrawAll();
  });
}

void PreviewSheet::Keep(QCheckBox* box, bool& field, std::function<void()> then) {
  // clicked() fires for the user's clicks and not for setChecked(), so loading a page does not
  // write back. `then` runs after the field is stored and before the redraw, and must not be
  // empty, as calling an empty std::function throws.
  QObject::connect(box, &QCheckBox::clicked, box, [this, &field, then](bool on) {
    field = on;
    then();
    RedrawAll();
  });
}

}  // namespace orvek::plugins
