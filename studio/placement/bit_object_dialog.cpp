#include "studio/placement/bit_object_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/ui/modal.h"
#include "studio/editing/object_kinds.h"
#include "studio/objects/object_pictures.h"
#include "studio/placement/panel_image.h"
#include "studio/placement/picture_chooser.h"
#include "studio/placement/picture_dialogs.h"
#include "studio/placement/wizard_checks.h"
#include "studio/tags/tag_dialog.h"
#include "studio/tags/task_list_dialog.h"

namespace orvek::placement {
namespace {

using objects::ButtonStyle;
using objects::CaptionSet;
using plugins::PictureSlot;

constexpr int kCaptionLength = 24;
constexpr int kPreviewScale = 2;
constexpr const char* kStyleNames[] = {"Raised",        "Rounded",         "Round",
                                       "Flat",          "Library picture", "Pilot light",
                                       "Toggle switch", "Push button"};

raster::Rgb LightOf(const model::Application& app) {
  return model::IsLargeScreenModel(app.productId) ? raster::MakeRgb(240, 240, 240)
                                                  : raster::kWhiteRgb;
}

void SetCaptions(CaptionSet& set, const char16_t* first, const char16_t* others,
                 raster::Rgb light) {
  for (std::size_t language = 0; language < set.text.size(); ++language) {
    set.text[language] = language == 0 ? first : others;
  }
  set.font = {};
  set.textColour = raster::kBlackRgb;
  set.background = light;
}

QString Shown(const std::u16string& text) { return QString::fromStdU16String(text); }

std::int32_t SlotOf(std::int32_t library) { return library >= 0 ? library : -1; }
std::int32_t LibraryOf(std::int32_t slot) { return slot >= 0 ? slot : objects::kNoPicture; }

/// The picture style's size: both states' pictures when the object shows two states, else the
/// off picture's. None while a picture is missing.
std::optional<raster::Size> PictureSize(pictures::PictureLibrary& library,
                                        const objects::ButtonSettings& settings, bool twoStates) {
  const std::optional<raster::Size> off = library.GetLibraryPictureSize(settings.library.offIndex);
  if (!off) return std::nullopt;
  if (!twoStates) return off;
  const std::optional<raster::Size> on = library.GetLibraryPictureSize(settings.library.onIndex);
  if (!on) return std::nullopt;
  return raster::Size{std::max(off->width, on->width), std::max(off->height, on->height)};
}

/// A rectangle moved back inside the display where it passes its right or bottom edge.
raster::Rect WithinDisplay(raster::Rect rect, raster::Size display) {
  rect = rect.Moved(std::min(0, display.width - 1 - rect.right),
                    std::min(0, display.height - 1 - rect.bottom));
  return rect.Moved(std::max(0, -rect.left), std::max(0, -rect.top));
}

plugins::ColourButton* AddColour(QWidget* parent, QGridLayout* grid, int row, int column,
                                 const QString& label, const char* name) {
  auto* text = new QLabel(label, parent);
  auto* button = new plugins::ColourButton(parent);
  button->setObjectName(name);
  text->setBuddy(button);
  grid->addWidget(text, row, column);
  grid->addWidget(button, row, column + 1);
  return button;
}

}  // namespace

void SetBitObjectDefaults(objects::ButtonSettings& settings, model::ObjectTypeCode kind,
                          const model::Application& app) {
  const bool lamp = kind == model::ObjectTypeCode::BitLamp;
  const raster::Rgb light = LightOf(app);
  settings = {};
  settings.style = static_cast<std::uint8_t>(ButtonStyle::Raised);
  settings.actsAsButton = true;
  SetCaptions(settings.label, lamp ? u"Lamp" : u"Button", u"LABEL", light);
  SetCaptions(settings.on, u"ON", u"On", light);
  SetCaptions(settings.off, u"OFF", u"Off", light);
  settings.languageCount = std::clamp(app.unit.languageCount, 1, objects::kLanguageSlots);
}

raster::Rect NewBitObjectRect(const model::Application& app, raster::Point start,
                              raster::Size display) {
  const raster::Size size =
      model::IsLargeScreenModel(app.productId) ? raster::Size{60, 48} : raster::Size{18, 24};
  raster::Rect rect = raster::Rect::At(start, size);
  if (rect.right > display.width - 1) rect = rect.Moved(display.width - 1 - rect.right, 0);
  if (rect.bottom > display.height - 1) rect = rect.Moved(0, display.height - 1 - rect.bottom);
  return rect;
}

BitObjectDialog::BitObjectDialog(QWidget* parent, model::Application& app, os::Prompts& prompts,
                                 const os::Installation& installation, PictureExports& exports,
                                 model::ObjectTypeCode kind, BitObjectFields fields,
                                 raster::Rgb screenColour)
    : QDialog(parent),
      app_(app),
      prompts_(prompts),
      installation_(installation),
      exports_(exports),
      kind_(kind),
      fields_(std::move(fields)),
      screenColour_(screenColour) {
  setObjectName(IsButton() ? "bit_button" : "bit_lamp");
  setWindowTitle(IsButton() ? "Bit Button" : "Bit Lamp");
  exports_.EditBitObject(fields_.settings);
  exports_.SetPictureSlots(SlotOf(fields_.settings.library.offIndex),
                           SlotOf(fields_.settings.library.onIndex));
  objects::ButtonSettings& s = fields_.settings;

  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  layout->addLayout(left, 1);

  auto* tagGroup = new QGroupBox("Tag", this);
  auto* tagForm = new QFormLayout(tagGroup);
  tagFlag_ = new QCheckBox("&Show the state of a bit tag", tagGroup);
  tagFlag_->setObjectName("tagFlag");
  tagForm->addRow(tagFlag_);
  auto* tagRow = new QHBoxLayout;
  tags_ = new QComboBox(tagGroup);
  tags_->setObjectName("tag");
  tags_->setMinimumContentsLength(28);
  auto* newTag = new QPushButton("&New Tag...", tagGroup);
  newTag->setObjectName("newTag");
  tagRow->addWidget(tags_, 1);
  tagRow->addWidget(newTag);
  auto* tagLabel = new QLabel("&Tag :", tagGroup);
  tagLabel->setBuddy(tags_);
  tagForm->addRow(tagLabel, tagRow);
  left->addWidget(tagGroup);

  auto* lookGroup = new QGroupBox("Style", this);
  auto* lookForm = new QFormLayout(lookGroup);
  style_ = new QComboBox(lookGroup);
  style_->setObjectName("style");
  for (const char* name : kStyleNames) style_->addItem(name);
  lookForm->addRow("St&yle :", style_);
  captionSize_ = new QComboBox(lookGroup);
  captionSize_->setObjectName("captionSize");
  captionSize_->addItems({"5 x 7", "7 x 14", "10 x 14"});
  lookForm->addRow("Caption &font :", captionSize_);
  captionOutside_ = new QCheckBox("&Label outside the body", lookGroup);
  captionOutside_->setObjectName("captionOutside");
  captionBelow_ = new QCheckBox("Label &below the body", lookGroup);
  captionBelow_->setObjectName("captionBelow");
  lookForm->addRow(captionOutside_);
  lookForm->addRow(captionBelow_);
  left->addWidget(lookGroup);

  pictures_ = new QGroupBox("Pictures", this);
  pictures_->setObjectName("pictures");
  auto* pictureGrid = new QGridLayout(pictures_);
  const bool stock = exports_.Panel().colourDisplay;
  const auto addPictureRow = [&](int row, const QString& label, PictureSlot slot, QLabel*& shown,
                                 const char* browseName, const char* stockName) {
    pictureGrid->addWidget(new QLabel(label, pictures_), row, 0);
    shown = new QLabel(pictures_);
    shown->setObjectName(QString(browseName) + "Size");
    pictureGrid->addWidget(shown, row, 1);
    auto* browse = new QPushButton("Browse image...", pictures_);
    browse->setObjectName(browseName);
    pictureGrid->addWidget(browse, row, 2);
    connect(browse, &QPushButton::clicked, this, [this, slot] { ChoosePicture(slot, false); });
    if (stock) {
      auto* shelf = new QPushButton("Picture Library...", pictures_);
      shelf->setObjectName(stockName);
      pictureGrid->addWidget(shelf, row, 3);
      connect(shelf, &QPushButton::clicked, this, [this, slot] { ChoosePicture(slot, true); });
    }
  };
  addPictureRow(0, "Off :", PictureSlot::First, offPicture_, "offPicture", "offStock");
  addPictureRow(1, "On :", PictureSlot::Second, onPicture_, "onPicture", "onStock");
  left->addWidget(pictures_);

  auto* captionGroup = new QGroupBox("Captions", this);
  auto* captionGrid = new QGridLayout(captionGroup);
  languages_ = new QComboBox(captionGroup);
  languages_->setObjectName("language");
  for (int language = 0; language < s.languageCount; ++language) {
    const std::string& name = app_.unit.languageNames[static_cast<std::size_t>(language)];
    languages_->addItem(name.empty() ? QString("Language %1").arg(language + 1)
                                     : QString::fromLatin1(name.c_str()));
  }
  auto* languageLabel = new QLabel("Lan&guage :", captionGroup);
  languageLabel->setBuddy(languages_);
  captionGrid->addWidget(languageLabel, 0, 0);
  captionGrid->addWidget(languages_, 0, 1, 1, 3);
  const auto addText = [&](int row, const QString& label, const char* name) {
    auto* edit = new QLineEdit(captionGroup);
    edit->setObjectName(name);
    edit->setMaxLength(kCaptionLength);
    auto* text = new QLabel(label, captionGroup);
    text->setBuddy(edit);
    captionGrid->addWidget(text, row, 0);
    captionGrid->addWidget(edit, row, 1, 1, 3);
    connect(edit, &QLineEdit::textEdited, this, [this] {
      StoreCaptions();
      UpdatePreview();
    });
    return edit;
  };
  labelText_ = addText(1, "L&abel :", "labelText");
  onText_ = addText(2, "O&n text :", "onText");
  offText_ = addText(3, "O&ff text :", "offText");
  labelColour_ = AddColour(captionGroup, captionGrid, 4, 0, "Label colour :", "labelColour");
  onTextColour_ = AddColour(captionGroup, captionGrid, 5, 0, "On text colour :", "onTextColour");
  onColour_ = AddColour(captionGroup, captionGrid, 5, 2, "On colour :", "onColour");
  offTextColour_ = AddColour(captionGroup, captionGrid, 6, 0, "Off text colour :", "offTextColour");
  offColour_ = AddColour(captionGroup, captionGrid, 6, 2, "Off colour :", "offColour");
  left->addWidget(captionGroup);

  auto* right = new QVBoxLayout;
  layout->addLayout(right);
  auto* previewGroup = new QGroupBox("Preview", this);
  auto* previewLayout = new QVBoxLayout(previewGroup);
  preview_ = new QLabel(previewGroup);
  preview_->setObjectName("preview");
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setMinimumSize(260, 160);
  previewLayout->addWidget(preview_);
  right->addWidget(previewGroup, 1);
  if (IsButton()) {
    auto* tasks = new QPushButton("Task &Lists...", this);
    tasks->setObjectName("tasks");
    right->addWidget(tasks);
    connect(tasks, &QPushButton::clicked, this, [this] { EditTasks(); });
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  right->addWidget(buttons);

  // The fields as the settings have them.
  tagFlag_->setChecked(fields_.tagFlag);
  FillTags();
  style_->setCurrentIndex(std::clamp<int>(s.style, 0, objects::kLastButtonStyle));
  captionSize_->setCurrentIndex(std::clamp<int>(s.captionSize, 0, 2));
  captionOutside_->setChecked(s.captionOutside);
  captionBelow_->setChecked(s.captionBelow);
  captionBelow_->setEnabled(s.captionOutside);
  const raster::ColourModel colours = objects::ColoursOf(app_.productId);
  const int displayClass = plugins::PaletteDisplayClass(colours);
  const auto setUp = [&](plugins::ColourButton* button, raster::Rgb current,
                         raster::Rgb transparent) {
    plugins::SetUpColourButton(*button, colours, displayClass, current, transparent);
  };
  setUp(labelColour_, s.label.textColour, screenColour_);
  setUp(onTextColour_, s.on.textColour, s.on.background);
  setUp(onColour_, s.on.background, screenColour_);
  setUp(offTextColour_, s.off.textColour, s.off.background);
  setUp(offColour_, s.off.background, screenColour_);
  ShowLanguage(0);
  ChooseStyle(style_->currentIndex());

  const auto colour = [this](plugins::ColourButton* button, raster::Rgb& field) {
    button->OnColourChanged([this, &field](raster::Rgb rgb) {
      field = rgb;
      UpdatePreview();
    });
  };
  colour(labelColour_, s.label.textColour);
  colour(onTextColour_, s.on.textColour);
  colour(onColour_, s.on.background);
  colour(offTextColour_, s.off.textColour);
  colour(offColour_, s.off.background);

  connect(tagFlag_, &QCheckBox::toggled, this, [this](bool on) {
    fields_.tagFlag = on;
    tags_->setEnabled(on);
    UpdatePreview();
  });
  tags_->setEnabled(fields_.tagFlag);
  connect(newTag, &QPushButton::clicked, this, [this] { NewTag(); });
  connect(style_, &QComboBox::currentIndexChanged, this, [this](int style) { ChooseStyle(style); });
  connect(captionSize_, &QComboBox::currentIndexChanged, this, [this](int size) {
    fields_.settings.captionSize = static_cast<std::uint8_t>(size);
    UpdatePreview();
  });
  connect(captionOutside_, &QCheckBox::toggled, this, [this](bool on) {
    fields_.settings.captionOutside = on;
    captionBelow_->setEnabled(on);
    UpdatePreview();
  });
  connect(captionBelow_, &QCheckBox::toggled, this, [this](bool on) {
    fields_.settings.captionBelow = on;
    UpdatePreview();
  });
  connect(languages_, &QComboBox::currentIndexChanged, this,
          [this](int language) { ShowLanguage(language); });
  connect(buttons, &QDialogButtonBox::accepted, this, &BitObjectDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  tagFlag_->setFocus();
}

bool BitObjectDialog::UsesPictures() const {
  return fields_.settings.style == static_cast<std::uint8_t>(ButtonStyle::LibraryPicture);
}

void BitObjectDialog::FillTags() {
  pickList_ = BuildTagChoiceList(app_, kBitObjectKinds, kBitObjectAccess);
  const QSignalBlocker quiet(tags_);
  tags_->clear();
  for (const TagPickEntry& entry : pickList_) {
    tags_->addItem(QString::fromLatin1(entry.text.c_str()));
  }
  const int position = GetTagIndexOfType(app_, kBitObjectKinds, kBitObjectAccess, fields_.tag);
  tags_->setCurrentIndex(pickList_.empty() ? -1 : std::max(position, 0));
}

void BitObjectDialog::ShowLanguage(int language) {
  language_ = std::clamp(language, 0, objects::kLanguageSlots - 1);
  const auto index = static_cast<std::size_t>(language_);
  labelText_->setText(Shown(fields_.settings.label.text[index]));
  onText_->setText(Shown(fields_.settings.on.text[index]));
  offText_->setText(Shown(fields_.settings.off.text[index]));
  UpdatePreview();
}

void BitObjectDialog::StoreCaptions() {
  const auto index = static_cast<std::size_t>(language_);
  fields_.settings.label.text[index] = labelText_->text().toStdU16String();
  fields_.settings.on.text[index] = onText_->text().toStdU16String();
  fields_.settings.off.text[index] = offText_->text().toStdU16String();
}

void BitObjectDialog::ChooseStyle(int style) {
  fields_.settings.style = static_cast<std::uint8_t>(std::max(style, 0));
  pictures_->setVisible(UsesPictures());
  onColour_->setEnabled(!UsesPictures());
  offColour_->setEnabled(!UsesPictures());
  UpdatePreview();
}

void BitObjectDialog::ChoosePicture(PictureSlot slot, bool fromStock) {
  std::optional<raster::Size> size;
  if (fromStock) {
    PictureChooser chooser(this, installation_.Home());
    if (ui::RunModalDialog(chooser) != QDialog::Accepted || !chooser.Chosen()) return;
    size = exports_.AddNewPicture(plugins::PictureSource::File, chooser.Chosen()->string(), slot);
  } else {
    size = exports_.AddNewPicture(plugins::PictureSource::Dialog, {}, slot);
  }
  if (!size) return;
  fields_.settings.library.offIndex = LibraryOf(exports_.FirstPictureIndex());
  fields_.settings.library.onIndex = LibraryOf(exports_.SecondPictureIndex());
  UpdatePreview();
}

void BitObjectDialog::EditTasks() {
  objects::ButtonObject holder(model::ObjectTypeCode::BitButton);
  holder.lists = fields_.lists;
  tags::RunTouchTasksDialog(this, app_, prompts_, holder);
  fields_.lists = holder.lists;
}

void BitObjectDialog::NewTag() {
  const TagPickList before = pickList_;
  if (tags_->currentIndex() >= 0) {
    fields_.tag = pickList_[static_cast<std::size_t>(tags_->currentIndex())].tag;
  }
  tags::RunTagDialog(this, app_, prompts_, installation_);
  // A bit tag defined meanwhile becomes the object's.
  for (const TagPickEntry& entry : BuildTagChoiceList(app_, kBitObjectKinds, kBitObjectAccess)) {
    const bool known = std::any_of(before.begin(), before.end(),
                                   [&](const TagPickEntry& old) { return old.tag == entry.tag; });
    if (!known) {
      fields_.tag = entry.tag;
      tagFlag_->setChecked(true);
      break;
    }
  }
  FillTags();
}

objects::ButtonObject BitObjectDialog::PreviewObject() const {
  objects::ButtonObject object(kind_);
  static_cast<objects::ButtonSettings&>(object) = fields_.settings;
  object.showsState = fields_.tagFlag;
  raster::Size size = fields_.size;
  if (UsesPictures()) {
    if (auto pictured = PictureSize(exports_.Library(), fields_.settings, fields_.tagFlag)) {
      size = *pictured;
    }
  }
  object.rect = raster::Rect::At({0, 0}, {std::max(size.width, 8), std::max(size.height, 8)});
  return object;
}

void BitObjectDialog::UpdatePreview() {
  const objects::ButtonObject object = PreviewObject();
  const raster::ColourModel colours = objects::ColoursOf(app_.productId);
  const raster::Size size = object.rect.Extent();
  const auto state = [&](bool on) {
    raster::PixelImage pixels(size, raster::ColourCodeOf(colours, screenColour_));
    const plugins::PluginCanvas canvas = {raster::Canvas(pixels, pixels.Bounds()), colours};
    object.DrawState(canvas, on, language_);
    return PanelImage(pixels, colours, kPreviewScale);
  };
  const QImage off = state(false);
  const QImage on = state(true);
  const int gap = 16;
  QPixmap both(off.width() + on.width() + gap, off.height() + 18);
  both.fill(palette().color(QPalette::Window));
  QPainter painter(&both);
  painter.drawImage(0, 0, off);
  painter.drawImage(off.width() + gap, 0, on);
  painter.drawText(QRect(0, off.height(), off.width(), 18), Qt::AlignCenter, "Off");
  painter.drawText(QRect(off.width() + gap, off.height(), on.width(), 18), Qt::AlignCenter, "On");
  painter.end();
  preview_->setPixmap(both);

  const auto describe = [&](QLabel* label, std::int32_t index) {
    const auto picture = exports_.Library().GetLibraryPictureSize(index);
    label->setText(picture ? QString("%1 x %2").arg(picture->width).arg(picture->height)
                           : QString("none"));
  };
  describe(offPicture_, fields_.settings.library.offIndex);
  describe(onPicture_, fields_.settings.library.onIndex);
}

void BitObjectDialog::accept() {
  StoreCaptions();
  if (fields_.tagFlag) {
    if (tags_->currentIndex() < 0) {
      prompts_.Notify({"Select the tag whose state the object shows.", "Error"});
      tags_->setFocus();
      return;
    }
    fields_.tag = pickList_[static_cast<std::size_t>(tags_->currentIndex())].tag;
  } else {
    fields_.tag = {};
  }
  if (UsesPictures() &&
      !PictureSize(exports_.Library(), fields_.settings, fields_.tagFlag).has_value()) {
    prompts_.Notify({fields_.tagFlag ? "Select the pictures of both states."
                                     : "Select the picture of the off state.",
                     "Error"});
    return;
  }
  exports_.EndEditing();
  QDialog::accept();
}

namespace {

/// The settings as the dialog leaves them, in the edit buffer of the object's kind.
void StoreIntoBuffer(objects::ObjectEditBuffer& buffer, model::ObjectTypeCode kind,
                     const BitObjectFields& fields) {
  objects::ButtonSettings& settings =
      kind == model::ObjectTypeCode::BitLamp ? buffer.bitLampSettings : buffer.bitButtonSettings;
  settings = fields.settings;
  settings.showsState = fields.tagFlag;
  buffer.buttonTagFlag = fields.tagFlag;
  buffer.valueTag = fields.tagFlag ? fields.tag : model::TagId{};
  buffer.touchTasks = fields.lists;
}

/// A picture style takes the size of its pictures.
raster::Rect SizedRect(raster::Rect rect, pictures::PictureLibrary& library,
                       const BitObjectFields& fields, raster::Size display) {
  if (fields.settings.style != static_cast<std::uint8_t>(ButtonStyle::LibraryPicture)) {
    return rect;
  }
  if (const auto size = PictureSize(library, fields.settings, fields.tagFlag)) {
    rect = raster::Rect::At(rect.TopLeft(), *size);
  }
  return WithinDisplay(rect, display);
}

/// Renders the object's pictures of every state and language into the library.
void RenderPictures(DialogContext& context, objects::PanelObject& object,
                    pictures::PictureLibrary& library, raster::Rgb background) {
  context.prompts.Report(objects::RenderObjectPictures(
      object, library, objects::ColoursOf(context.app.productId), background));
}

raster::Size DisplayOf(const DialogContext& context) {
  return {context.state.geometry.width, context.state.geometry.height};
}

Result<std::unique_ptr<ScreenObject>> PlaceBitObject(DialogContext& context, const Screen& screen,
                                                     const PlacementRequest& request,
                                                     model::ObjectTypeCode kind) {
  const QScreen* screenOfPc = context.parent != nullptr ? context.parent->screen() : nullptr;
  const int depth = screenOfPc != nullptr ? screenOfPc->depth() : 32;
  if (!CheckColourDepthForWizardObjects(context.app, context.prompts, RunningPlatform(), depth)) {
    return Cancelled();
  }
  if (screenOfPc != nullptr) {
    CheckScreenSizeForWizardSheets(context.prompts,
                                   {screenOfPc->size().width(), screenOfPc->size().height()});
  }

  const raster::Size display = DisplayOf(context);
  BitObjectFields fields;
  SetBitObjectDefaults(fields.settings, kind, context.app);
  const raster::Rect rect = NewBitObjectRect(context.app, request.rect.TopLeft(), display);
  fields.size = rect.Extent();
  PictureExports exports = MakePictureExports(context);
  BitObjectDialog dialog(context.parent, context.app, context.prompts, context.installation,
                         exports, kind, std::move(fields), screen.background);
  if (ui::RunModalDialog(dialog) != QDialog::Accepted) return Cancelled();

  StoreIntoBuffer(context.buffer, kind, dialog.Fields());
  PlacementRequest placed = request;
  placed.rect = SizedRect(rect, exports.Library(), dialog.Fields(), display);
  Result<std::unique_ptr<ScreenObject>> made = MakeFromBuffer(context, kind, placed);
  if (made) {
    RenderPictures(context, static_cast<objects::PanelObject&>(**made), exports.Library(),
                   screen.background);
  }
  return made;
}

/// The rectangle that keeps the body's size when the caption moves outside or inside it: the
/// caption's band is added above or below, or taken away again.
raster::Rect MoveForCaption(raster::Rect rect, const objects::ButtonSettings& before,
                            const objects::ButtonSettings& after) {
  if (before.captionOutside == after.captionOutside) return rect;
  // The band is the one that the caption outside takes, before or after the change.
  const objects::ButtonSettings& outside = after.captionOutside ? after : before;
  const int band = objects::CaptionBandHeight(outside.captionSize);
  const int grow = after.captionOutside ? band : -band;
  if (outside.captionBelow) {
    rect.bottom += grow;
  } else {
    rect.top -= grow;
  }
  if (rect.bottom <= rect.top) rect.bottom = rect.top + 1;
  return rect;
}

editing::Placer::Edited EditBitObject(DialogContext& context, Screen& screen,
                                      ScreenObject& object) {
  auto& button = static_cast<objects::ButtonObject&>(object);
  const raster::Size display = DisplayOf(context);
  BitObjectFields fields;
  fields.settings = button;
  fields.tagFlag = button.showsState;
  fields.tag = button.valueTag;
  fields.lists = button.lists;
  fields.size = button.rect.Extent();
  fields.settings.languageCount =
      std::clamp(context.app.unit.languageCount, 1, objects::kLanguageSlots);
  PictureExports exports = MakePictureExports(context);
  BitObjectDialog dialog(context.parent, context.app, context.prompts, context.installation,
                         exports, button.Kind(), std::move(fields), screen.background);
  if (ui::RunModalDialog(dialog) != QDialog::Accepted) return {};

  const BitObjectFields& edited = dialog.Fields();
  StoreIntoBuffer(context.buffer, button.Kind(), edited);
  raster::Rect rect = MoveForCaption(button.rect, button, edited.settings);
  rect = WithinDisplay(SizedRect(rect, exports.Library(), edited, display), display);
  static_cast<objects::ButtonSettings&>(button) = edited.settings;
  button.showsState = edited.tagFlag;
  button.valueTag = edited.tagFlag ? edited.tag : model::TagId{};
  if (button.Kind() == model::ObjectTypeCode::BitButton) button.lists = edited.lists;
  button.rect = rect;
  RenderPictures(context, button, exports.Library(), screen.background);
  return {.changed = true};
}

}  // namespace

void RegisterBitObjectDialogs(PropertyDialogs& dialogs) {
  for (const auto& [tool, kind] : {std::pair{editing::tool::kBitButton, ObjectTypeCode::BitButton},
                                   std::pair{editing::tool::kBitLamp, ObjectTypeCode::BitLamp}}) {
    dialogs.OnPlacing(tool, [kind](DialogContext& context, const Screen& screen,
                                   const PlacementRequest& request) {
      return PlaceBitObject(context, screen, request, kind);
    });
    dialogs.OnEditing(kind, &EditBitObject);
  }
}

}  // namespace orvek::placement
