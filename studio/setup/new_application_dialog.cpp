#include "studio/setup/new_application_dialog.h"

#include <algorithm>
#include <memory>
#include <set>

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/form_dialog.h"
#include "platform/ui/modal.h"
#include "platform/ui/shown_text.h"
#include "studio/model/plc_catalogue.h"
#include "studio/resources/help_topics.h"
#include "studio/setup/model_pictures.h"

namespace orvek::setup {
namespace {

/// A picture of the model strip with its name below, and how many stand side by side.
constexpr QSize kPickerCell(116, 112);
constexpr int kPickerCellsShown = 6;

// clang-format off
const ModelDescription kDescriptions[] = {
    {{"Orvek / Tuk 10", "2 lines of 16 characters"}, 6, ""},
    {{"Orvek 20", "4 lines of 16 characters"}, 8, ""},
    {{"Orvek 40", "2 lines of 20 characters"}, 28, ""},
    {{"Orvek / Tuk 50", "4 lines of 20 characters"}, 20, ""},
    {{"Orvek 80", "4 lines of 20 characters"}, 32, ""},
    {{"Orvek 120", "128 x 64 pixels"}, 4, ""},
    {{"Orvek / Tuk 140", "128 x 64 pixels"}, 18, ""},
    {{"320 x 240 pixels", "5.7\" monochrome touchscreen", "Ports : 2 serial ports"}, -1, "Orvek / Tuk 285"},
    {{"320 x 240 pixels", "5.7\" color touchscreen", "Ports : 2 serial ports"}, -1, "Orvek / Tuk 545"},
    {{"Orvek 15", "2 lines of 16 characters"}, 20, ""},
    {{"Orvek 210", "128 x 64 pixels", "3\" monochrome touchscreen"}, -1, ""},
    {{"Orvek / Tuk 230", "192 x 64 pixels", "4.1\" monochrome touchscreen"}, -1, ""},
    {{"Tuk 05", "128 x 64 pixels"}, 8, ""},
    {{"PLC Card", "I/O's only ( No Display )", ""}, -1, ""},
    {{"Orvek760", "800 x 600 pixels", "12.1\" color touchscreen"}, -1, ""},
    {{"Orvek 12", "2 lines of 16 characters"}, 8, ""},
    {{"Orvek 18", "2 lines of 16 characters"}, 20, ""},
    {{"Orvek 22", "4 lines of 16 characters"}, 12, ""},
    {{"      ZETA-1612", "  Inputs : 16", "Outputs : 12"}, -1, ""},
    {{"        ZETA-0808", "  Inputs : 8", "Outputs : 8"}, -1, ""},
    {{"Orvek 290", "320 x 240 pixels", "5.7\" monochrome touchscreen"}, -1, ""},
    {{"Orvek 550", "320 x 240 pixels", "5.7\" color touchscreen"}, -1, ""},
    {{"MURA", "( Analog field I/O board )", ""}, -1, ""},
    {{"Orvek720", "320 x 240 pixels", "3.5\" TFT color touchscreen"}, -1, ""},
    {{"KP 5", "2 lines of 16 characters"}, 11, ""},
};
// clang-format on

constexpr unsigned kModels = std::size(kDescriptions);

/// The models that Right and Left step through; 19 stands beside the chain, between 18 and 22.
constexpr unsigned kArrowChain[] = {0,  15, 9, 16, 1, 17, 2,  3,  4,  5,  6,  12,
                                    10, 11, 7, 20, 8, 21, 23, 14, 13, 18, 22, 24};

std::optional<unsigned> ArrowStep(unsigned from, bool right) {
  if (from == 19) return right ? 22u : 18u;
  const auto at = std::find(std::begin(kArrowChain), std::end(kArrowChain), from);
  if (at == std::end(kArrowChain)) return std::nullopt;
  if (right) {
    if (at + 1 == std::end(kArrowChain)) return std::nullopt;
    return *(at + 1);
  }
  if (at == std::begin(kArrowChain)) return std::nullopt;
  return *(at - 1);
}

/// The older generation is chosen with the model for these; the others start as EV3.
bool StartsAsEv3(unsigned index) {
  return index != 1 && index != 2 && index != 4 && index != 9 && index != 11;
}

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), text.size()); }

