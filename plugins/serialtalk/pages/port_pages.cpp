/*
 * Shows the port record in a sheet of three tabs and writes the edits back to it. PortSheetWindow
 * loads a page when it is first shown and saves it when another tab is chosen or the sheet is
 * accepted; a page never shown leaves its settings alone. The pages describe most settings as
 * operand fields tied to record members, so that shared loops load, repair and save them.
 * FrameBytesDialog writes its bytes into the same record on OK, before the page itself is saved. A
 * cancelled sheet therefore does not undo what was already written.
 */
#include "plugins/serialtalk/pages/port_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "ladder/block/editor_exchange.h"
#include "plugins/serialtalk/block_link.h"
#include "plugins/serialtalk/checksum_methods.h"
#include "plugins/serialtalk/operand_fields.h"

namespace orvek::serialtalk {
namespace {

constexpr char kCaption[] = "Serialtalk";
constexpr char kWizardInfo[] = "..\\Config\\ASCIIWizardInfo.inf";
constexpr char kProductList[] = "..\\Config\\ProductList.inf";
/// The receive checksum error bit is kept in one byte of the application file.
constexpr int kLastChecksumErrorBit = 255;

using Field = std::int32_t AsciiPortRecord::*;

/// One operand setting: its box, if it has one, its letter and number, the arrows and the legend.
struct OperandField {
  // Decides the letters that the field accepts, the legend beside it and the range that limits its
  // number.
  OperandKind kind = OperandKind::Bit;
  // Pointers to members rather than to values: the loops below apply them to whatever record the
  // context holds.
  Field device = nullptr;
  Field number = nullptr;
  Field flag = nullptr;      ///< Null for a field without a box.
  bool writesDevice = true;  ///< False: the device code is always written as 0.
  int highest = -1;          ///< A maximum below the range file's, or -1.
  // The widgets belong to their Qt parents and are only pointed at here, so the struct can be
  // moved when its vector grows.
  QCheckBox* on = nullptr;
  QLineEdit* letter = nullptr;
  QLineEdit* digits = nullptr;
  QToolButton* up = nullptr;
  QToolButton* down = nullptr;

  OperandText Text() const { return {letter->text().toStdString(), digits->text().toStdString()}; }
  // Setting the texts from code emits neither textEdited nor editingFinished, so the repair pass
  // can call this without starting itself again.
  void Show(const OperandText& text) const {
    letter->setText(QString::fromStdString(text.letter));
    digits->setText(QString::fromStdString(text.number));
  }
  // The box is left out on purpose: it must stay usable to switch the values on again.
  void EnableValues(bool enabled) const {
    for (QWidget* w : std::initializer_list<QWidget*>{letter, digits, up, down}) {
      w->setEnabled(enabled);
    }
  }
};

}  // namespace

/// A page of the sheet: it loads the working copy when it first shows and saves it when left.
class PortPage : public QWidget {
 public:
  // The object name also becomes the title of the page's tab.
  PortPage(PortSheetContext& context, const char* name) : context_(context) { setObjectName(name); }

  bool Loaded() const { return loaded_; }
  // A page visited again keeps its widgets as they were and is not read from the record a second
  // time. The repair after Load also brings the numbers to four digits: a stored 12 is loaded as
  // "12" and then shown as "0012".
  void LoadOnce() {
    if (loaded_) return;
    loaded_ = true;
    Load();
    NormalizeOperands();
  }
  // Must not run before the page was loaded, as the still empty widgets would overwrite the
  // record's settings.
  virtual void Save() = 0;
  /// The sheet is cancelled after the page was shown.
  virtual void Cancelled() {}

 protected:
  virtual void Load() = 0;

  AsciiPortRecord& R() { return context_.working; }
  Path WizardInfo() const { return context_.home.Resolve(kWizardInfo); }

  /// Adds an operand field as a row of `grid`: box or caption, letter, number, arrows, legend.
  OperandField& AddOperand(QGridLayout& grid, int row, const char* name, const char* caption,
                           OperandKind kind, Field device, Field number, Field flag) {
    QWidget* parent = grid.parentWidget();
    // The reference lasts only until the next field is added, since the vector may then move its
    // elements. That is why the lambdas below capture an index, and why callers set extra members
    // on the result at once.
    OperandField& f = fields_.emplace_back();
    f.kind = kind;
    f.device = device;
    f.number = number;
    f.flag = flag;
    if (flag != nullptr) {
      f.on = new QCheckBox(caption, parent);
      f.on->setObjectName(QString(name) + "On");
      grid.addWidget(f.on, row, 0);
      // The clicked signal comes from the user and not from setChecked, so LoadOperands has to
      // enable or disable the values itself.
      connect(f.on, &QCheckBox::clicked, this, [this, index = fields_.size() - 1](bool checked) {
        fields_[index].EnableValues(checked);
      });
    } else if (caption != nullptr) {
      grid.addWidget(new QLabel(caption, parent), row, 0);
    }
    f.letter = new QLineEdit(parent);
    f.letter->setObjectName(QString(name) + "Letter");
    f.letter->setMaxLength(1);
    f.letter->setFixedWidth(24);
    // The letter tables hold capitals, so a typed "d" is raised to "D" before the repair could
    // reject it. The setText call does not emit textEdited, so this does not repeat.
    connect(f.letter, &QLineEdit::textEdited, f.letter, [letter = f.letter](const QString& t) {
      if (t != t.toUpper()) letter->setText(t.toUpper());
    });
    f.digits = new QLineEdit(parent);
    f.digits->setObjectName(QString(name) + "Number");
    f.digits->setMaxLength(4);
    f.digits->setFixedWidth(48);
    // Leaving either box repairs the whole page, because a new letter can change the maximum of
    // the number beside it.
    for (QLineEdit* edit : {f.letter, f.digits}) {
      connect(edit, &QLineEdit::editingFinished, this, [this] { NormalizeOperands(); });
    }
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    f.up = new QToolButton(parent);
    f.up->setObjectName(QString(name) + "Up");
    f.up->setArrowType(Qt::UpArrow);
    f.down = new QToolButton(parent);
    f.down->setObjectName(QString(name) + "Down");
    f.down->setArrowType(Qt::DownArrow);
    for (QToolButton* arrow : {f.up, f.down}) {
      arrow->setFixedSize(13, 13);
      arrows->addWidget(arrow);
    }
    const std::size_t index = fields_.size() - 1;
    connect(f.up, &QToolButton::clicked, this, [this, index] { StepOperandUp(index); });
    connect(f.down, &QToolButton::clicked, this, [this, index] { StepOperandDown(index); });
    grid.addWidget(f.letter, row, 1);
    grid.addWidget(f.digits, row, 2);
    grid.addLayout(arrows, row, 3);
    // The length is passed along because a string_view does not promise a terminator.
    grid.addWidget(new QLabel(QString::fromUtf8(OperandLegend(kind).data(),
                                                static_cast<int>(OperandLegend(kind).size())),
                              parent),
                   row, 4);
    return f;
  }

