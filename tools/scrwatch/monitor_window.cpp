#include "tools/scrwatch/monitor_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/ui/form_dialog.h"
#include "platform/ui/modal.h"
#include "tools/scrwatch/value_cell_editor.h"

namespace orvek::scrwatch {
namespace {

constexpr int kRefreshMs = 20;
constexpr int kHighestComPort = 31;

QString Q(const std::string& text) { return QString::fromStdString(text); }

QTableWidgetItem* AddressItem(const std::string& address) {
  auto* item = new QTableWidgetItem(Q(address));
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
  return item;
}

/// A count as an edit shows it: a value below zero, as a file may give, shows as nothing.
QString Count(int value) { return value < 0 ? QString() : QString::number(value); }

}  // namespace

MonitorWindow::MonitorWindow(const Path& folder, LineOpener opener, os::Prompts& prompts)
    : folder_(folder),
      prompts_(prompts),
      session_(folder, std::move(opener), clock_),
      grid_(new ValueGrid(*this, this)),
      refresh_(new QTimer(this)),
      polling_(new QTimer(this)) {
  setObjectName("ScreenMonitor");
  setWindowTitle("Screen On Line Monitor");
  grid_->setObjectName("grid");
  grid_->setHorizontalHeaderLabels({"Address", "Value"});
  grid_->verticalHeader()->hide();
  grid_->horizontalHeader()->setStretchLastSection(true);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  setCentralWidget(grid_);
  BuildMenus();

  refresh_->setInterval(kRefreshMs);
  polling_->setInterval(kRefreshMs);
  connect(refresh_, &QTimer::timeout, this, [this] { Refresh(false); });
  connect(polling_, &QTimer::timeout, this, [this] { Refresh(true); });
  refresh_->start();

  prompts_.Report(session_.RebuildTagsAndBlocks());
  FillGridRows();
  ReadCommSettingsFile(folder_ / kCommSettingsFile, session_.settings);
  // The monitor keeps one size, in the corner of the screen.
  setFixedSize(400, 500);
  move(0, 0);
}

MonitorWindow::~MonitorWindow() {
  refresh_->stop();
  polling_->stop();
  session_.Disconnect();
  WriteCommSettingsFile(folder_ / kCommSettingsFile, session_.settings);
}

void MonitorWindow::BuildMenus() {
  const auto add = [this](QMenu* menu, const QString& text, const char* name, auto action) {
    QAction* item = menu->addAction(text, this, action);
    item->setObjectName(name);
  };
  QMenu* define = menuBar()->addMenu("&Define");
  add(define, "&Block", "block", [this] { DefineBlock(); });
  add(define, "&Font", "font", [this] { ChooseGridFont(); });
  QMenu* settings = menuBar()->addMenu("&Settings");
  add(settings, "&Port", "port", [this] { ChoosePort(); });
  add(settings, "&Slave Address", "slaveAddress", [this] { ChooseSlaveAddress(); });
  add(settings, "&Comm Settings", "commSettings", [this] { ChangeCommSettings(); });
  QMenu* operation = menuBar()->addMenu("&Operation");
  add(operation, "&Connect", "connect", [this] { Connect(); });
  add(operation, "&Disconnect", "disconnect", [this] { Disconnect(); });
  QMenu* view = menuBar()->addMenu("&View");
  add(view, "&Block List", "blockList", [this] { ShowBlockList(); });
}

void MonitorWindow::FillGridRows() {
  const auto& addresses = session_.Addresses();
  grid_->setRowCount(static_cast<int>(addresses.size()));
  for (int row = 0; row < grid_->rowCount(); ++row) {
    grid_->setItem(row, 0, AddressItem(addresses[static_cast<std::size_t>(row)]));
    grid_->setItem(row, 1, new QTableWidgetItem("0"));
  }
}

void MonitorWindow::Connect() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const Status connected = session_.Connect();
  QApplication::restoreOverrideCursor();
  if (connected) {
    polling_->start();
  } else {
    polling_->stop();
    prompts_.Report(connected);
  }
}

void MonitorWindow::Disconnect() {
  session_.Disconnect();
  polling_->stop();
}

void MonitorWindow::PauseTimers() {
  refresh_->stop();
  polling_->stop();
}

void MonitorWindow::ResumeTimers() {
  refresh_->start();
  if (session_.Connected()) polling_->start();
}

void MonitorWindow::Refresh(bool polling) {
  if (grid_->rowCount() == 0) return;
  if (polling && !prompts_.Report(session_.StartPass())) polling_->stop();
  for (int row = 0; row < grid_->rowCount(); ++row) {
    const auto shown = session_.ValueText(grid_->item(row, 0)->text().toStdString());
    QTableWidgetItem* value = grid_->item(row, 1);
    if (shown && value->text() != Q(*shown)) value->setText(Q(*shown));
  }
}