QDialogButtonBox* OkCancel(QDialog& dialog, QLayout* layout) {
  auto* buttons = new QDialogButtonBox(&dialog);
  auto* ok = buttons->addButton("&Ok", QDialogButtonBox::AcceptRole);
  ok->setObjectName("ok");
  ok->setDefault(true);
  buttons->addButton("&Cancel", QDialogButtonBox::RejectRole)->setObjectName("cancel");
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  return buttons;
}

/// "PRODUCT_TYPE": the older generation or EV3, for the models that come in both.
std::optional<bool> AskGeneration(QWidget* parent, unsigned index) {
  struct Texts {
    unsigned index;
    const char* older;
    const char* ev3;
  };
  static constexpr Texts kTexts[] = {
      {0, "Orvek 10 ( EV1/EV2 ) *", "Orvek / Tuk 10 ( EV3 )"},
      {3, "Orvek 50 ( EV1/EV2 ) *", "Orvek / Tuk 50 ( EV3 )"},
      {5, "Orvek 120", "Orvek 120 (EV3)"},
      {6, "Orvek 140 ( EV1/EV2 ) *", "Orvek / Tuk 140 ( EV3 )"},
  };
  const Texts* texts = &kTexts[0];
  for (const Texts& candidate : kTexts) {
    if (candidate.index == index) texts = &candidate;
  }
  QDialog dialog(parent);
  dialog.setObjectName("PRODUCT_TYPE");
  dialog.setWindowTitle("Select  product type");
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel("Please select product type."));
  auto* older = new QRadioButton(texts->older);
  older->setObjectName("older");
  auto* ev3 = new QRadioButton(texts->ev3);
  ev3->setObjectName("ev3");
  ev3->setChecked(true);
  layout->addWidget(older);
  layout->addWidget(ev3);
  auto* note = new QLabel(index == 0 ? "EV3 products supports 1 PLC Port and  I/O functionality."
                                     : "EV1 / EV2 products supports 1 PLC Port.");
  layout->addWidget(note);
  layout->addWidget(new QLabel(
      "Note : ' * ' indicates older version products not recommended for new projects."));
  OkCancel(dialog, layout);
  if (ui::RunModalDialog(dialog) != QDialog::Accepted) return std::nullopt;
  return ev3->isChecked();
}

struct VariantAndOrientation {
  unsigned variant = 0;
  formats::Orientation orientation = formats::Orientation::Horizontal;
};