  /// A kept setting: shown nowhere, repaired and written back as the others.
  OperandField& AddKeptOperand(OperandKind kind, Field device, Field number) {
    // The hidden parent keeps the row out of sight, while the field still joins the list that the
    // load, repair and save loops go through. The widgets are the only place where the value is
    // held between loading and saving.
    auto* hidden = new QWidget(this);
    hidden->hide();
    auto* grid = new QGridLayout(hidden);
    return AddOperand(*grid, 0, "kept", nullptr, kind, device, number, nullptr);
  }

  void LoadOperands() {
    for (const OperandField& f : fields_) {
      f.Show(LoadOperand(f.kind, R().*f.device, R().*f.number));
      if (f.on != nullptr) {
        // Only a flag of exactly 1 counts as set. Any other value shows a clear box and is saved
        // as 0.
        f.on->setChecked(R().*f.flag == 1);
        f.EnableValues(f.on->isChecked());
      }
    }
  }

  // The widgets are read as they stand, with "0012" stored as 12. Device and number are written
  // even when the box is clear, so a switched-off setting keeps its operand.
  void SaveOperands() {
    for (const OperandField& f : fields_) {
      const OperandText text = f.Text();
      R().*f.device = f.writesDevice ? OperandDevice(f.kind, text.letter) : 0;
      R().*f.number = OperandNumber(text);
      if (f.on != nullptr) R().*f.flag = f.on->isChecked() ? 1 : 0;
    }
  }

  OperandRanges RangesFor(const OperandField& f) const {
    OperandRanges ranges = ranges_;
    // The cap only ever lowers the range: with a cap of 255, a file limit of 4999 becomes 255 and
    // a file limit of 100 stays. It touches the bit range alone, so it has no effect on word and
    // address fields.
    if (f.highest >= 0 && ranges.internalCoil > f.highest) ranges.internalCoil = f.highest;
    return ranges;
  }

  /// The pass that repairs every operand field of the page, with the range file read afresh.
  void NormalizeOperands() {
    // Has to come before the loop, since RangesFor starts from this member.
    ranges_ = ReadOperandRanges(context_.home.Resolve(kProductList));
    for (const OperandField& f : fields_) {
      OperandText text = f.Text();
      NormalizeOperand(f.kind, text, RangesFor(f));
      f.Show(text);
    }
  }

  void StepOperandUp(std::size_t index) { StepOperand(index, +1); }
  void StepOperandDown(std::size_t index) { StepOperand(index, -1); }
  void StepOperand(std::size_t index, int delta) {
    // Repairs the page and refreshes the ranges that RangesFor hands to the step below.
    NormalizeOperands();
    const OperandField& f = fields_[index];
    OperandText text = f.Text();
    // The qualifier is needed: inside the class the plain name finds the member function, which
    // hides the free one.
    serialtalk::StepOperand(f.kind, text, RangesFor(f), delta);
    f.Show(text);
  }

  /// The checksum box with its method and variant lists, loaded from the wizard file.
  struct ChecksumControls {
    QCheckBox* on = nullptr;
    QComboBox* method = nullptr;
    QComboBox* variant = nullptr;
    // Kept in the order of the method list, so that a position in the list is also an index here.
    std::vector<ChecksumMethod> methods;
  };

  void AddChecksum(QGridLayout& grid, int row, const char* name, ChecksumControls& c) {
    QWidget* parent = grid.parentWidget();
    c.on = new QCheckBox("Checksum method", parent);
    c.on->setObjectName(QString(name) + "On");
    c.method = new QComboBox(parent);
    c.method->setObjectName(QString(name) + "Method");
    c.variant = new QComboBox(parent);
    c.variant->setObjectName(QString(name) + "Variant");
    grid.addWidget(c.on, row, 0);
    grid.addWidget(c.method, row, 1, 1, 2);
    grid.addWidget(c.variant, row, 3, 1, 2);
    // The lambdas hold a reference to the controls, which must therefore live as long as the page.
    // Both callers pass a member of the page; a local variable would dangle.
    connect(c.on, &QCheckBox::clicked, this, [&c](bool checked) {
      c.method->setEnabled(checked);
      c.variant->setEnabled(checked);
    });
    // Emitted for a choice by the user and not for setCurrentIndex, so loading does not pass
    // through here. The variants belong to one method, so the old ones are dropped and the new
    // method starts on its first.
    connect(c.method, &QComboBox::activated, this, [&c](int position) {
      c.variant->clear();
      if (position >= 0 && position < static_cast<int>(c.methods.size()) &&
          c.methods[static_cast<std::size_t>(position)].name ==
              c.method->currentText().toStdString()) {
        for (const std::string& v : c.methods[static_cast<std::size_t>(position)].variants) {
          c.variant->addItem(QString::fromStdString(v));
        }
        c.variant->setCurrentIndex(0);
      }
    });
  }

