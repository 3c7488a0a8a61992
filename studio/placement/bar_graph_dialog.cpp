/*
 * Builds the form from the context's edit buffer, keeps the range hints in step with the chosen
 * tag and data type, and on OK hands the raw entries to AcceptBarGraph. That function writes the
 * buffer only once every check has passed, so a refused OK changes nothing in it and the dialog
 * stays open. The untyped form has no data type combo: its pointer stays null and its range hints
 * keep their first texts.
 */
#include "studio/placement/bar_graph_dialog.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "studio/resources/help_topics.h"

namespace orvek::placement {
namespace {

constexpr int kHelpGraphicalObjects = 5007;
/// The models from which a bar may fill in any direction.
constexpr model::ProductId kFirstModelWithDirections = 480;

}  // namespace

BarGraphDialog::BarGraphDialog(DialogContext& context, bool typed, bool isNew, QWidget* parent)
    : QDialog(parent), context_(context), typed_(typed) {
  const objects::ObjectEditBuffer& buffer = context.buffer;
  setObjectName(typed ? "fillgauge_ev3" : "fillgauge");
  setWindowTitle("Bar Graph");
  auto* layout = new QVBoxLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  auto* form = new QFormLayout;
  layout->addLayout(form);
  auto* tagRow = new QHBoxLayout;
  tags_ = new TagChooser(context.app, "tag");
  QToolButton* newTag = NewTagButton();
  tagRow->addWidget(tags_, 1);
  tagRow->addWidget(newTag);
  form->addRow(RedLabel("&Tag", tags_), tagRow);
  if (typed) {
    types_ = new QComboBox;
    types_->setObjectName("type");
    FillDataTypeCombo(*types_);
    form->addRow(RedLabel("&Data type", types_), types_);
  }

  auto* limits = new QGroupBox("Limits");
  auto* limitRows = new QFormLayout(limits);
  minimum_ = new RuledField("minimum", typed ? 9 : 5);
  maximum_ = new RuledField("maximum", typed ? 9 : 5);
  minimumRange_ = BlueLabel("0  <=  Min  <  Max");
  minimumRange_->setObjectName("minimumRange");
  maximumRange_ = BlueLabel("Min  <  Max  <=  65535");
  maximumRange_->setObjectName("maximumRange");
  const auto row = [](QWidget* field, QWidget* range) {
    auto* box = new QHBoxLayout;
    box->addWidget(field);
    box->addWidget(range, 1);
    return box;
  };
  limitRows->addRow(RedLabel("Mi&n", minimum_), row(minimum_, minimumRange_));
  limitRows->addRow(RedLabel("Ma&x", maximum_), row(maximum_, maximumRange_));
  layout->addWidget(limits);

  auto* direction = new QGroupBox("Direction");
  auto* radios = new QGridLayout(direction);
  directions_ = new QButtonGroup(this);
  const char* const names[] = {"leftToRight", "rightToLeft", "bottomToTop", "topToBottom"};
  const char* const texts[] = {"&Left to Right", "&Right to Left", "&Bottom to Top",
                               "To&p to Bottom"};
  // Below model 480 only the first radio is enabled. The typed form also asks for a display number
  // of at least 50: model 480 with display 43 still offers Left to Right alone, while the untyped
  // form looks at the model only.
  const bool anyDirection = context.app.productId >= kFirstModelWithDirections &&
                            (!typed || model::Number(context.app.Display()) >= 50);
  for (int i = 0; i < 4; ++i) {
    auto* radio = new QRadioButton(texts[i]);
    radio->setObjectName(names[i]);
    // The button id is the FillDirection value: the constructor looks a button up by it and accept
    // casts it back, so both text arrays must keep the enum's order. Id 2 goes to row 1, column 0.
    directions_->addButton(radio, i);
    radios->addWidget(radio, i / 2, i % 2);
    if (i > 0) radio->setEnabled(anyDirection);
  }
  layout->addWidget(direction);

  layout->addWidget(OkCancelButtons(*this, kHelpGraphicalObjects));
  connect(newTag, &QToolButton::clicked, this, [this] {
    OpenTagEditor(*this, context_, *tags_);
    ShowRanges();
  });
  // activated comes only from a choice by the user, not from setCurrentIndex, so the constructor
  // calls ShowRanges itself after filling the fields.
  connect(tags_, &QComboBox::activated, this, [this] { ShowRanges(); });
  if (types_ != nullptr) {
    connect(types_, &QComboBox::activated, this, [this] { ShowRanges(); });
  }

  tags_->Fill(model::KindFilter::Registers, model::AccessFilter::Readable, buffer.valueTag);
  // An id without a button leaves no radio checked. A disabled radio can still be checked here, so
  // a bar keeps its stored direction on a model that doesn't offer it.
  if (QAbstractButton* chosen = directions_->button(static_cast<int>(buffer.barDirection))) {
    chosen->setChecked(true);
  }
  const double low = isNew ? 0.0 : buffer.barMin;
  const double high = isNew ? 100.0 : buffer.barMax;
  if (typed) {
    types_->setCurrentIndex(static_cast<int>(buffer.barDataType));
    // Limit texts depend on the type, 255 reading FF for Hexadecimal, and must be in place before
    // ShowRanges validates them.
    minimum_->setText(QString::fromStdString(BarLimitText(buffer.barDataType, low)));
    maximum_->setText(QString::fromStdString(BarLimitText(buffer.barDataType, high)));
    ShowRanges();
  } else {
    const FieldRule whole{os::NumberKind::Decimal, {"000", "65535"}};
    minimum_->SetRule(whole);
    maximum_->SetRule(whole);
    minimum_->setText(QString::number(static_cast<int>(low)));
    maximum_->setText(QString::number(static_cast<int>(high)));
  }
}

formats::NumberType BarGraphDialog::Type() const {
  return types_ != nullptr && types_->currentIndex() >= 0
             ? static_cast<formats::NumberType>(types_->currentIndex())
             : formats::NumberType::Unsigned;
}

void BarGraphDialog::ShowRanges() {
  if (!typed_) return;
  // A one-byte tag counts as two; a float has no range to type against.
  const bool wide = IsWide(tags_->ChosenTag());
  const int type = static_cast<int>(Type());
  SetLimitRangeTexts(*minimumRange_, *maximumRange_, type, wide, true);
  ValidateValueForDataType(*minimum_, type, wide);
  ValidateValueForDataType(*maximum_, type, wide);
}

void BarGraphDialog::accept() {
  BarGraphFields fields;
  fields.tag = tags_->Chosen();
  fields.minimum = minimum_->Text();
  fields.maximum = maximum_->Text();
  // checkedId is -1 with no radio checked; max turns that into 0, the id of the first radio.
  fields.direction = static_cast<formats::FillDirection>(std::max(0, directions_->checkedId()));
  fields.type = Type();
  if (!Report(*this, context_.prompts,
              AcceptBarGraph(fields, typed_, context_.app, context_.buffer))) {
    return;
  }
  QDialog::accept();
}

}  // namespace orvek::placement