/// "PRODUCT_TYPE_760": the variant and the orientation of the large and the newer touch models.
std::optional<VariantAndOrientation> AskVariant(QWidget* parent, unsigned index, QLabel* sizeLine) {
  struct Entry {
    const char* name;
    const char* description;
  };
  std::vector<Entry> entries;
  QString horizontal = "Horizontal ( 320 x 240 pixels )";
  QString vertical = "Vertical ( 240 x 320 pixels )";
  int first = 0;
  bool verticalAllowed = true;
  if (index == 14) {
    entries = {{"Orvek760", "Supports 2 serial ports."},
               {"Orvek760N", "Supports 2 serial ports and 1 Ethernet port."},
               {"Orvek760E", "Supports 2 serial ports, Ethernet, USB and Compact Flash."},
               {"Orvek760N-S0",
                "Special keypad based Orvek760 with 2 serial ports, Ethernet port and Compact "
                "Flash."}};
    horizontal = "Horizontal ( 800 x 600 pixels )";
    vertical = "Vertical ( 600 x 800 pixels )";
    first = 1;
  } else if (index == 23) {
    entries = {{"Orvek720", "Supports 2 serial ports and USB."},
               {"Orvek720N", "Supports 2 serial ports, Ethernet and USB."}};
    verticalAllowed = false;
  } else {
    const bool is290 = index == 20;
    entries = {{is290 ? "Orvek290N" : "Orvek550N", "Supports 2 serial ports, Ethernet and USB."},
               {is290 ? "Orvek290E" : "Orvek550E",
                "Supports 2 serial ports, Ethernet, USB and Compact Flash."}};
  }
  QDialog dialog(parent);
  dialog.setObjectName("PRODUCT_TYPE_760");
  dialog.setWindowTitle("Select Model");
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(new QLabel("Model List"));
  auto* list = new QListWidget;
  list->setObjectName("models");
  for (const Entry& entry : entries) list->addItem(entry.name);
  list->setFixedHeight(list->sizeHintForRow(0) * 4 + 8);
  layout->addWidget(list);
  auto* description = new QLabel;
  description->setObjectName("description");
  description->setWordWrap(true);
  description->setMinimumHeight(description->fontMetrics().height() * 2);
  layout->addWidget(description);
  auto* box = new QGroupBox("Display Orientation");
  auto* boxLayout = new QVBoxLayout(box);
  auto* across = new QRadioButton(horizontal);
  across->setObjectName("horizontal");
  across->setChecked(true);
  auto* upright = new QRadioButton(vertical);
  upright->setObjectName("vertical");
  upright->setEnabled(verticalAllowed);
  boxLayout->addWidget(across);
  boxLayout->addWidget(upright);
  layout->addWidget(box);
  QObject::connect(list, &QListWidget::currentRowChanged, &dialog, [&](int row) {
    if (row >= 0) description->setText(entries[static_cast<std::size_t>(row)].description);
  });
  if (index == 14 && sizeLine != nullptr) {
    QObject::connect(across, &QRadioButton::toggled, &dialog, [sizeLine](bool on) {
      sizeLine->setText(on ? "800 x 600 pixels" : "600 x 800 pixels");
    });
  }
  list->setCurrentRow(first);
  OkCancel(dialog, layout);
  if (ui::RunModalDialog(dialog) != QDialog::Accepted) {
    if (index == 14 && sizeLine != nullptr) sizeLine->setText("800 x 600 pixels");
    return std::nullopt;
  }
  return VariantAndOrientation{
      static_cast<unsigned>(std::max(list->currentRow(), 0)),
      upright->isChecked() ? formats::Orientation::Vertical : formats::Orientation::Horizontal};
}

/// The channels of one side of the analog configuration: what each measures or drives, its
/// range within that signal, and the data register of its value.
class ChannelTable {
 public:
  ChannelTable(QTableWidget* table, int channels) : table_(table), channels_(channels) {}

  void Show(const model::AnalogModuleConfig::Side& side) {
    for (int row = 0; row < channels_; ++row) {
      const auto at = static_cast<std::size_t>(row);
      auto* used = new QTableWidgetItem;
      used->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
      used->setCheckState(side.enables[at] != 0 && side.numbers[at] == row ? Qt::Checked
                                                                           : Qt::Unchecked);
      table_->setItem(row, 0, used);
      auto* signal = new QComboBox;
      for (const Signal& kind : kSignals) signal->addItem(kind.text, QChar(kind.letter));
      signal->setCurrentIndex(std::max(signal->findData(QChar(side.letters[at])), 0));
      table_->setCellWidget(row, 1, signal);
      auto* range = new QSpinBox;
      range->setRange(0, 15);
      range->setValue(std::clamp(side.ranges[at], 0, 15));
      table_->setCellWidget(row, 2, range);
      auto* data = new QSpinBox;
      data->setRange(0, 999);
      data->setPrefix("D");
      data->setValue(std::clamp(side.operand4[at].number, 0, 999));
      data->setObjectName(QString("%1_register%2").arg(table_->objectName()).arg(row));
      table_->setCellWidget(row, 3, data);
    }
  }

  /// Two channels may not deliver to one data register.
  Status Check() const {
    std::set<int> registers;
    for (int row = 0; row < channels_; ++row) {
      if (table_->item(row, 0)->checkState() != Qt::Checked) continue;
      if (!registers.insert(Register(row)).second) {
        return Refusal{"Each channel must have a data register of its own.", "Error"};
      }
    }
    return {};
  }

  void Store(model::AnalogModuleConfig::Side& side) const {
    for (int row = 0; row < channels_; ++row) {
      const auto at = static_cast<std::size_t>(row);
      const bool used = table_->item(row, 0)->checkState() == Qt::Checked;
      side.numbers[at] = used ? row : 0;
      // The enable codes that the defaults gave stay; a channel newly taken into use gets 1.
      side.enables[at] = used ? (side.enables[at] != 0 ? side.enables[at] : 1) : 0;
      side.letters[at] = static_cast<char>(Combo(row, 1)->currentData().toChar().toLatin1());
      side.ranges[at] = Spin(row, 2)->value();
      side.operand4[at] = {0, Register(row)};
    }
    side.count = channels_;
    side.enabled = channels_ > 0 ? 1 : 0;
  }

