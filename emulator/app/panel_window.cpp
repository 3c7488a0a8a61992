#include "emulator/app/panel_window.h"

#include <cstdio>

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace orvek::emulator {

class PanelView : public QWidget {
 public:
  explicit PanelView(PanelSession& session) : session_(session) {
    setFixedSize(session.ViewWidth(), session.ViewHeight());
    setCursor(Qt::CrossCursor);
  }
  void Refresh() {
    picture_ = session_.Picture();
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
  void mouseReleaseEvent(QMouseEvent*) override { session_.Release(); }

 private:
  void Touch(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (rect().contains(point)) session_.Touch(point.x(), point.y());
  }

  PanelSession& session_;
  QImage picture_;
};

PanelWindow::PanelWindow(PanelSession& session)
    : session_(session), view_(new PanelView(session)), status_(new QLabel) {
  setWindowTitle(QString("Panel %1")
                     .arg(QString::fromUtf8(session.Board().Model().id.data(),
                                            int(session.Board().Model().id.size()))));
  setCentralWidget(view_);
  QToolBar* tools = addToolBar("Panel");
  power_ = tools->addAction("Power");
  power_->setCheckable(true);
  power_->setChecked(true);
  power_->setToolTip("Switches the panel's power off and on");
  connect(power_, &QAction::toggled, this, [this](bool on) {
    stopped_ = false;
    session_.SetPower(on);
  });
  if (Keypad* keys = session.Board().Keys()) {
    QToolBar* keypad = new QToolBar("Keys");
    addToolBar(Qt::BottomToolBarArea, keypad);
    for (int key = 1; key <= keys->Keys(); ++key) {
      auto* button = new QToolButton;
      button->setText(QString::number(key));
      button->setToolTip(QString("Key %1").arg(key));
      connect(button, &QToolButton::pressed, this, [this, key] { session_.PressKey(key); });
      connect(button, &QToolButton::released, this, [this] { session_.ReleaseKeys(); });
      keypad->addWidget(button);
    }
  }
  statusBar()->addWidget(status_);
  wall_.start();
  panelStart_ = session.Board().Now();
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  timer_.start(20);
}

// At most a tenth of a panel second a tick, so that a slow machine keeps the window alive.
void PanelWindow::Tick() {
  if (!stopped_) {
    const PanelTime due = panelStart_ + Milliseconds(std::uint64_t(wall_.elapsed()));
    if (due > session_.Board().Now()) {
      const PanelTime step = std::min(due - session_.Board().Now(), Milliseconds(100));
      if (const auto& stop = session_.Runner().Run(step)) Stopped(*stop);
    }
    if (session_.Board().Now() + Milliseconds(100) < due) {
      panelStart_ = session_.Board().Now() - Milliseconds(std::uint64_t(wall_.elapsed()));
    }
  }
  view_->Refresh();
}

void PanelWindow::Stopped(const BoardStop& stop) {
  stopped_ = true;
  const std::string text = "The panel stopped: " + stop.Describe(&session_.Symbols());
  std::fprintf(stderr, "panel-emulator: %s\n", text.c_str());
  status_->setText(QString::fromStdString(text));
}

}  // namespace orvek::emulator
