// The panel in a window: the mouse is the finger, the buttons are the keypad, and a switch cuts
// and restores the power; the status bar shows when the buzzer sounds and which keypad LEDs are
// lit. Panel time follows the wall clock.
#pragma once

#include <vector>

#include <QElapsedTimer>
#include <QMainWindow>
#include <QTimer>

#include "emulator/app/emulated_panel.h"

class QAction;
class QLabel;

namespace orvek::emulator {

class PanelView;

class PanelWindow : public QMainWindow {
 public:
  explicit PanelWindow(EmulatedPanel& panel);

  /// The panel stopped, and the power has not been switched since.
  bool PanelStopped() const { return stopped_; }

 private:
  void Tick();
  void Stopped(const BoardStop& stop);

  EmulatedPanel& panel_;
  PanelView* view_;
  QAction* power_;
  QLabel* status_;
  QLabel* buzzer_ = nullptr;
  std::vector<QLabel*> leds_;
  QTimer timer_;
  QElapsedTimer wall_;
  PanelTime panelStart_ = 0;
  bool stopped_ = false;
};

}  // namespace orvek::emulator