 private:
  struct Signal {
    char letter;
    const char* text;
  };
  static constexpr Signal kSignals[] = {
      {'A', "Current"},
      {'V', "Voltage"},
      {'R', "Resistance thermometer"},
      {'T', "Thermocouple"},
      {'D', "From a data register"},
      {'S', "From a system register"},
      {'Z', "0 to 10 V, 1 to 5 V"},
  };

  QComboBox* Combo(int row, int column) const {
    return static_cast<QComboBox*>(table_->cellWidget(row, column));
  }
  QSpinBox* Spin(int row, int column) const {
    return static_cast<QSpinBox*>(table_->cellWidget(row, column));
  }
  int Register(int row) const { return Spin(row, 3)->value(); }

  QTableWidget* table_;
  int channels_;
};

std::unique_ptr<ChannelTable> AddChannelTable(ui::FormDialog& dialog, const QString& name,
                                              const QString& side, int channels,
                                              const model::AnalogModuleConfig::Side& values) {
  auto* table = new QTableWidget(channels, 4);
  table->setObjectName(name);
  table->setHorizontalHeaderLabels({"In use", "Signal", "Range", "Data register"});
  QStringList rows;
  for (int row = 0; row < channels; ++row) rows << QString("%1 %2").arg(side).arg(row + 1);
  table->setVerticalHeaderLabels(rows);
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  table->setMinimumWidth(460);
  dialog.AddWide(table);
  auto channelTable = std::make_unique<ChannelTable>(table, channels);
  channelTable->Show(values);
  // Room for the rows, up to six, and none below them: the count is the model's.
  constexpr int kRowsShown = 6;
  table->resizeRowsToContents();
  int rowsHeight = 0;
  for (int row = 0; row < std::min(channels, kRowsShown); ++row)
    rowsHeight += table->rowHeight(row);
  const int height =
      table->horizontalHeader()->sizeHint().height() + rowsHeight + 2 * table->frameWidth();
  table->setMinimumHeight(height);
  if (channels <= kRowsShown) table->setMaximumHeight(height);
  return channelTable;
}