  void LoadChecksum(ChecksumControls& c, std::int32_t on, std::int32_t method,
                    std::int32_t variant) {
    // The methods stay with the controls, so that saving compares against the list that was shown
    // and not against a file changed since.
    c.methods = ReadChecksumMethods(WizardInfo());
    c.method->clear();
    c.variant->clear();
    for (std::size_t i = 0; i < c.methods.size(); ++i) {
      c.method->addItem(QString::fromStdString(c.methods[i].name));
      // Only the stored method fills the variant list; the others just add their names.
      if (static_cast<std::int32_t>(i) != method) continue;
      c.method->setCurrentIndex(static_cast<int>(i));
      for (const std::string& v : c.methods[i].variants)
        c.variant->addItem(QString::fromStdString(v));
      // A stored variant outside the list shows no selection instead of a wrong one.
      c.variant->setCurrentIndex(variant >= 0 && variant < c.variant->count() ? variant : -1);
    }
    // Adding the first item to an empty combo box selects it, so the selection has to be taken
    // back when the stored method is not in the file.
    if (method < 0 || method >= static_cast<std::int32_t>(c.methods.size())) {
      c.method->setCurrentIndex(-1);
    }
    c.on->setChecked(on == 1);
    c.method->setEnabled(on == 1);
    c.variant->setEnabled(on == 1);
  }

  // The shown texts go along with the position, as ChosenChecksum accepts a position only when the
  // name at that place agrees.
  static ChecksumChoice SavedChecksum(const ChecksumControls& c) {
    return ChosenChecksum(c.methods, c.method->currentIndex(),
                          c.method->currentText().toStdString(),
                          c.variant->currentText().toStdString());
  }

  // Blocks until the dialog closes. The dialog stores its bytes in the record itself, so its
  // result is not needed here.
  void OpenFrame(Frame frame) {
    FrameBytesDialog dialog(R(), frame, context_.home, this);
    dialog.exec();
  }

  PortSheetContext& context_;
  // Fields are only ever appended, which keeps the indexes held by the lambdas and by the pages
  // valid.
  std::vector<OperandField> fields_;
  OperandRanges ranges_;
  bool loaded_ = false;
};

namespace {

// The layout is handed out and not the group's inside, because AddOperand, AddChecksum and Box
// take their parent widget from the grid. A grid without a parent widget would leave the new
// widgets without one.
QGroupBox* Group(QWidget* page, const char* title, QGridLayout*& grid) {
  auto* group = new QGroupBox(title, page);
  grid = new QGridLayout(group);
  return group;
}

QCheckBox* Box(QGridLayout& grid, int row, int column, const char* name, const char* caption) {
  auto* box = new QCheckBox(caption, grid.parentWidget());
  box->setObjectName(name);
  grid.addWidget(box, row, column, 1, 2);
  return box;
}

/// Clearing a framing box forgets its bytes when the page is left.
void ForgetFrameWhenCleared(AsciiPortRecord& r, const QCheckBox& box, Frame frame) {
  // Runs as part of Save and not on the click, so a box cleared and set again on the same visit
  // does not lose its bytes here.
  if (box.isChecked()) return;
  FrameLength(r, frame) = 0;
  FrameTextOf(r, frame).fill('\0');
}

// The constructor only builds and connects the widgets; the values arrive with Load when the tab
// is first shown. The checks for the frame boxes open the byte dialog on a click, and Save later
// erases the bytes of a box left clear.
class TransmitPage final : public PortPage {
 public:
  explicit TransmitPage(PortSheetContext& context) : PortPage(context, "Transmit") {
    auto* layout = new QVBoxLayout(this);
    QGridLayout* step1 = nullptr;
    layout->addWidget(Group(this, "Step 1", step1));
    auto* format = new QGroupBox("Data Transmission Format", step1->parentWidget());
    auto* formatRow = new QHBoxLayout(format);
    ascii_ = new QRadioButton("ASCII", format);
    ascii_->setObjectName("ascii");
    integer_ = new QRadioButton("Integer", format);
    integer_->setObjectName("integer");
    size_ = new QComboBox(format);
    size_->setObjectName("integerSize");
    size_->addItems({"2 Bytes", "4 Bytes"});
    formatRow->addWidget(ascii_);
    formatRow->addWidget(integer_);
    formatRow->addWidget(size_);
    step1->addWidget(format, 0, 0, 1, 5);
    AddOperand(*step1, 1, "txAddress", "Starting address", OperandKind::Address,
               &AsciiPortRecord::txAddressDevice, &AsciiPortRecord::txAddressNumber, nullptr);
    AddOperand(*step1, 2, "txCount", "No. of bytes", OperandKind::Word,
               &AsciiPortRecord::txCountDevice, &AsciiPortRecord::txCountNumber, nullptr);

    QGridLayout* step2 = nullptr;
    layout->addWidget(Group(this, "Step 2 - Rules For Transmission", step2));
    signature_ = Box(*step2, 0, 0, "signature", "Signature");
    auto* frames = new QGroupBox(step2->parentWidget());
    auto* framesGrid = new QGridLayout(frames);
    stx_ = Box(*framesGrid, 0, 0, "txStx", "Start of frame (STX)");
    etx_ = Box(*framesGrid, 1, 0, "txEtx", "End of frame (ETX)");
    step2->addWidget(frames, 1, 0, 1, 5);
    AddChecksum(*step2, 2, "txChecksum", checksum_);
    AddOperand(*step2, 3, "txStartSilence", "Silent Interval at start of frame (msec)",
               OperandKind::Word, &AsciiPortRecord::txStartSilenceDevice,
               &AsciiPortRecord::txStartSilenceNumber, &AsciiPortRecord::txStartSilenceOn);

    QGridLayout* step3 = nullptr;
    layout->addWidget(Group(this, "Step 3", step3));
    AddOperand(*step3, 0, "txStartBit", "Start of Transmission Bit", OperandKind::Bit,
               &AsciiPortRecord::txStartBitDevice, &AsciiPortRecord::txStartBitNumber,
               &AsciiPortRecord::txStartBitOn);
    AddOperand(*step3, 1, "txDoneBit", "Transmission Completion Bit", OperandKind::Bit,
               &AsciiPortRecord::txDoneBitDevice, &AsciiPortRecord::txDoneBitNumber,
               &AsciiPortRecord::txDoneBitOn);

    // These three have no visible row but pass through the same repair and save as the rest. For
    // the two bits the device code is written as 0 whatever was stored.
    AddKeptOperand(OperandKind::Word, &AsciiPortRecord::txEndSilenceDevice,
                   &AsciiPortRecord::txEndSilenceNumber);
    AddKeptOperand(OperandKind::Bit, &AsciiPortRecord::txEndBitDevice,
                   &AsciiPortRecord::txEndBitNumber)
        .writesDevice = false;
    AddKeptOperand(OperandKind::Bit, &AsciiPortRecord::txErrorBitDevice,
                   &AsciiPortRecord::txErrorBitNumber)
        .writesDevice = false;

    connect(ascii_, &QRadioButton::clicked, this, [this] { size_->setEnabled(false); });
    connect(integer_, &QRadioButton::clicked, this, [this] { size_->setEnabled(true); });
    // Only greys the two boxes: their marks stay and are still saved as they are.
    connect(signature_, &QCheckBox::clicked, this, [this](bool on) {
      stx_->setEnabled(on);
      etx_->setEnabled(on);
    });
    connect(stx_, &QCheckBox::clicked, this, [this](bool on) {
      if (on) OpenFrame(Frame::TransmitStart);
    });
    connect(etx_, &QCheckBox::clicked, this, [this](bool on) {
      if (on) OpenFrame(Frame::TransmitEnd);
    });
  }

