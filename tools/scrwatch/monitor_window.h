// The screen monitor's window: a grid of the tags' addresses and their values, refreshed from the
// monitor's copy of the panel's memory, with the commands that connect and set it up.
#pragma once

#include <QMainWindow>

#include "platform/os/clock.h"
#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "tools/scrwatch/monitor/monitor_session.h"

class QTableWidget;
class QTimer;

namespace orvek::scrwatch {

class MonitorWindow : public QMainWindow {
 public:
  /// `folder` holds "STagInfo.bin" and "CommSetting.bin".
  MonitorWindow(const Path& folder, LineOpener opener, os::Prompts& prompts);
  ~MonitorWindow() override;

  MonitorSession& Session() { return session_; }
  void Connect();
  void Disconnect();

  /// While a value is edited the refresh and the polling stand still.
  void PauseTimers();
  void ResumeTimers();

 private:
  void BuildMenus();
  void FillGridRows();
  void Refresh(bool polling);
  void DefineBlock();
  void ChooseGridFont();
  void ChoosePort();
  void ChooseSlaveAddress();
  void ChangeCommSettings();
  void ShowBlockList();

  Path folder_;
  os::Prompts& prompts_;
  os::SystemClock clock_;
  MonitorSession session_;
  QTableWidget* grid_;
  QTimer* refresh_;
  QTimer* polling_;
};

}  // namespace orvek::scrwatch
