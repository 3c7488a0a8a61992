/*
 * Edits a private copy of a bit button's or lamp's fields. The controls write their changes into
 * that copy as they happen and redraw both states from it; the tag combo is the exception, read
 * only when its choice is needed. Pictures go through the exports object, which is bound to the
 * copy's settings from the constructor until the destructor releases it. The widgets must all
 * exist before the fields are first shown, because showing them fires the handlers. As changes
 * land at once, a cancelled dialog holds them too, and the caller must go by the dialog's result.
 */
#include "studio/placement/bit_object_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/shown_text.h"
#include "studio/objects/object_pictures.h"
#include "studio/placement/dialog_parts.h"
#include "studio/placement/panel_image.h"
#include "studio/placement/picture_dialogs.h"
#include "studio/tags/tag_dialog.h"
#include "studio/tags/task_list_dialog.h"

namespace orvek::placement {
namespace {

using objects::ButtonStyle;
using plugins::PictureSlot;

constexpr int kCaptionLength = 24;
constexpr int kPreviewScale = 2;
// The combo row is stored as the style number, so these names must keep the order of ButtonStyle;
// otherwise the picture controls, for one, would appear for the wrong row.
constexpr const char* kStyleNames[] = {"Raised",        "Rounded",         "Round",
                                       "Flat",          "Library picture", "Pilot light",
                                       "Toggle switch", "Push button"};

QString Shown(const std::u16string& text) { return QString::fromStdU16String(text); }

// Library indices and export slots differ only in how they say none: any negative index becomes
// slot -1, and any negative slot becomes kNoPicture. Index 3 stays 3 both ways.
std::int32_t SlotOf(std::int32_t library) { return library >= 0 ? library : -1; }
std::int32_t LibraryOf(std::int32_t slot) { return slot >= 0 ? slot : objects::kNoPicture; }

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

// Each side is the larger of the two pictures', so that either state fits: 40 x 20 off and 30 x 32
// on give 40 x 32. With one state the on index isn't looked at and may be unset.
std::optional<raster::Size> PictureSize(pictures::PictureLibrary& library,
                                        const objects::ButtonSettings& settings, bool twoStates) {
  const std::optional<raster::Size> off = library.GetLibraryPictureSize(settings.library.offIndex);
  if (!off) return std::nullopt;
  if (!twoStates) return off;
  const std::optional<raster::Size> on = library.GetLibraryPictureSize(settings.library.onIndex);
  if (!on) return std::nullopt;
  return raster::Size{std::max(off->width, on->width), std::max(off->height, on->height)};
}

BitObjectDialog::BitObjectDialog(DialogContext& context, PictureExports& exports,
                                 model::ObjectTypeCode kind, BitObjectFields fields,
                                 raster::Rgb screenColour)
    : QDialog(context.parent),
      context_(context),
      app_(context.app),
      prompts_(context.prompts),
      exports_(exports),
      kind_(kind),
      fields_(std::move(fields)),
      screenColour_(screenColour) {
  setObjectName(IsButton() ? "bit_button" : "bit_lamp");
  setWindowTitle(IsButton() ? "Bit Button" : "Bit Lamp");
  // Bound to the member, not to the parameter it was moved from, since the exports may go on using
  // it until EndEditing in the destructor.
  exports_.EditBitObject(fields_.settings);
  exports_.SetPictureSlots(SlotOf(fields_.settings.library.offIndex),
                           SlotOf(fields_.settings.library.onIndex));

  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  layout->addLayout(left, 1);
  left->addWidget(BuildTagGroup());
  left->addWidget(BuildStyleGroup());
  left->addWidget(BuildPictureGroup());
  left->addWidget(BuildCaptionGroup());
  layout->addLayout(BuildPreviewColumn());
  ShowFields();
  tagFlag_->setFocus();
}

// The exports keep no pointer into the dialog's fields once it is gone, however it ended.
BitObjectDialog::~BitObjectDialog() { exports_.EndEditing(); }

QWidget* BitObjectDialog::BuildTagGroup() {
  auto* group = new QGroupBox("Tag", this);
  auto* form = new QFormLayout(group);
  tagFlag_ = new QCheckBox("&Show the state of a bit tag", group);
  tagFlag_->setObjectName("tagFlag");
  form->addRow(tagFlag_);
  auto* row = new QHBoxLayout;
  tags_ = new QComboBox(group);
  tags_->setObjectName("tag");
  tags_->setMinimumContentsLength(28);
  auto* newTag = new QPushButton("&New Tag...", group);
  newTag->setObjectName("newTag");
  row->addWidget(tags_, 1);
  row->addWidget(newTag);
  auto* label = new QLabel("&Tag :", group);
  label->setBuddy(tags_);
  form->addRow(label, row);

  // Choosing a tag has no handler, as the preview depends only on the flag; accept and NewTag read
  // the combo themselves.
  connect(tagFlag_, &QCheckBox::toggled, this, [this](bool on) {
    fields_.tagFlag = on;
    tags_->setEnabled(on);
    UpdatePreview();
  });
  connect(newTag, &QPushButton::clicked, this, [this] { NewTag(); });
  return group;
}

QWidget* BitObjectDialog::BuildStyleGroup() {
  auto* group = new QGroupBox("Style", this);
  auto* form = new QFormLayout(group);
  style_ = new QComboBox(group);
  style_->setObjectName("style");
  for (const char* name : kStyleNames) style_->addItem(name);
  form->addRow("St&yle :", style_);
  captionSize_ = new QComboBox(group);
  captionSize_->setObjectName("captionSize");
  captionSize_->addItems({"5 x 7", "7 x 14", "10 x 14"});
  form->addRow("Caption &font :", captionSize_);
  captionOutside_ = new QCheckBox("&Label outside the body", group);
  captionOutside_->setObjectName("captionOutside");
  captionBelow_ = new QCheckBox("Label &below the body", group);
  captionBelow_->setObjectName("captionBelow");
  form->addRow(captionOutside_);
  form->addRow(captionBelow_);

  // Connected after the items are added: the first item put into an empty combo becomes current
  // and emits the signal, which would run ChooseStyle while pictures_ and the colour buttons are
  // still unset.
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
  return group;
}

QWidget* BitObjectDialog::BuildPictureGroup() {
  pictures_ = new QGroupBox("Pictures", this);
  pictures_->setObjectName("pictures");
  auto* grid = new QGridLayout(pictures_);
  const bool stock = exports_.Panel().colourDisplay;
  const auto addRow = [&](int row, const QString& label, PictureSlot slot, const char* name) {
    grid->addWidget(new QLabel(label, pictures_), row, 0);
    auto* shown = new QLabel(pictures_);
    shown->setObjectName(QString(name) + "Size");
    grid->addWidget(shown, row, 1);
    auto* browse = new QPushButton("Browse image...", pictures_);
    browse->setObjectName(name);
    grid->addWidget(browse, row, 2);
    connect(browse, &QPushButton::clicked, this, [this, slot] { ChoosePicture(slot, false); });
    if (stock) {
      auto* shelf = new QPushButton("Picture Library...", pictures_);
      shelf->setObjectName(QString(name) + "Stock");
      grid->addWidget(shelf, row, 3);
      connect(shelf, &QPushButton::clicked, this, [this, slot] { ChoosePicture(slot, true); });
    }
    return shown;
  };
  offPicture_ = addRow(0, "Off :", PictureSlot::First, "offPicture");
  onPicture_ = addRow(1, "On :", PictureSlot::Second, "onPicture");
  return pictures_;
}

QWidget* BitObjectDialog::BuildCaptionGroup() {
  auto* group = new QGroupBox("Captions", this);
  auto* grid = new QGridLayout(group);
  languages_ = new QComboBox(group);
  languages_->setObjectName("language");
  // Row numbers double as caption slots, so a language with no name still gets a row: slot 1
  // unnamed shows as Language 2.
  for (int language = 0; language < fields_.settings.languageCount; ++language) {
    const std::string& name = app_.unit.languageNames[static_cast<std::size_t>(language)];
    languages_->addItem(name.empty() ? QString("Language %1").arg(language + 1)
                                     : ui::FromAnsi(name));
  }
  auto* languageLabel = new QLabel("Lan&guage :", group);
  languageLabel->setBuddy(languages_);
  grid->addWidget(languageLabel, 0, 0);
  grid->addWidget(languages_, 0, 1, 1, 3);
  const auto addText = [&](int row, const QString& label, const char* name) {
    auto* edit = new QLineEdit(group);
    edit->setObjectName(name);
    edit->setMaxLength(kCaptionLength);
    auto* text = new QLabel(label, group);
    text->setBuddy(edit);
    grid->addWidget(text, row, 0);
    grid->addWidget(edit, row, 1, 1, 3);
    // textEdited, unlike textChanged, stays silent on setText. ShowLanguage depends on it: with
    // language_ already switched, its first setText would otherwise store the other two edits,
    // still showing the old language, into the new one's slots.
    connect(edit, &QLineEdit::textEdited, this, [this] {
      StoreCaptions();
      UpdatePreview();
    });
    return edit;
  };
  labelText_ = addText(1, "L&abel :", "labelText");
  onText_ = addText(2, "O&n text :", "onText");
  offText_ = addText(3, "O&ff text :", "offText");

  // Has to be a reference: the colour handlers keep references to its fields and write through
  // them for as long as the dialog lives, so a local copy would leave them dangling.
  objects::ButtonSettings& s = fields_.settings;
  const auto addColour = [&](int row, int column, const QString& label, const char* name,
                             raster::Rgb& field) {
    plugins::ColourButton* button = AddColour(group, grid, row, column, label, name);
    button->OnColourChanged([this, &field](raster::Rgb rgb) {
      field = rgb;
      UpdatePreview();
    });
    return button;
  };
  labelColour_ = addColour(4, 0, "Label colour :", "labelColour", s.label.textColour);
  onTextColour_ = addColour(5, 0, "On text colour :", "onTextColour", s.on.textColour);
  onColour_ = addColour(5, 2, "On colour :", "onColour", s.on.background);
  offTextColour_ = addColour(6, 0, "Off text colour :", "offTextColour", s.off.textColour);
  offColour_ = addColour(6, 2, "Off colour :", "offColour", s.off.background);
  connect(languages_, &QComboBox::currentIndexChanged, this,
          [this](int language) { ShowLanguage(language); });
  return group;
}

QLayout* BitObjectDialog::BuildPreviewColumn() {
  auto* column = new QVBoxLayout;
  auto* group = new QGroupBox("Preview", this);
  auto* inGroup = new QVBoxLayout(group);
  preview_ = new QLabel(group);
  preview_->setObjectName("preview");
  preview_->setAlignment(Qt::AlignCenter);
  preview_->setMinimumSize(260, 160);
  inGroup->addWidget(preview_);
  column->addWidget(group, 1);
  if (IsButton()) {
    auto* tasks = new QPushButton("Task &Lists...", this);
    tasks->setObjectName("tasks");
    column->addWidget(tasks);
    connect(tasks, &QPushButton::clicked, this, [this] { EditTasks(); });
  }
  column->addWidget(OkCancelButtons(*this));
  return column;
}

void BitObjectDialog::ShowFields() {
  // A copy, because the setters below fire handlers that write back into fields_.settings. A
  // stored captionSize of 7, say, selects row 2 and the handler stores 2, while s keeps the loaded
  // 7.
  const objects::ButtonSettings s = fields_.settings;
  tagFlag_->setChecked(fields_.tagFlag);
  // Set outright, since toggled fires only on a change: a flag that is false at the start leaves
  // the check box as it was built, and no handler runs.
  tags_->setEnabled(fields_.tagFlag);
  FillTags();
  style_->setCurrentIndex(std::clamp<int>(s.style, 0, objects::kLastButtonStyle));
  captionSize_->setCurrentIndex(std::clamp<int>(s.captionSize, 0, 2));
  captionOutside_->setChecked(s.captionOutside);
  captionBelow_->setChecked(s.captionBelow);
  captionBelow_->setEnabled(s.captionOutside);
  const raster::ColourModel colours = objects::ColoursOf(app_.productId);
  const int displayClass = plugins::PaletteDisplayClass(colours);
  // The last argument differs by what lies behind the colour: the screen for the label and the
  // bodies, the state's own background for the state's text.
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
  // Called even if the signal has already done it: with style 0 the combo doesn't change row,
  // nothing is emitted, and the picture group would stay visible.
  ChooseStyle(style_->currentIndex());
}

bool BitObjectDialog::UsesPictures() const {
  return fields_.settings.style == static_cast<std::uint8_t>(ButtonStyle::LibraryPicture);
}

// Rebuilds list and combo together, as a combo row is used as an index into pickList_. The
// position must come from the same kinds and access as the list, or it would count other rows. A
// negative position falls back to row 0, and an empty list selects -1, which accept refuses while
// the tag flag is on.
void BitObjectDialog::FillTags() {
  pickList_ = BuildTagChoiceList(app_, kBitObjectKinds, kBitObjectAccess);
  const QSignalBlocker quiet(tags_);
  tags_->clear();
  for (const TagPickEntry& entry : pickList_) {
    tags_->addItem(ui::FromAnsi(entry.text));
  }
  const int position = GetTagIndexOfType(app_, kBitObjectKinds, kBitObjectAccess, fields_.tag);
  tags_->setCurrentIndex(pickList_.empty() ? -1 : std::max(position, 0));
}

// language_ changes first, so that the redraw and later edits work on the new slot. The combo's -1
// for no row is clamped to 0. Nothing needs saving here, as each edit was stored when it was
// typed.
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
  // Without max, a row of -1 would be cast to style 255.
  fields_.settings.style = static_cast<std::uint8_t>(std::max(style, 0));
  pictures_->setVisible(UsesPictures());
  onColour_->setEnabled(!UsesPictures());
  offColour_->setEnabled(!UsesPictures());
  UpdatePreview();
}

void BitObjectDialog::ChoosePicture(PictureSlot slot, bool fromStock) {
  std::optional<raster::Size> size;
  if (fromStock) {
    const std::optional<Path> chosen = ChooseStockPicture(this, context_);
    if (!chosen) return;
    size = exports_.AddNewPicture(plugins::PictureSource::File, chosen->string(), slot);
  } else {
    size = exports_.AddNewPicture(plugins::PictureSource::Dialog, {}, slot);
  }
  if (!size) return;
  // Both indices are read back whichever slot was filled, which keeps the fields in step with the
  // exports' pair.
  fields_.settings.library.offIndex = LibraryOf(exports_.FirstPictureIndex());
  fields_.settings.library.onIndex = LibraryOf(exports_.SecondPictureIndex());
  UpdatePreview();
}

// The task dialog takes a button object, so a temporary one carries the lists there and back. They
// are copied back without looking at a result: whatever the dialog leaves in the holder is kept.
void BitObjectDialog::EditTasks() {
  objects::ButtonObject holder(model::ObjectTypeCode::BitButton);
  holder.lists = fields_.lists;
  tags::RunTouchTasksDialog(this, app_, prompts_, holder, -1, context_.taskDialogs);
  fields_.lists = holder.lists;
}

// Finds new tags by comparing the choice list before and after the tag dialog. With A and B before
// and A, B, C and D after, C is taken: the first unknown one in list order.
void BitObjectDialog::NewTag() {
  const TagPickList before = pickList_;
  if (tags_->currentIndex() >= 0) {
    // The combo's choice is saved first because FillTags selects by fields_.tag and would
    // otherwise go back to an older tag.
    fields_.tag = pickList_[static_cast<std::size_t>(tags_->currentIndex())].tag;
  }
  RunTagDialogOver(*this, context_);
  // A bit tag defined meanwhile becomes the object's.
  for (const TagPickEntry& entry : BuildTagChoiceList(app_, kBitObjectKinds, kBitObjectAccess)) {
    const bool known = std::any_of(before.begin(), before.end(),
                                   [&](const TagPickEntry& old) { return old.tag == entry.tag; });
    if (!known) {
      fields_.tag = entry.tag;
      // Goes through the check box rather than the field, so that its handler also enables the
      // combo and redraws.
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
  // The body size stands in while a needed picture is missing, and no side goes under 8: 0 x 20
  // previews as 8 x 20.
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
  // Off goes left and On right, 16 pixels apart, above an 18 pixel strip for the captions. Two
  // images of 100 x 60 make a pixmap of 216 x 78, with On drawn at x = 116.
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
  // An off picture alone passes with the flag off and is refused with it on. Returning leaves the
  // dialog open with the edits kept in fields_.
  if (UsesPictures() &&
      !PictureSize(exports_.Library(), fields_.settings, fields_.tagFlag).has_value()) {
    prompts_.Notify({fields_.tagFlag ? "Select the pictures of both states."
                                     : "Select the picture of the off state.",
                     "Error"});
    return;
  }
  QDialog::accept();
}

}  // namespace orvek::placement