  void Save() override {
    SaveOperands();
    AsciiPortRecord& r = R();
    r.txSignatureOn = signature_->isChecked() ? 1 : 0;
    r.txStxOn = stx_->isChecked() ? 1 : 0;
    r.txEtxOn = etx_->isChecked() ? 1 : 0;
    r.txChecksumOn = checksum_.on->isChecked() ? 1 : 0;
    // Stored as 0 for ASCII and 1 for integer; the size below as 0 for 2 bytes and 1 for 4.
    r.txDataFormat = ascii_->isChecked() ? 0 : 1;
    r.txIntegerSize = size_->currentIndex() == 0 ? 0 : 1;
    const ChecksumChoice chosen = SavedChecksum(checksum_);
    r.txChecksumType = chosen.method;
    r.txChecksumSubtype = chosen.variant;
    ForgetFrameWhenCleared(r, *stx_, Frame::TransmitStart);
    ForgetFrameWhenCleared(r, *etx_, Frame::TransmitEnd);
  }

 protected:
  // The widgets are set with setChecked, which emits no clicked signal, so no frame dialog opens
  // here. For the same reason the dependent boxes are enabled by hand, after the boxes they depend
  // on.
  void Load() override {
    LoadOperands();
    const AsciiPortRecord& r = R();
    (r.txDataFormat == 0 ? ascii_ : integer_)->setChecked(true);
    // Any value other than 0 shows as "4 Bytes", and Save then stores it as 1.
    size_->setCurrentIndex(r.txIntegerSize != 0 ? 1 : 0);
    size_->setEnabled(r.txDataFormat != 0);
    signature_->setChecked(r.txSignatureOn == 1);
    stx_->setChecked(r.txStxOn == 1);
    etx_->setChecked(r.txEtxOn == 1);
    stx_->setEnabled(signature_->isChecked());
    etx_->setEnabled(signature_->isChecked());
    LoadChecksum(checksum_, r.txChecksumOn, r.txChecksumType, r.txChecksumSubtype);
  }