/// The analog configuration of a new application: the variant of the family, its orientation
/// where it has a display, and the analog channels that the variant has.
std::optional<model::AnalogModuleConfig> AskAnalogConfiguration(
    QWidget* parent, os::Prompts& prompts, const model::ProductList& products, int familyNumber,
    bool withDisplay, std::optional<int> fixedVariant = std::nullopt,
    model::AnalogModuleConfig config = {}) {
  const std::string section = std::to_string(familyNumber);
  const int count = products.Value(section, "ModelCount");
  QStringList names;
  for (int model = 0; model < count; ++model) {
    names << ui::ShownText(products.GetProductListModelEntry(section, model).value_or("1"));
  }
  if (names.isEmpty()) names << ui::ShownText(section);

  ui::FormDialog dialog(parent, prompts, "Analog Configuration", "chanconf");
  dialog.AddGroup("Model");
  QComboBox& variant = dialog.AddChoice("&Model:", "variant", names);
  if (fixedVariant) {
    // The application's model is settled; only its channels are shown here.
    variant.setCurrentIndex(std::min(*fixedVariant, static_cast<int>(names.size()) - 1));
    variant.setEnabled(false);
  }
  QButtonGroup* orientation = nullptr;
  if (withDisplay) {
    orientation =
        &dialog.AddRadios("Display Orientation", "orientation", {"&Horizontal", "&Vertical"});
  }
  dialog.AddGroup("Analog channels");
  auto* inputs = new QLabel;
  auto* outputs = new QLabel;
  dialog.AddRow("Analog inputs:", "inputs", inputs);
  dialog.AddRow("Analog outputs:", "outputs", outputs);
  const auto channels = [&](int model, std::string_view key) {
    return products.Value(section, std::string(key) + std::to_string(model + 1));
  };
  const auto showChannels = [&](int model) {
    const int in = count == 0 ? 0 : channels(model, "AnaInput");
    const int out = count == 0 ? 0 : channels(model, "AnaOutput");
    inputs->setText(QString::number(in));
    outputs->setText(QString::number(out));
  };
  QObject::connect(&variant, &QComboBox::currentIndexChanged, &dialog, showChannels);
  showChannels(variant.currentIndex());

  // The application's channels, one row each, once its model is settled.
  std::array<std::unique_ptr<ChannelTable>, 2> tables;
  if (fixedVariant) {
    const int model = *fixedVariant;
    const int in = count == 0 ? 0 : channels(model, "AnaInput");
    const int out = count == 0 ? 0 : channels(model, "AnaOutput");
    if (in > 0) tables[0] = AddChannelTable(dialog, "inputChannels", "Input", in, config.inputs);
    if (out > 0) {
      tables[1] = AddChannelTable(dialog, "outputChannels", "Output", out, config.outputs);
    }
  }

  dialog.OnAccept([&]() -> Status {
    for (const auto& table : tables) {
      if (table != nullptr) ORVEK_TRY(table->Check());
    }
    if (tables[0] != nullptr) tables[0]->Store(config.inputs);
    if (tables[1] != nullptr) tables[1]->Store(config.outputs);
    const int model = fixedVariant.value_or(variant.currentIndex());
    config.variantNumber = model;
    config.chosenOrientation = orientation != nullptr ? orientation->checkedId() : 0;
    config.inputs.count = count == 0 ? 0 : channels(model, "AnaInput");
    config.outputs.count = count == 0 ? 0 : channels(model, "AnaOutput");
    config.inputs.enabled = config.inputs.count > 0 ? 1 : 0;
    config.outputs.enabled = config.outputs.count > 0 ? 1 : 0;
    config.accepted = 1;
    return {};
  });
  if (ui::RunModalDialog(dialog) != QDialog::Accepted) return std::nullopt;
  return config;
}

/// The family number by which the analog configuration knows a model.
int AnalogFamilyOf(unsigned index) {
  switch (index) {
    case 0:
      return 10;
    case 3:
      return 50;
    case 6:
      return 140;
    case 7:
      return 285;
    case 8:
      return 545;
    case 11:
      return 230;
    case 12:
      return 5;
    case 15:
      return 12;
    case 16:
      return 18;
    case 18:
      return 1612;
    case 19:
      return 808;
    case 22:
      return 402;
    default:
      return 0;
  }
}

/// The family number and analog variant of the models whose analog channels are configured.
struct AnalogModel {
  int family;
  std::initializer_list<model::ProductId> ids;  ///< By variant; 0 for none.
};
// clang-format off
const AnalogModel kAnalogModels[] = {
    {5, {508, 801, 802, 803, 804}},
    {10, {501, 821, 822, 823, 824, 825}},
    {12, {502, 841, 842, 843, 844}},
    {18, {503, 861, 862, 863, 864, 845}},
    {50, {505, 881, 882, 883, 884, 885, 886, 887, 888}},
    {140, {509, 901, 902, 903, 904, 905, 906, 907, 908}},
    {230, {512, 601, 602, 603, 604, 605}},
    {285, {513, 641, 642, 643, 644}},
    {402, {701, 703, 0, 704, 705, 706, 707, 708, 709, 710}},
    {545, {521, 681, 682, 683, 684}},
    {808, {931, 932}},
    {1612, {921, 922, 923, 924}},
};
// clang-format on

}  // namespace

std::optional<std::pair<int, int>> AnalogFamilyAndVariant(model::ProductId id) {
  for (const AnalogModel& family : kAnalogModels) {
    int variant = 0;
    for (const model::ProductId member : family.ids) {
      if (member == id && id != 0) return std::pair{family.family, variant};
      ++variant;
    }
  }
  return std::nullopt;
}

std::optional<model::AnalogModuleConfig> AskBaseModelVariant(QWidget* parent, os::Prompts& prompts,
                                                             const os::Installation& installation,
                                                             int family) {
  const model::ProductList products = model::ProductList::Read(installation);
  auto chosen = AskAnalogConfiguration(parent, prompts, products, family, /*withDisplay=*/false);
  if (!chosen || chosen->accepted != 1) return std::nullopt;
  return chosen;
}

