#include "plugins/common/pages/text_wizard_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "plugins/captioner/caption_drawing.h"
#include "plugins/common/language_layouts.h"
#include "plugins/common/pages/colour_button.h"
#include "plugins/common/pages/panel_image.h"

namespace orvek::plugins {
namespace {

using captioner::FontKind;

constexpr raster::Size kPreview = {340, 260};
constexpr raster::Size kLargest = {320, 240};

/// The texts as the edit keeps them, with a carriage return before each line feed.
QString ShownText(const std::u16string& text) {
  return QString::fromStdU16String(text).remove(QChar('\r'));
}
std::u16string StoredText(const QString& shown) {
  QString text = shown;
  text.replace("\n", "\r\n");
  return text.toStdU16String();
}
/// The length of the text as it is stored: a line break takes two characters.
qsizetype StoredLength(const QString& shown) { return shown.size() + shown.count(QChar('\n')); }
/// The shown text cut to what the store holds: nothing is cut once stored.
QString WithinStore(QString shown) {
  while (StoredLength(shown) > captioner::kMaxTextLength) shown.chop(1);
  return shown;
}

constexpr const char* kFontKinds[] = {"Panel font 5 x 7", "Panel font 7 x 14", "Panel font 10 x 14",
                                      "Panel font 20 x 28", "PC font ..."};

}  // namespace

TextWizardSheetDialog::TextWizardSheetDialog(captioner::UnicodeTextAttributes& working,
                                             KeyboardLayouts layouts, os::Prompts& prompts,
                                             raster::ColourModel colours, QWidget* parent)
    : QDialog(parent),
      s_(working),
      layouts_(std::move(layouts)),
      prompts_(prompts),
      colours_(colours) {
  setWindowTitle("Text Wizard");
  setObjectName("TextWizard");
  auto* tabs = new QTabWidget(this);
  auto* page = new QWidget(tabs);
  page->setObjectName("TextProperties");
  tabs->addTab(page, "Text Properties");
  auto* grid = new QGridLayout(page);

  auto* previewGroup = new QGroupBox("Preview", page);
  auto* previewLayout = new QVBoxLayout(previewGroup);
  preview_ = new QLabel(previewGroup);
  preview_->setObjectName("preview");
  preview_->setAlignment(Qt::AlignCenter);
  previewLayout->addWidget(preview_);
  grid->addWidget(previewGroup, 0, 0);

  auto* simulateGroup = new QGroupBox("Simulate", page);
  auto* simulateForm = new QFormLayout(simulateGroup);
  simulate_ = new QComboBox(simulateGroup);
  simulate_->setObjectName("simulate");
  simulateForm->addRow("Lan&guage", simulate_);
  grid->addWidget(simulateGroup, 0, 1, Qt::AlignTop);

  auto* enter = new QGroupBox("Enter Text", page);
  auto* enterLayout = new QVBoxLayout(enter);
  text_ = new QPlainTextEdit(enter);
  text_->setObjectName("text");
  text_->setTabChangesFocus(true);
  text_->setPlainText(ShownText(s_.TextIn(s_.editLanguage)));
  enterLayout->addWidget(text_);
  grid->addWidget(enter, 1, 0);

  auto* properties = new QGroupBox("Text Properties", page);
  auto* form = new QFormLayout(properties);
  textColour_ = BindColorButton(properties, "textColour", s_.textColour);
  form->addRow("Text &Color", textColour_);
  back_ = BindColorButton(properties, "background", s_.backColour);
  form->addRow("&Background", back_);
  border_ = new QCheckBox(properties);
  border_->setObjectName("border");
  border_->setChecked(s_.borderOn);
  form->addRow("Bo&rder", border_);
  borderColour_ = BindColorButton(properties, "borderColour", s_.borderColour);
  borderLabel_ = new QLabel("Border C&olor", properties);
  borderLabel_->setBuddy(borderColour_);
  form->addRow(borderLabel_, borderColour_);
  auto* font = new QPushButton("&Font", properties);
  font->setObjectName("font");
  form->addRow("Font", font);
  language_ = new QComboBox(properties);
  language_->setObjectName("language");
  form->addRow("&Language", language_);
  grid->addWidget(properties, 1, 1);

  for (int language = 0; language < s_.Languages(); ++language) {
    const QString name = QString::fromStdU16String(
        LanguageNameText(s_.languageName[static_cast<std::size_t>(language)]));
    language_->addItem(name);
    simulate_->addItem(name);
  }
  language_->setCurrentIndex(s_.editLanguage);
  s_.previewLanguage = s_.editLanguage;
  simulate_->setCurrentIndex(s_.previewLanguage);
  borderColour_->setEnabled(s_.borderOn);
  borderLabel_->setEnabled(s_.borderOn);

  connect(text_, &QPlainTextEdit::textChanged, this, [this] {
    if (language_->currentIndex() < 0) return;
    // At most 150 characters as stored, a line break counting two; what is typed beyond them is
    // taken out again at once, so that the edit never shows more than is kept.
    QString shown = text_->toPlainText();
    if (StoredLength(shown) > captioner::kMaxTextLength) {
      const QSignalBlocker blocker(text_);
      text_->setPlainText(WithinStore(shown));
      text_->moveCursor(QTextCursor::End);
      shown = text_->toPlainText();
    }
    s_.objectText[static_cast<std::size_t>(language_->currentIndex())] = StoredText(shown);
    UpdatePreview();
  });
  connect(language_, &QComboBox::activated, this, [this](int language) {
    {
      const QSignalBlocker blocker(text_);
      text_->setPlainText(ShownText(s_.TextIn(language)));
    }
    captioner::ActivateLanguageLayout(s_, language, layouts_);
    s_.editLanguage = s_.previewLanguage = language;
    simulate_->setCurrentIndex(language);
    UpdatePreview();
  });
  connect(simulate_, &QComboBox::activated, this, [this](int language) {
    s_.previewLanguage = language;
    UpdatePreview();
  });
  connect(border_, &QCheckBox::toggled, this, [this](bool on) {
    s_.borderOn = on;
    borderColour_->setEnabled(on);
    borderLabel_->setEnabled(on);
    UpdatePreview();
  });
  connect(font, &QPushButton::clicked, this, [this] { ChooseFont(); });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addWidget(buttons);
  text_->setFocus();
  UpdatePreview();
}

ColourButton* TextWizardSheetDialog::BindColorButton(QWidget* parent, const char* name,
                                                     raster::Rgb& field) {
  auto* button = new ColourButton(parent);
  button->setObjectName(name);
  // On the colour panels the screen's colour is the last cell, which stands for transparent.
  SetUpColourButton(*button, colours_, s_.displayClass, field, s_.screenColour);
  button->OnColourChanged([this, &field](raster::Rgb rgb) {
    field = rgb;
    UpdatePreview();
  });
  return button;
}

void TextWizardSheetDialog::ChooseFont() {
  // The panel's own fonts, which the panel draws as the editor does, or a PC font.
  QStringList kinds;
  for (const char* kind : kFontKinds) kinds << kind;
  bool ok = false;
  const QString chosen = QInputDialog::getItem(this, "Font", "&Font:", kinds,
                                               static_cast<int>(s_.fontKind), false, &ok);
  if (!ok) return;
  const int kind = static_cast<int>(kinds.indexOf(chosen));
  if (kind < static_cast<int>(FontKind::PcFont)) {
    s_.fontKind = static_cast<FontKind>(kind);
    UpdatePreview();
    return;
  }
  QFont initial(QString::fromStdU16String(s_.textFont.face));
  initial.setPixelSize(std::max(1, std::abs(s_.textFont.height)));
  bool picked = false;
  const QFont font = QFontDialog::getFont(&picked, initial, this, "Font");
  if (!picked) return;
  s_.fontKind = FontKind::PcFont;
  s_.textFont.face = font.family().toStdU16String();
  const int pixels = font.pixelSize() > 0 ? font.pixelSize()
                                          : static_cast<int>(font.pointSizeF() * 96.0 / 72.0 + 0.5);
  s_.textFont.height = -pixels;
  s_.textFont.weight = font.bold() ? 700 : 400;
  s_.fontPointSize = static_cast<int>(font.pointSizeF() * 10.0 + 0.5);
  s_.textFont.charSet = captioner::ChosenCharSet(s_.textFont.charSet);
  UpdatePreview();
}

void TextWizardSheetDialog::UpdatePreview() {
  raster::PixelImage pixels(kPreview, raster::ColourCodeOf(colours_, s_.screenColour));
  const PluginCanvas canvas = {raster::Canvas(pixels, pixels.Bounds()), colours_};
  const int w = std::min(s_.objectWidth, kLargest.width);
  const int h = std::min(s_.objectHeight, kLargest.height);
  const int cx = kPreview.width / 2;
  const int cy = kPreview.height / 2;
  captioner::DrawCaptionText(canvas, 10, {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2},
                             s_.previewLanguage, s_);
  preview_->setPixmap(QPixmap::fromImage(PanelImage(pixels, colours_)));
}

void TextWizardSheetDialog::accept() {
  if (const auto refused = captioner::CheckTextDefined(s_)) {
    prompts_.Notify({std::string(*refused), "Orvek : Captioner"});
    text_->setFocus();
    return;
  }
  QDialog::accept();
}

captioner::TextWizardSheet TextWizardPages(os::Prompts& prompts, raster::ColourModel colours,
                                           QWidget* parent) {
  return [&prompts, colours, parent](captioner::UnicodeTextAttributes& working,
                                     const KeyboardLayouts& layouts) {
    TextWizardSheetDialog sheet(working, layouts, prompts, colours, parent);
    return sheet.exec() == QDialog::Accepted;
  };
}

}  // namespace orvek::plugins