 private:
  QRadioButton* ascii_ = nullptr;
  QRadioButton* integer_ = nullptr;
  QComboBox* size_ = nullptr;
  QCheckBox* signature_ = nullptr;
  QCheckBox* stx_ = nullptr;
  QCheckBox* etx_ = nullptr;
  ChecksumControls checksum_;
};

// Edits the rules for receiving and the list of blocks to execute afterwards. The start rules
// exclude one another through StartRule, and the byte count and ETX exclude one another through
// CountRule and EtxRule. The list of chosen names lives twice, in a widget and in a vector, and
// each change has to reach both.
class ReceivePage final : public PortPage {
 public:
  explicit ReceivePage(PortSheetContext& context) : PortPage(context, "Receive") {
    auto* layout = new QGridLayout(this);
    QGridLayout* step1 = nullptr;
    layout->addWidget(Group(this, "Step 1", step1), 0, 0);
    AddOperand(*step1, 0, "rxAddress", "Starting address", OperandKind::Address,
               &AsciiPortRecord::rxAddressDevice, &AsciiPortRecord::rxAddressNumber, nullptr);

    QGridLayout* step2 = nullptr;
    layout->addWidget(Group(this, "Step 2 - Rules For Start of Frame", step2), 1, 0);
    onByte_ = Box(*step2, 0, 0, "rxStartOnByte", "As soon as Byte received");
    stx_ = Box(*step2, 1, 0, "rxStx", "Start of frame (STX)");
    // Taken before the call, the size is the index that the new field will get. The same holds for
    // the break and count fields below.
    onBit_ = fields_.size();
    AddOperand(*step2, 2, "rxStartBit", "On Bit", OperandKind::Bit,
               &AsciiPortRecord::rxStartBitDevice, &AsciiPortRecord::rxStartBitNumber,
               &AsciiPortRecord::rxStartOnBit);
    afterBreak_ = fields_.size();
    AddOperand(*step2, 3, "rxBreak", "After Break of\n(msec) ", OperandKind::Word,
               &AsciiPortRecord::rxBreakDevice, &AsciiPortRecord::rxBreakNumber,
               &AsciiPortRecord::rxStartOnBreak);

    QGridLayout* step3 = nullptr;
    layout->addWidget(Group(this, "Step 3 - Rules For End of Frame", step3), 2, 0);
    count_ = fields_.size();
    AddOperand(*step3, 0, "rxCount", "No. of bytes", OperandKind::Word,
               &AsciiPortRecord::rxCountDevice, &AsciiPortRecord::rxCountNumber,
               &AsciiPortRecord::rxCountOn);
    etx_ = Box(*step3, 1, 0, "rxEtx", "End of frame (ETX)");

    QGridLayout* step4 = nullptr;
    layout->addWidget(Group(this, "Step 4", step4), 0, 1);
    AddOperand(*step4, 0, "rxDoneBit", "Receive Completion Bit", OperandKind::Bit,
               &AsciiPortRecord::rxDoneBitDevice, &AsciiPortRecord::rxDoneBitNumber,
               &AsciiPortRecord::rxDoneBitOn);

    QGridLayout* step5 = nullptr;
    layout->addWidget(Group(this, "Step 5", step5), 1, 1);
    AddChecksum(*step5, 0, "rxChecksum", checksum_);
    // The cap goes onto the returned reference before another field is added. When the file allows
    // more than 255, "0300" passes the cap, loses its last digit and shows as "0030".
    AddOperand(*step5, 1, "rxErrorBit", "Checksum Error bit", OperandKind::Bit,
               &AsciiPortRecord::rxErrorBitDevice, &AsciiPortRecord::rxErrorBitNumber,
               &AsciiPortRecord::rxErrorBitOn)
        .highest = kLastChecksumErrorBit;

    QGridLayout* step6 = nullptr;
    layout->addWidget(Group(this, "Step 6 - Execute PLC Block", step6), 2, 1);
    execute_ = Box(*step6, 0, 0, "executeBlocks", "Execute PLC Block");
    library_ = new QListWidget(step6->parentWidget());
    library_->setObjectName("library");
    chosen_ = new QListWidget(step6->parentWidget());
    chosen_->setObjectName("chosen");
    auto* buttons = new QVBoxLayout;
    for (const auto& [name, text] : {std::pair{"add", "Add"}, std::pair{"delete", "Delete"},
                                     std::pair{"edit", "Edit"}, std::pair{"refresh", "Refresh"}}) {
      auto* button = new QPushButton(text, step6->parentWidget());
      // The connections below find the buttons by these names.
      button->setObjectName(name);
      buttons->addWidget(button);
      blockControls_.push_back(button);
    }
    step6->addWidget(library_, 1, 0);
    step6->addLayout(buttons, 1, 1);
    step6->addWidget(chosen_, 1, 2);
    blockControls_.push_back(library_);
    blockControls_.push_back(chosen_);

    // Kept settings.
    AddKeptOperand(OperandKind::Word, &AsciiPortRecord::rxTimeoutDevice,
                   &AsciiPortRecord::rxTimeoutNumber);
    AddKeptOperand(OperandKind::Bit, &AsciiPortRecord::rxTimeoutBitDevice,
                   &AsciiPortRecord::rxTimeoutBitNumber);

    connect(onByte_, &QCheckBox::clicked, this, [this](bool on) { StartRule(Rule::OnByte, on); });
    connect(stx_, &QCheckBox::clicked, this, [this](bool on) { StartRule(Rule::Stx, on); });
    // This box already has the handler from AddOperand, which runs first because Qt calls slots in
    // the order of connection. StartRule then deals with the competing rules.
    connect(fields_[onBit_].on, &QCheckBox::clicked, this,
            [this](bool on) { StartRule(Rule::OnBit, on); });
    connect(fields_[afterBreak_].on, &QCheckBox::clicked, this,
            [this](bool on) { StartRule(Rule::AfterBreak, on); });
    connect(fields_[count_].on, &QCheckBox::clicked, this, [this](bool on) { CountRule(on); });
    connect(etx_, &QCheckBox::clicked, this, [this](bool on) { EtxRule(on, true); });
    connect(execute_, &QCheckBox::clicked, this, [this](bool on) { EnableBlocks(on); });
    connect(Button("add"), &QPushButton::clicked, this, [this] { Add(); });
    connect(Button("delete"), &QPushButton::clicked, this, [this] {
      // Without a selection the row is -1, which must not reach the erase below.
      const int row = chosen_->currentRow();
      if (row < 0) return;
      // takeItem hands the item over to the caller, so it has to be deleted here. The same row
      // then leaves the vector, which keeps the two lists in step.
      delete chosen_->takeItem(row);
      blocks_.erase(blocks_.begin() + row);
    });
    connect(Button("refresh"), &QPushButton::clicked, this, [this] { FillLibraryList(); });
    connect(Button("edit"), &QPushButton::clicked, this, [this] { Edit(); });
    connect(library_, &QListWidget::itemDoubleClicked, this, [this] { Edit(); });
  }

