// The simulator panel with its picture buttons, and the choice of the hardware unit.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QDialog>
#include <QPixmap>

#include "ladder/editor/block_document.h"
#include "platform/os/prompts.h"

class QLabel;
class QMenu;
class QRadioButton;

namespace orvek::ladder {

/// A push button that draws itself: raised or flat, with a picture for the pressed or hovered
/// state and one for the rest, and colours of its own.
class SelfDrawnButton : public QAbstractButton {
 public:
  explicit SelfDrawnButton(QWidget* parent = nullptr);

  /// A flat button shows its border only while pressed or while the mouse is over it.
  void SetFlat(bool flat);
  void SetBorder(bool border) { border_ = border; }
  /// The first picture shows while the button is pressed or the mouse is over it, the second
  /// (when there is one) at every other time. Pixels of the transparent colour are left out.
  void SetPictures(const QPixmap& active, const QPixmap& rest = {}, QColor transparent = QColor());
  void SetColours(QColor background, QColor text);
  /// In check-box mode each click toggles the checked state.
  void SetCheckBoxMode(bool on) { setCheckable(on); }
  /// A menu whose first entries show below the button when it is clicked.
  void SetMenu(QMenu* menu) { menu_ = menu; }
  void SetDefault(bool isDefault) { default_ = isDefault; }

  bool IsHot() const { return hot_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void nextCheckState() override;

 private:
  void SetHot(bool hot);

  bool flat_ = false;
  bool border_ = true;
  bool hot_ = false;
  bool default_ = false;
  QPixmap active_;
  QPixmap rest_;
  QColor background_;
  QColor text_;
  QMenu* menu_ = nullptr;
};

inline constexpr std::string_view kButtonClickedText = "button clicked";

/// The "Tuk SIMULATOR" panel: picture buttons, the panel's picture and an on/off switch.
class SimulatorPanelDialog : public QDialog {
 public:
  SimulatorPanelDialog(os::Prompts& prompts, QWidget* parent = nullptr);

  bool SwitchOn() const { return switchOn_; }

 private:
  void OnSwitchClicked();

  os::Prompts& prompts_;
  SelfDrawnButton* switch_;
  bool switchOn_ = false;
};

inline constexpr std::string_view kChooseHardwareUnitText =
    "Please select a hardware unit of your choice";

/// Asks for the hardware unit and keeps asking until one is chosen.
class HardwareUnitDialog : public QDialog {
 public:
  HardwareUnitDialog(HardwareUnit& unit, os::Prompts& prompts, QWidget* parent = nullptr);

  void done(int result) override;

 private:
  HardwareUnit& unit_;
  os::Prompts& prompts_;
};

}  // namespace orvek::ladder