void MonitorWindow::DefineBlock() {
  Disconnect();
  ui::FormDialog dialog(this, prompts_, "New block", "NewBlockDialog");
  QLineEdit& address = dialog.AddText("Address", "address", 6);
  address.setText("D0000");
  ui::NumericField& size =
      dialog.AddNumber("Size", "size", os::NumberKind::Decimal, {"1", "256"}, "( 1 to 256  )");
  size.SetText("1");
  dialog.AddGroup("Address Ranges", "ranges");
  for (const PanelArea& area : PanelAreas()) {
    if (area.kind == AreaKind::Constant) continue;
    auto* line = new QLabel(QString(area.name) + " :    " + area.range);
    dialog.AddWide(line);
  }
  dialog.OnAccept([&]() -> Status {
    const auto addresses = NewBlockAddresses(address.text().toStdString(), size.Text());
    ORVEK_TRY(addresses);
    session_.AddUserBlock(*addresses);
    prompts_.Report(session_.RebuildTagsAndBlocks());
    FillGridRows();
    return {};
  });
  ui::RunModalDialog(dialog);
}

void MonitorWindow::ChooseGridFont() {
  Disconnect();
  bool chosen = false;
  const QFont font = QFontDialog::getFont(&chosen, grid_->font(), this);
  if (!chosen) return;
  grid_->setFont(font);
  grid_->resizeRowsToContents();
  grid_->resizeColumnsToContents();
}

void MonitorWindow::ChoosePort() {
  Disconnect();
  ui::FormDialog dialog(this, prompts_, "Select COM Port", "ComPortDialog");
  QStringList ports;
  for (int n = 1; n <= kHighestComPort; ++n) ports << QString("COM%1").arg(n);
  QComboBox& port = dialog.AddChoice("Port", "port", ports);
  port.setCurrentIndex(session_.settings.comPortIndex);
  dialog.OnAccept([&]() -> Status {
    session_.settings.comPortIndex = port.currentIndex();
    return {};
  });
  ui::RunModalDialog(dialog);
}

void MonitorWindow::ChooseSlaveAddress() {
  Disconnect();
  ui::FormDialog dialog(this, prompts_, "Select Slave Address", "SlaveAddressDialog");
  ui::NumericField& address =
      dialog.AddNumber("Address", "address", os::NumberKind::Decimal, {}, "( 0 to 255 )");
  address.SetText(std::to_string(session_.settings.slaveAddress));
  dialog.OnAccept([&]() -> Status {
    const auto slave = SlaveAddressOf(address.Text());
    ORVEK_TRY(slave);
    session_.settings.slaveAddress = *slave;
    return {};
  });
  ui::RunModalDialog(dialog);
}

void MonitorWindow::ChangeCommSettings() {
  Disconnect();
  MonitorSettings& settings = session_.settings;
  ui::FormDialog dialog(this, prompts_, "Comm Settings", "CommSettingsDialog");
  QComboBox& baud = dialog.AddChoice(
      "Baud Rate", "baudRate", {"4800", "9600", "19.2K", "38.4K", "57.6K", "115.2K", "187.5K"});
  QComboBox& parity = dialog.AddChoice("Parity", "parity", {"None", "Even", "Odd"});
  QComboBox& dataBits = dialog.AddChoice("Data bits", "dataBits", {"7", "8"});
  QComboBox& stopBits = dialog.AddChoice("Stop bits", "stopBits", {"1", "2"});
  ui::NumericField& delay =
      dialog.AddNumber("Interframe delay", "interframeDelay", os::NumberKind::Decimal,
                       {"10", "3000"}, "( 10 to 3000 ms )");
  ui::NumericField& timeout =
      dialog.AddNumber("Response timeout", "responseTimeout", os::NumberKind::Decimal,
                       {"10", "6000"}, "( 10 to 6000 ms )");
  ui::NumericField& retries = dialog.AddNumber("Retry count", "retryCount", os::NumberKind::Decimal,
                                               {"1", "5"}, "( 1 to 5 )");
  baud.setCurrentIndex(settings.baudRateIndex);
  parity.setCurrentIndex(settings.parityIndex);
  dataBits.setCurrentIndex(settings.dataBitsIndex);
  stopBits.setCurrentIndex(settings.stopBitsIndex);
  delay.setText(Count(settings.interFrameDelay));
  timeout.setText(Count(settings.responseTimeout));
  retries.setText(Count(settings.retryCount));
  dialog.OnAccept([&]() -> Status {
    settings.baudRateIndex = baud.currentIndex();
    settings.parityIndex = parity.currentIndex();
    settings.dataBitsIndex = dataBits.currentIndex();
    settings.stopBitsIndex = stopBits.currentIndex();
    settings.interFrameDelay = static_cast<int>(delay.Number().value_or(0));
    settings.responseTimeout = static_cast<int>(timeout.Number().value_or(0));
    settings.retryCount = static_cast<int>(retries.Number().value_or(0));
    return {};
  });
  ui::RunModalDialog(dialog);
}

void MonitorWindow::ShowBlockList() {
  Disconnect();
  QDialog dialog(this);
  dialog.setObjectName("BlockListDialog");
  dialog.setWindowTitle("Block List");
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new QListWidget(&dialog);
  list->setObjectName("blocks");
  for (const MonitorBlock& block : session_.Blocks()) {
    list->addItem(QString("%1_%2").arg(Q(block.name)).arg(block.size));
  }
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  ui::RunModalDialog(dialog);
}

}  // namespace orvek::scrwatch