  void Save() override {
    SaveOperands();
    AsciiPortRecord& r = R();
    r.rxStartOnByte = onByte_->isChecked() ? 1 : 0;
    r.rxStxOn = stx_->isChecked() ? 1 : 0;
    r.rxEtxOn = etx_->isChecked() ? 1 : 0;
    r.rxChecksumOn = checksum_.on->isChecked() ? 1 : 0;
    r.rxExecuteBlocksOn = execute_->isChecked() ? 1 : 0;
    // The page has no control for this setting; saving only reduces any value other than 0 to 1.
    r.rxDataFormat = r.rxDataFormat == 0 ? 0 : 1;
    const ChecksumChoice chosen = SavedChecksum(checksum_);
    r.rxChecksumType = chosen.method;
    r.rxChecksumSubtype = chosen.variant;
    ForgetFrameWhenCleared(r, *stx_, Frame::ReceiveStart);
    ForgetFrameWhenCleared(r, *etx_, Frame::ReceiveEnd);
    StoreBlockList(r, blocks_);
    // Save also runs when the user moves to another tab, so the ladder editor closes then as well
    // as on OK.
    ladder::CloseLadderEditorWindow(context_.home);
  }

  // Cancelling does not save the page, so the editor window has to be closed here.
  void Cancelled() override { ladder::CloseLadderEditorWindow(context_.home); }

 protected:
  void Load() override {
    LoadOperands();
    const AsciiPortRecord& r = R();
    // The end rules, then the start rules in their order, each over the ones before.
    etx_->setEnabled(true);
    etx_->setChecked(r.rxEtxOn == 1);
    fields_[count_].on->setEnabled(r.rxEtxOn != 1);
    // When the record has both end rules set, the count wins: CountRule clears and disables the
    // ETX box that was just checked.
    if (r.rxCountOn == 1) {
      fields_[count_].on->setEnabled(true);
      CountRule(true);
    } else {
      fields_[count_].EnableValues(false);
    }
    // LoadOperands has already checked two of these boxes from their flags, so the four are reset
    // before the rules are applied.
    for (QCheckBox* box : {onByte_, stx_, fields_[onBit_].on, fields_[afterBreak_].on}) {
      box->setChecked(false);
      box->setEnabled(true);
    }
    fields_[onBit_].EnableValues(false);
    fields_[afterBreak_].EnableValues(false);
    const std::pair<std::int32_t, Rule> rules[] = {{r.rxStartOnByte, Rule::OnByte},
                                                   {r.rxStartOnBit, Rule::OnBit},
                                                   {r.rxStartOnBreak, Rule::AfterBreak},
                                                   {r.rxStxOn, Rule::Stx}};
    for (const auto& [flag, rule] : rules) {
      if (flag != 1) continue;
      BoxOf(rule)->setChecked(true);
      // The last argument keeps a stored STX rule from opening the frame dialog while the page
      // loads.
      StartRule(rule, true, false);
    }
    LoadChecksum(checksum_, r.rxChecksumOn, r.rxChecksumType, r.rxChecksumSubtype);
    execute_->setChecked(r.rxExecuteBlocksOn == 1);
    EnableBlocks(execute_->isChecked());
    FillLibraryList();
    // The vector is filled first and the list widget copied from it, so that row n of the widget
    // is entry n of the vector. Deleting relies on that.
    blocks_ = LoadBlockList(r);
    chosen_->clear();
    for (const std::string& name : blocks_) chosen_->addItem(QString::fromStdString(name));
  }

 private:
  enum class Rule { OnByte, Stx, OnBit, AfterBreak };

  // Two of the rules keep their box inside an operand field, so these are looked up by index on
  // each call.
  QCheckBox* BoxOf(Rule rule) const {
    switch (rule) {
      case Rule::OnByte:
        return onByte_;
      case Rule::Stx:
        return stx_;
      case Rule::OnBit:
        return fields_[onBit_].on;
      case Rule::AfterBreak:
        break;
    }
    return fields_[afterBreak_].on;
  }

  /// The start rules are alternatives: checking one clears and disables the others.
  void StartRule(Rule rule, bool on, bool openFrame = true) {
    const OperandField& bit = fields_[onBit_];
    const OperandField& brk = fields_[afterBreak_];
    if (rule == Rule::OnBit) bit.EnableValues(on);
    if (rule == Rule::AfterBreak) brk.EnableValues(on);
    for (const Rule other : {Rule::OnByte, Rule::Stx, Rule::OnBit, Rule::AfterBreak}) {
      if (other == rule) continue;
      QCheckBox* box = BoxOf(other);
      // The rule's own box is skipped above and stays usable, so that clearing it can release the
      // other three.
      box->setEnabled(!on);
      if (on) box->setChecked(false);
    }
    // The boxes cleared in the loop emit no clicked signal, so their value fields have to be
    // disabled explicitly.
    if (on && rule != Rule::OnBit) bit.EnableValues(false);
    if (on && rule != Rule::AfterBreak) brk.EnableValues(false);
    // Comes last because the dialog blocks: the page behind it already shows the new rule.
    if (rule == Rule::Stx && on && openFrame) OpenFrame(Frame::ReceiveStart);
  }

  void CountRule(bool on) {
    fields_[count_].EnableValues(on);
    etx_->setEnabled(!on);
    // A cleared ETX box also means that Save erases the end bytes of the received frame.
    if (on) etx_->setChecked(false);
  }

