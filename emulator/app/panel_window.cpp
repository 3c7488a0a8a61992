/*
 * Shows an emulated panel in a window and drives it from a 20 ms timer. Tick runs the board up to
 * the time that the wall clock calls for, then brings the buzzer, the LEDs and the picture up to
 * date. Mouse and key events reach the panel between ticks. After a stop, no more panel time runs
 * until the power is switched.
 */
#include "emulator/app/panel_window.h"

#include <cstdio>
#include <stdexcept>

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace orvek::emulator {

// Paints from a kept picture, so a repaint that Qt asks for between ticks shows the last refresh.
// The widget has the size of the view, so mouse points need no scaling.
class PanelView : public QWidget {
 public:
  explicit PanelView(EmulatedPanel& panel) : panel_(panel) {
    setFixedSize(panel.ViewWidth(), panel.ViewHeight());
    setCursor(Qt::CrossCursor);
    if (panel.HasInputLamps()) {
      setToolTip(
          "From the top: the inputs (green; a click switches one), the outputs (amber) and "
          "the LEDs (red), numbered from the left in groups of four");
    }
  }
  void Refresh() {
    picture_ = panel_.Picture();
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
  }
  void mousePressEvent(QMouseEvent* event) override { Touch(event); }
  void mouseMoveEvent(QMouseEvent* event) override {
    if (event->buttons() & Qt::LeftButton) Touch(event);
  }
  void mouseReleaseEvent(QMouseEvent*) override { panel_.Release(); }

 private:
  void Touch(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    // While a button is held, Qt reports moves outside the widget too; those points are not passed
    // on.
    if (rect().contains(point)) panel_.Touch(point.x(), point.y());
  }

  EmulatedPanel& panel_;
  QImage picture_;
};

PanelWindow::PanelWindow(EmulatedPanel& panel)
    : panel_(panel), view_(new PanelView(panel)), status_(new QLabel) {
  setWindowTitle(
      QString("Panel %1").arg(QString::fromUtf8(panel.Id().data(), int(panel.Id().size()))));
  setCentralWidget(view_);
  QToolBar* tools = addToolBar("Panel");
  power_ = tools->addAction("Power");
  power_->setCheckable(true);
  // Set before the signal is connected, so that building the window does not switch the power.
  power_->setChecked(true);
  power_->setToolTip("Switches the panel's power off and on");
  connect(power_, &QAction::toggled, this, [this](bool on) {
    stopped_ = false;
    status_->clear();
    // An exception must not pass through Qt's event loop, so a failure ends up in the status bar.
    try {
      panel_.SetPower(on);
    } catch (const std::runtime_error& error) {
      status_->setText(QString::fromStdString(error.what()));
    }
  });
  if (Keypad* keys = panel.Keys()) {
    QToolBar* keypad = new QToolBar("Keys");
    addToolBar(Qt::BottomToolBarArea, keypad);
    for (int key = 1; key <= keys->Keys(); ++key) {
      auto* button = new QToolButton;
      button->setText(QString::number(key));
      button->setToolTip(QString("Key %1").arg(key));
      // Pressed and released rather than clicked, so that the key is held as long as the button
      // is.
      connect(button, &QToolButton::pressed, this, [this, key] { panel_.PressKey(key); });
      connect(button, &QToolButton::released, this, [this] { panel_.ReleaseKeys(); });
      keypad->addWidget(button);
    }
  }
  statusBar()->addWidget(status_, 1);
  for (std::size_t led = 0; led < panel.Leds(); ++led) {
    auto* light = new QLabel(QString("LED %1").arg(led));
    light->setToolTip(QString("Lights while the panel's LED %1 is on").arg(led));
    // The enabled state serves as the lamp: a disabled label is drawn greyed.
    light->setEnabled(false);
    statusBar()->addPermanentWidget(light);
    leds_.push_back(light);
  }
  if (panel.HasBuzzer()) {
    buzzer_ = new QLabel("Buzzer");
    buzzer_->setToolTip("Lights while the buzzer sounds");
    statusBar()->addPermanentWidget(buzzer_);
  }
  // Both starts are taken together, since Tick adds the elapsed wall time to panelStart_.
  wall_.start();
  panelStart_ = panel.Board().Now();
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  timer_.start(20);
}

// At most a tenth of a panel second a tick, so that a slow machine keeps the window alive.
void PanelWindow::Tick() {
  if (!stopped_) {
    const PanelTime due = panelStart_ + Milliseconds(std::uint64_t(wall_.elapsed()));
    if (due > panel_.Board().Now()) {
      const PanelTime step = std::min(due - panel_.Board().Now(), Milliseconds(100));
      if (const auto& stop = panel_.Runner().Run(step)) Stopped(*stop);
    }
    // More than 100 ms behind even after the step, the start is moved so that the lost time is
    // dropped. If 300 ms were due and 100 ms ran, the other 200 ms are never made up. Time spent
    // stopped is dropped in the same way.
    if (panel_.Board().Now() + Milliseconds(100) < due) {
      panelStart_ = panel_.Board().Now() - Milliseconds(std::uint64_t(wall_.elapsed()));
    }
  }
  if (buzzer_) buzzer_->setEnabled(panel_.BuzzerSounding());
  for (std::size_t led = 0; led < leds_.size(); ++led) leds_[led]->setEnabled(panel_.LedLit(led));
  view_->Refresh();
}

// The flag also reaches main through PanelStopped, where it makes the exit code 1.
void PanelWindow::Stopped(const BoardStop& stop) {
  stopped_ = true;
  const std::string text = "The panel stopped: " + stop.Describe(&panel_.Symbols());
  std::fprintf(stderr, "panel-emulator: %s\n", text.c_str());
  status_->setText(QString::fromStdString(text));
}

}  // namespace orvek::emulator