bool RunAnalogConfigurationDialog(QWidget* parent, os::Prompts& prompts,
                                  const os::Installation& installation, model::Application& app) {
  const auto family = AnalogFamilyAndVariant(app.productId);
  if (!family) return false;
  const model::ProductList products = model::ProductList::Read(installation);
  model::AnalogModuleConfig current = app.functionBlocks.analog;
  current.accepted = 0;
  const auto chosen = AskAnalogConfiguration(parent, prompts, products, family->first,
                                             /*withDisplay=*/false, family->second, current);
  if (!chosen || chosen->accepted != 1) return false;
  app.functionBlocks.analog = *chosen;
  return true;
}

const ModelDescription& DescriptionOf(unsigned typeIndex) {
  return kDescriptions[typeIndex < kModels ? typeIndex : 0];
}

std::string ModelName(unsigned typeIndex) {
  const ModelDescription& description = DescriptionOf(typeIndex);
  if (!description.fourth.empty()) return std::string(description.fourth);
  std::string_view name = description.lines[0];
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  return std::string(name);
}

NewApplicationDialog::NewApplicationDialog(QWidget* parent, os::Prompts& prompts,
                                           const os::Installation& installation)
    : QDialog(parent), prompts_(prompts), products_(model::ProductList::Read(installation)) {
  setObjectName("new_application");
  setWindowTitle("New Application");
  auto* layout = new QVBoxLayout(this);

  picker_ = new QListWidget;
  picker_->setObjectName("ALL_PRODUCTS");
  picker_->setViewMode(QListView::IconMode);
  picker_->setFlow(QListView::LeftToRight);
  picker_->setWrapping(false);
  picker_->setMovement(QListView::Static);
  picker_->setIconSize(QSize(96, 72));
  picker_->setGridSize(kPickerCell);
  picker_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  picker_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  picker_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The strip shows whole pictures only: its view is a whole number of cells wide, and every
  // scroll, by the bar, the wheel or a selection, comes to rest on a cell's edge.
  const int frame = 2 * picker_->frameWidth();
  picker_->setFixedSize(
      kPickerCell.width() * kPickerCellsShown + frame,
      kPickerCell.height() + picker_->horizontalScrollBar()->sizeHint().height() + frame);
  QScrollBar* strip = picker_->horizontalScrollBar();
  connect(strip, &QScrollBar::rangeChanged, this, [strip] {
    strip->setSingleStep(kPickerCell.width());
    strip->setPageStep(kPickerCell.width() * kPickerCellsShown);
  });
  connect(strip, &QScrollBar::valueChanged, this, [this](int value) { SnapStrip(value); });
  for (const unsigned index : kPickerOrder) {
    auto* item =
        new QListWidgetItem(QIcon(DrawModelPicture(index, 96)), ui::ShownText(ModelName(index)));
    item->setData(Qt::UserRole, index);
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    picker_->addItem(item);
  }
  layout->addWidget(picker_, 0, Qt::AlignHCenter);

  auto* chosen = new QHBoxLayout;
  picture_ = new QLabel;
  picture_->setObjectName("picture");
  picture_->setFixedSize(260, 195);
  picture_->setAlignment(Qt::AlignCenter);
  chosen->addWidget(picture_);
  auto* description = new QVBoxLayout;
  description->addStretch();
  for (int line = 0; line < 4; ++line) {
    lines_[line] = new QLabel;
    lines_[line]->setObjectName(QString::number(804 + line));
    if (line == 0) {
      QFont bold = lines_[line]->font();
      bold.setBold(true);
      bold.setPointSizeF(bold.pointSizeF() * 1.25);
      lines_[line]->setFont(bold);
    }
    description->addWidget(lines_[line]);
  }
  description->addStretch();
  chosen->addLayout(description, 1);
  layout->addLayout(chosen);

  auto* buttons = new QDialogButtonBox;
  auto* ok = buttons->addButton("&Ok", QDialogButtonBox::AcceptRole);
  ok->setObjectName("ok");
  ok->setDefault(true);
  buttons->addButton("&Close", QDialogButtonBox::RejectRole)->setObjectName("close");
  auto* help = buttons->addButton("&Help", QDialogButtonBox::HelpRole);
  help->setObjectName("help");
  connect(help, &QPushButton::clicked, this, [] { resources::ShowHelpTopic(5026); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  connect(picker_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    if (item == nullptr) return;
    selected_ = item->data(Qt::UserRole).toUInt();
    ShowSelected();
  });
  connect(picker_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  picker_->installEventFilter(this);
  Select(3);
  picker_->setFocus();
}

void NewApplicationDialog::SnapStrip(int value) {
  const int cell = kPickerCell.width();
  QScrollBar* strip = picker_->horizontalScrollBar();
  int snapped = (value + cell / 2) / cell * cell;
  // A selected model keeps its whole picture in view, whichever way the strip rounds.
  if (const QListWidgetItem* item = picker_->currentItem()) {
    const int left = picker_->visualItemRect(item).left() + value;
    if (left >= value && left < snapped) snapped -= cell;
    if (left + cell <= value + strip->pageStep() && left + cell > snapped + strip->pageStep())
      snapped += cell;
  }
  snapped = std::clamp(snapped, strip->minimum(), strip->maximum() / cell * cell);
  if (snapped != value) strip->setValue(snapped);
}

bool NewApplicationDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == picker_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Right || key == Qt::Key_Left) {
      if (const auto next = ArrowStep(selected_, key == Qt::Key_Right)) Select(*next);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void NewApplicationDialog::Select(unsigned typeIndex) {
  for (int row = 0; row < picker_->count(); ++row) {
    if (picker_->item(row)->data(Qt::UserRole).toUInt() == typeIndex) {
      picker_->setCurrentRow(row);
      picker_->scrollToItem(picker_->item(row));
    }
  }
  selected_ = typeIndex;
  ShowSelected();
}

void NewApplicationDialog::ShowSelected() {
  picture_->setPixmap(DrawModelPicture(selected_, 250));
  const ModelDescription& description = DescriptionOf(selected_);
  for (int line = 0; line < 3; ++line) {
    lines_[line]->setText(Q(description.lines[line]));
  }
  if (description.functionKeys >= 0) {
    lines_[2]->setText(QString("Function keys : %1").arg(description.functionKeys));
  }
  lines_[3]->setText(Q(description.fourth));
}

void NewApplicationDialog::accept() {
  const unsigned index = selected_;
  if (index == 10 || index == 13) {
    prompts_.Notify({"Selected model is not available with this version.", "Information"});
    return;
  }
  if (index == 17) {
    prompts_.Notify({"This model is not supported.", "Information"});
    return;
  }
  bool ev3 = StartsAsEv3(index);
  ProductChoice choice;
  unsigned variant = 0;
  if (index == 14 || index == 23 || index == 20 || index == 21) {
    const auto picked = AskVariant(this, index, lines_[1]);
    if (!picked) return;
    variant = picked->variant;
    choice.orientation = picked->orientation;
  } else {
    bool analog = AnalogFamilyOf(index) != 0;
    if (index == 0 || index == 3 || index == 5 || index == 6) {
      const auto generation = AskGeneration(this, index);
      if (!generation) return;
      ev3 = *generation;
      analog = ev3 && index != 5;
    }
    if (analog) {
      const bool withDisplay = index != 18 && index != 19 && index != 22;
      choice.analog =
          AskAnalogConfiguration(this, prompts_, products_, AnalogFamilyOf(index), withDisplay);
      if (!choice.analog) return;
      variant = static_cast<unsigned>(choice.analog->variantNumber);
      choice.orientation = choice.analog->chosenOrientation == 1 ? formats::Orientation::Vertical
                                                                 : formats::Orientation::Horizontal;
    }
  }
  const auto id = model::ProductIdForChoice(index, ev3, variant);
  if (!id) {
    prompts_.Notify({"Can not start new application.", "Error"});
    return;
  }
  choice.productId = *id;
  choice_ = choice;
  QDialog::accept();
}

std::optional<ProductChoice> RunNewApplicationDialog(QWidget* parent, os::Prompts& prompts,
                                                     const os::Installation& installation) {
  NewApplicationDialog dialog(parent, prompts, installation);
  if (ui::RunModalDialog(dialog) != QDialog::Accepted) return std::nullopt;
  return dialog.Choice();
}

void RunPlcSelectionDialog(QWidget* parent, os::Prompts& prompts,
                           const os::Installation& installation, model::ProductId lastModel) {
  const auto all = model::ReadCatalogue(installation, model::kAllDriversFile);
  if (!all) prompts.Notify({"Cannot open PLC file", "Error"});
  const auto selected = model::ReadCatalogue(installation, model::kSelectedDriversFile);
  if (!selected) prompts.Notify({"Cannot open PLC file", "Error"});

  QDialog dialog(parent);
  dialog.setObjectName("PLCs_selection");
  dialog.setWindowTitle("Add or Remove PLCs");
  auto* layout = new QVBoxLayout(&dialog);
  auto* lists = new QHBoxLayout;
  layout->addLayout(lists);
  auto* left = new QVBoxLayout;
  auto* supportedLabel = new QLabel("S&upported PLCs");
  left->addWidget(supportedLabel);
  auto* supported = new QListWidget;
  supported->setObjectName("supported");
  // The marked key moves to the list, and the label shows no ampersand.
  supportedLabel->setBuddy(supported);
  if (all) {
    for (const auto& entry : *all) supported->addItem(ui::ShownText(entry.name));
  }
  left->addWidget(supported);
  lists->addLayout(left, 1);
  auto* middle = new QVBoxLayout;
  middle->addStretch();
  auto* add = new QPushButton("&Add  ->");
  add->setObjectName("add");
  auto* remove = new QPushButton("&Remove");
  remove->setObjectName("remove");
  middle->addWidget(add);
  middle->addWidget(remove);
  middle->addStretch();
  lists->addLayout(middle);
  auto* right = new QVBoxLayout;
  auto* chosenLabel = new QLabel("Selected &PLCs");
  right->addWidget(chosenLabel);
  auto* chosen = new QListWidget;
  chosen->setObjectName("selected");
  chosenLabel->setBuddy(chosen);
  chosen->setSortingEnabled(true);
  if (selected) {
    for (const auto& entry : *selected) chosen->addItem(ui::ShownText(entry.name));
  }
  right->addWidget(chosen);
  lists->addLayout(right, 1);
  supported->setCurrentRow(0);
  chosen->setCurrentRow(0);

  bool changed = false;
  const auto names = [&] {
    std::vector<std::string> result;
    for (int row = 0; row < chosen->count(); ++row) {
      result.push_back(ui::ToAnsi(chosen->item(row)->text()).value_or(""));
    }
    return result;
  };
  const auto updateAdd = [&] {
    const QListWidgetItem* item = supported->currentItem();
    add->setEnabled(item != nullptr &&
                    model::CanAddToSelection(names(), ui::ToAnsi(item->text()).value_or("")));
  };
  QObject::connect(supported, &QListWidget::currentRowChanged, &dialog, updateAdd);
  QObject::connect(add, &QPushButton::clicked, &dialog, [&] {
    if (supported->currentItem() == nullptr) return;
    chosen->addItem(supported->currentItem()->text());
    changed = true;
    updateAdd();
    supported->setFocus();
  });
  QObject::connect(remove, &QPushButton::clicked, &dialog, [&] {
    if (chosen->currentItem() == nullptr) return;
    delete chosen->takeItem(chosen->currentRow());
    chosen->setCurrentRow(0);
    changed = true;
    updateAdd();
    chosen->setFocus();
  });
  updateAdd();

  auto* buttons = new QDialogButtonBox;
  auto* ok = buttons->addButton("&Ok", QDialogButtonBox::AcceptRole);
  ok->setObjectName("ok");
  buttons->addButton("&Cancel", QDialogButtonBox::RejectRole)->setObjectName("cancel");
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    if (changed) {
      const Status saved = model::SavePlcSelection(installation, lastModel, names());
      if (!prompts.Report(saved)) return;
    }
    dialog.accept();
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(520, 360);
  ui::RunModalDialog(dialog);
}

}  // namespace orvek::setup