  void EtxRule(bool on, bool openFrame) {
    fields_[count_].on->setEnabled(!on);
    fields_[count_].EnableValues(!on);
    if (on && openFrame) OpenFrame(Frame::ReceiveEnd);
  }

  // Disabling does not empty the chosen list, so the names are stored even when the blocks are not
  // to be executed.
  void EnableBlocks(bool on) {
    for (QWidget* w : blockControls_) w->setEnabled(on);
  }

  // Returns null for a name that no button carries, so the names here and in the constructor must
  // match.
  QPushButton* Button(const char* name) { return findChild<QPushButton*>(name); }

  void FillLibraryList() {
    library_->clear();
    for (const std::string& name : LibraryBlockNames(context_.home)) {
      library_->addItem(QString::fromStdString(name));
    }
    // A current row gives Add and Edit something to work on right after filling.
    if (library_->count() > 0) library_->setCurrentRow(0);
  }

  void Add() {
    if (library_->currentItem() == nullptr) return;
    const std::string name = library_->currentItem()->text().toStdString();
    // The vector decides first. The widget gets the name only after AddBlock accepted it,
    // otherwise the two lists would drift apart.
    if (const std::optional<std::string_view> refused = AddBlock(blocks_, name)) {
      context_.prompts.Notify({std::string(*refused), kCaption});
      return;
    }
    chosen_->addItem(QString::fromStdString(name));
  }

  void Edit() {
    // Works on the library list and not on the chosen one. Its rows follow the library's order, so
    // the row is the position that the editor request expects; an empty list gives -1, which is
    // refused with a message.
    context_.prompts.Report(LaunchLadderEditor(context_.home, library_->currentRow()));
  }

  QCheckBox* onByte_ = nullptr;
  QCheckBox* stx_ = nullptr;
  QCheckBox* etx_ = nullptr;
  QCheckBox* execute_ = nullptr;
  // Indexes instead of pointers, since elements move when more fields are added.
  std::size_t onBit_ = 0;
  std::size_t afterBreak_ = 0;
  std::size_t count_ = 0;
  ChecksumControls checksum_;
  QListWidget* library_ = nullptr;
  QListWidget* chosen_ = nullptr;
  std::vector<QWidget*> blockControls_;
  std::vector<std::string> blocks_;
};

class SettingsPage final : public PortPage {
 public:
  explicit SettingsPage(PortSheetContext& context) : PortPage(context, "Settings") {
    auto* layout = new QVBoxLayout(this);
    QGridLayout* grid = nullptr;
    layout->addWidget(Group(this, "Settings", grid));
    AddOperand(*grid, 0, "responseTimeout", "Response Timeout (msec)", OperandKind::Word,
               &AsciiPortRecord::responseTimeoutDevice, &AsciiPortRecord::responseTimeoutNumber,
               &AsciiPortRecord::responseTimeoutOn);
    // The response timeout bit has a visible letter, yet its device code is always stored as 0.
    AddOperand(*grid, 1, "responseTimeoutBit", "Response Timeout Bit", OperandKind::Bit,
               &AsciiPortRecord::responseTimeoutBitDevice,
               &AsciiPortRecord::responseTimeoutBitNumber, &AsciiPortRecord::responseTimeoutBitOn)
        .writesDevice = false;
    AddOperand(*grid, 2, "interframeDelay", "Interframe Delay (msec)", OperandKind::Word,
               &AsciiPortRecord::interframeDelayDevice, &AsciiPortRecord::interframeDelayNumber,
               &AsciiPortRecord::interframeDelayOn);
    AddOperand(*grid, 3, "retryCount", "Retry Count", OperandKind::Word,
               &AsciiPortRecord::retryCountDevice, &AsciiPortRecord::retryCountNumber,
               &AsciiPortRecord::retryCountOn);
    auto* format = new QGroupBox("Byte Format", grid->parentWidget());
    auto* row = new QHBoxLayout(format);
    low_ = new QRadioButton("Low Byte - High Byte", format);
    low_->setObjectName("lowByteFirst");
    high_ = new QRadioButton("High Byte - Low Byte", format);
    high_->setObjectName("highByteFirst");
    row->addWidget(low_);
    row->addWidget(high_);
    grid->addWidget(format, 4, 0, 1, 5);
  }

  void Save() override {
    SaveOperands();
    // Two separate tests, so that with neither button chosen nothing is written.
    if (low_->isChecked()) R().byteOrder = 0;
    if (high_->isChecked()) R().byteOrder = 1;
  }

 protected:
  void Load() override {
    LoadOperands();
    // Neither is chosen for a value of neither; the value then stays as it is.
    low_->setAutoExclusive(false);
    high_->setAutoExclusive(false);
    low_->setChecked(R().byteOrder == 0);
    high_->setChecked(R().byteOrder == 1);
    low_->setAutoExclusive(true);
    high_->setAutoExclusive(true);
  }

 private:
  QRadioButton* low_ = nullptr;
  QRadioButton* high_ = nullptr;
};

const char* FrameCaption(Frame frame) {
  return IsStartFrame(frame) ? "STX Setting" : "ETX Setting";
}

}  // namespace

PortSheetWindow::PortSheetWindow(PortSheetContext context, QWidget* parent)
    : QDialog(parent), context_(context) {
  setObjectName("UniversalSerialDriver");
  setWindowTitle("Universal Serial Driver");
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("pages");
  // The pages keep a reference to the context, so they get the member: the parameter is gone when
  // the constructor returns.
  pages_ = {new TransmitPage(context_), new ReceivePage(context_), new SettingsPage(context_)};
  for (PortPage* page : pages_) tabs_->addTab(page, page->objectName());
  layout->addWidget(tabs_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("ok");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancel");
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The first page is loaded by hand before the connection is made, so the tab changes caused by
  // addTab do not reach Switch.
  pages_[0]->LoadOnce();
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int page) { Switch(page); });
}

void PortSheetWindow::Switch(int page) {
  // A tab widget reports -1 when it has no current page.
  if (page < 0 || page >= static_cast<int>(pages_.size())) return;
  // The page being left is saved before the new one loads, and only if it was loaded itself.
  if (current_ != page && pages_[static_cast<std::size_t>(current_)]->Loaded()) {
    pages_[static_cast<std::size_t>(current_)]->Save();
  }
  current_ = page;
  pages_[static_cast<std::size_t>(page)]->LoadOnce();
}

void PortSheetWindow::accept() {
  // Saving the current page is enough: each page left earlier was saved by Switch.
  pages_[static_cast<std::size_t>(current_)]->Save();
  QDialog::accept();
}

// Nothing is rolled back here. Pages already left and frames already confirmed have changed the
// working record, so the caller must not keep it when the sheet reports a cancel.
void PortSheetWindow::reject() {
  for (PortPage* page : pages_) {
    if (page->Loaded()) page->Cancelled();
  }
  QDialog::reject();
}

// The window hints give a title bar without a close button. The bounds are read once, here, and
// hold for as long as the dialog is open.
FrameBytesDialog::FrameBytesDialog(AsciiPortRecord& working, Frame frame,
                                   const os::Installation& home, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      working_(working),
      frame_(frame),
      bounds_(ReadFrameCountBounds(home.Resolve(kWizardInfo), frame)) {
  setObjectName("FrameSetting");
  setWindowTitle(FrameCaption(frame));
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("No. of bytes:", this), 0, 0);
  count_ = new QLineEdit(this);
  count_->setObjectName("count");
  count_->setMaxLength(2);
  grid->addWidget(count_, 0, 1);
  grid->addWidget(new QLabel("(1-10)", this), 1, 1);
  grid->addWidget(new QLabel(IsStartFrame(frame) ? "STX frame:" : "ETX frame:", this), 2, 0);
  auto* row = new QHBoxLayout;
  for (int k = 0; k < kFrameBytes; ++k) {
    // A reference to the array's slot, so the assignment below fills the array. The lambdas copy
    // the pointer and do not depend on this variable.
    QLineEdit*& edit = bytes_[static_cast<std::size_t>(k)];
    edit = new QLineEdit(this);
    edit->setObjectName(QString("byte%1").arg(k));
    edit->setMaxLength(2);
    edit->setFixedWidth(28);
    connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
      if (t != t.toUpper()) edit->setText(t.toUpper());
    });
    connect(edit, &QLineEdit::editingFinished, edit, [edit] {
      edit->setText(QString::fromStdString(RepairFrameByte(edit->text().toStdString())));
    });
    row->addWidget(edit);
  }
  grid->addLayout(row, 2, 1, 1, 3);
  grid->addWidget(new QLabel("(0x00 - 0xFF)", this), 3, 1);
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("ok");
  ok->setDefault(true);
  grid->addWidget(ok, 0, 3);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // Unlike textEdited, textChanged also reports setText, which CountChanged needs to run again on
  // its own correction. It is connected before the count is loaded, so a stored length of 0 is
  // shown as "1" at once.
  connect(count_, &QLineEdit::textChanged, this, [this] { CountChanged(); });

  const FrameEdit edit = LoadFrame(working_, frame_);
  for (int k = 0; k < kFrameBytes; ++k) {
    bytes_[static_cast<std::size_t>(k)]->setText(
        QString::fromStdString(edit.bytes[static_cast<std::size_t>(k)]));
  }
  count_->setText(QString::fromStdString(edit.count));
  CountChanged();
}

// The repeated calls come to an end because "1" lies within any bounds and is left as it is. With
// an upper bound of 10, typing "12" sets "1", and the second call finds nothing to repair and
// shows one byte box.
void FrameBytesDialog::CountChanged() {
  const std::string typed = count_->text().toStdString();
  const std::string repaired = RepairFrameCount(typed, bounds_);
  if (repaired != typed) {
    count_->setText(QString::fromStdString(repaired));  // Comes back here.
    return;
  }
  const int shown = ShownFrameBytes(repaired);
  // A hidden box keeps its text, so raising the count again brings the earlier byte back.
  for (int k = 0; k < kFrameBytes; ++k) bytes_[static_cast<std::size_t>(k)]->setVisible(k < shown);
}

void FrameBytesDialog::accept() {
  FrameEdit edit;
  edit.count = count_->text().toStdString();
  for (int k = 0; k < kFrameBytes; ++k) {
    edit.bytes[static_cast<std::size_t>(k)] =
        bytes_[static_cast<std::size_t>(k)]->text().left(2).toStdString();
  }
  // Stored before the dialog closes, straight into the record that the page is editing.
  StoreFrame(working_, frame_, edit);
  QDialog::accept();
}

PortSheet SerialtalkPropertySheet(const os::Installation& home, os::Prompts& prompts,
                                  QWidget* parent) {
  // The returned function refers to the installation and the prompts and holds the bare parent
  // pointer, so these three must outlive it. Each call builds a fresh sheet, blocks until it
  // closes and reports true only for OK.
  return [&home, &prompts, parent](AsciiPortRecord& working) {
    PortSheetWindow sheet({working, home, prompts}, parent);
    return sheet.exec() == QDialog::Accepted;
  };
}

}  // namespace orvek::serialtalk
