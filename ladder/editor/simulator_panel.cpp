/*
 * Paints the simulator's pictures in code, defines two buttons that draw themselves, and builds
 * the panel dialog and the hardware unit dialog. The pictures are painted on pixmaps from Blank
 * and handed to the buttons, which pick one at each repaint from their pressed, hovered, focused
 * or disabled state. In SelfDrawnButton the setters and event handlers only change fields and ask
 * for an update; paintEvent turns those fields into pixels. SimulatorPanelDialog swaps the
 * switch's picture after a click, while HardwareUnitDialog writes the choice straight into a
 * variable of its caller and refuses to close while that is None.
 */
#include "ladder/editor/simulator_panel.h"

#include <QBitmap>
#include <QDialogButtonBox>
#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/modal.h"

namespace orvek::ladder {
namespace {

// Ground colour of the switch pictures. SetPictures must be given the same colour, since it cuts
// out just the pixels that match it exactly.
constexpr QColor kTransparent(255, 0, 255);

// A new QPixmap has undefined contents, so the fill has to come before any painting.
QPixmap Blank(QSize size, QColor fill = kTransparent) {
  QPixmap picture(size);
  picture.fill(fill);
  return picture;
}

/// The panel as it stands on a machine: a grey case, its screen showing a rung, and its keys.
QPixmap PanelPicture() {
  QPixmap picture = Blank({168, 126}, QColor(192, 192, 192));
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(64, 64, 64), 2));
  p.setBrush(QColor(150, 154, 160));
  p.drawRoundedRect(QRectF(4, 4, 160, 118), 8, 8);
  p.setBrush(QColor(16, 40, 24));
  p.drawRect(16, 14, 104, 70);
  p.setPen(QPen(QColor(80, 230, 110), 1.5));
  p.drawLine(22, 24, 22, 76);
  p.drawLine(114, 24, 114, 76);
  p.drawLine(22, 40, 40, 40);
  p.drawLine(40, 33, 40, 47);
  p.drawLine(46, 33, 46, 47);
  p.drawLine(46, 40, 84, 40);
  p.drawEllipse(QPointF(92, 40), 7, 7);
  p.drawLine(99, 40, 114, 40);
  p.setPen(QPen(QColor(64, 64, 64), 1));
  // The keys stand 18 pixels apart, at y = 16, 34, 52 and 70; the last ends at 83, level with the
  // bottom of the screen at 84. The first is green, the second red and the others light grey.
  for (int key = 0; key < 4; ++key) {
    p.setBrush(key == 0   ? QColor(40, 160, 60)
               : key == 1 ? QColor(200, 40, 40)
                          : QColor(230, 230, 230));
    p.drawRoundedRect(QRectF(130, 16 + key * 18, 24, 13), 3, 3);
  }
  // Steps of 22 put the keys at x = 16 to 104, so the last one ends at 120, where the screen above
  // them ends too.
  for (int key = 0; key < 5; ++key) {
    p.setBrush(QColor(230, 230, 230));
    p.drawRoundedRect(QRectF(16 + key * 22, 94, 16, 16), 3, 3);
  }
  return picture;
}

/// A toggle switch on a magenta ground, its lever up and its lamp lit when on.
QPixmap SwitchPicture(std::optional<bool> on) {
  QPixmap picture = Blank({48, 48});
  QPainter p(&picture);
  // Drawn without smoothing, so that no pixel is half the transparent colour.
  p.setPen(QPen(Qt::black, 1.5));
  p.setBrush(QColor(90, 90, 96));
  p.drawRoundedRect(QRectF(12, 14, 24, 30), 4, 4);
  p.setPen(QPen(QColor(220, 220, 220), 4, Qt::SolidLine, Qt::RoundCap));
  // An unknown state draws the lever down, as off does; only the grey lamp tells the two apart.
  const bool up = on.value_or(false);
  p.drawLine(QPointF(24, 30), QPointF(24, up ? 18 : 40));
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(!on ? QColor(150, 150, 150) : *on ? QColor(60, 220, 80) : QColor(70, 90, 70));
  p.drawEllipse(QPointF(24, 7), 5, 5);
  return picture;
}

/// A lamp of one colour, lit or not.
QPixmap LampPicture(QColor colour, bool lit) {
  QPixmap picture = Blank({40, 40}, Qt::transparent);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // The centre of the glow lies up and left of the lamp's centre at (20, 20), which makes the disc
  // look like a lit ball. Beyond the radius of 16 the gradient goes on with its last colour.
  QRadialGradient glow(QPointF(16, 15), 16);
  glow.setColorAt(0, lit ? colour.lighter(170) : colour.darker(160));
  glow.setColorAt(1, lit ? colour : colour.darker(260));
  p.setPen(QPen(QColor(40, 40, 40), 1.5));
  p.setBrush(glow);
  p.drawEllipse(QPointF(20, 20), 15, 15);
  return picture;
}

/// The pictures of a push button: normal, pressed, with the focus and disabled.
std::array<QPixmap, 4> PushPictures() {
  std::array<QPixmap, 4> pictures;
  const QColor faces[] = {QColor(40, 150, 60), QColor(20, 100, 40), QColor(40, 150, 60),
                          QColor(150, 150, 150)};
  // The index is the state number that BitmapButton::paintEvent computes: 0 normal, 1 pressed, 2
  // focused, 3 disabled. Changing the order here means changing it there.
  for (int state = 0; state < 4; ++state) {
    QPixmap& picture = pictures[state];
    picture = Blank({56, 40}, Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(70, 70, 70));
    p.drawRoundedRect(QRectF(2, 4, 52, 34), 6, 6);
    p.setBrush(faces[state]);
    // The pressed face and its text move down by 2 pixels together, so the text stays centred on
    // the face.
    const double sink = state == 1 ? 2 : 0;
    p.drawRoundedRect(QRectF(7, 7 + sink, 42, 24), 5, 5);
    p.setPen(state == 3 ? QColor(210, 210, 210) : Qt::white);
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.drawText(QRectF(7, 7 + sink, 42, 24), Qt::AlignCenter, "START");
    if (state == 2) {
      p.setPen(QPen(Qt::black, 1, Qt::DotLine));
      p.setBrush(Qt::NoBrush);
      // The half pixel offset puts the one pixel line on whole pixels: from 0.5 to 55.5 across, it
      // just fits the picture's width of 56.
      p.drawRect(QRectF(0.5, 0.5, 55, 39));
    }
  }
  return pictures;
}

/// A button with a picture for each of its states: normal, pressed, with the focus, disabled.
class BitmapButton : public QAbstractButton {
 public:
  BitmapButton(std::array<QPixmap, 4> pictures, QWidget* parent = nullptr)
      : QAbstractButton(parent), pictures_(std::move(pictures)) {
    setFocusPolicy(Qt::StrongFocus);
  }
  QSize sizeHint() const override { return pictures_[0].size(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The order of the tests is the priority: disabled wins over pressed, and pressed over
    // focused, so a focused button shows its pressed picture while it is held.
    const int state = !isEnabled() ? 3 : isDown() ? 1 : hasFocus() ? 2 : 0;
    p.drawPixmap(rect().center() - pictures_[state].rect().center(), pictures_[state]);
  }

 private:
  std::array<QPixmap, 4> pictures_;
};

}  // namespace

// Takes both colours from the palette once; from then on only SetColours changes them, while the
// relief in paintEvent reads the palette anew each time.
SelfDrawnButton::SelfDrawnButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  background_ = palette().color(QPalette::Button);
  text_ = palette().color(QPalette::ButtonText);
  connect(this, &QAbstractButton::clicked, this, [this] {
    if (!isCheckable() && menu_ && !menu_->actions().isEmpty()) {
      // When the first entry opens a submenu, that submenu is shown in place of the whole menu. It
      // opens at the button's lower left corner, and exec returns only once it is closed.
      QMenu* first = menu_->actions().front()->menu();
      (first ? first : menu_)->exec(mapToGlobal(QPoint(0, height())));
    }
  });
}

void SelfDrawnButton::SetFlat(bool flat) {
  flat_ = flat;
  setAttribute(Qt::WA_Hover, flat);
  update();
}

void SelfDrawnButton::SetPictures(const QPixmap& active, const QPixmap& rest, QColor transparent) {
  // The picture is passed by value, so setting the mask leaves the caller's pixmap as it was. The
  // default QColor is invalid and skips the masking, which keeps the smooth edges of pictures with
  // real transparency, such as the lamps.
  const auto clear = [transparent](QPixmap picture) {
    if (!picture.isNull() && transparent.isValid()) {
      picture.setMask(picture.createMaskFromColor(transparent));
    }
    return picture;
  };
  active_ = clear(active);
  rest_ = clear(rest);
  // sizeHint depends on the active picture, so the layout must ask for it again.
  updateGeometry();
  update();
}

void SelfDrawnButton::SetColours(QColor background, QColor text) {
  background_ = background;
  text_ = text;
  update();
}

// Picture and text stand one above the other: the widths give their maximum, the heights their
// sum, plus 12 pixels each way. The 48 by 48 switch without text asks for 60 by 60. Only the
// active picture counts, so a larger rest picture would not get more room.
QSize SelfDrawnButton::sizeHint() const {
  QSize size = active_.isNull() ? QSize(0, 0) : active_.size();
  if (!text().isEmpty()) {
    const QSize words = fontMetrics().size(Qt::TextSingleLine, text());
    size = {std::max(size.width(), words.width()), size.height() + words.height()};
  }
  return size + QSize(12, 12);
}

void SelfDrawnButton::SetHot(bool hot) {
  // Leave and focus events also come while the button is not hot; without this test each would
  // cause a needless repaint.
  if (hot_ == hot) return;
  hot_ = hot;
  update();
}

// A raised button never becomes hot, so it shows its rest picture, when it has one, until it is
// pressed.
void SelfDrawnButton::enterEvent(QEnterEvent* event) {
  // A flat button lights up under the mouse, in an active window or not.
  if (flat_) SetHot(true);
  QAbstractButton::enterEvent(event);
}

void SelfDrawnButton::leaveEvent(QEvent* event) {
  SetHot(false);
  QAbstractButton::leaveEvent(event);
}

void SelfDrawnButton::focusOutEvent(QFocusEvent* event) {
  SetHot(false);
  QAbstractButton::focusOutEvent(event);
}

void SelfDrawnButton::changeEvent(QEvent* event) {
  // The focus moves on to the next widget, so that the keyboard does not stay on a button that no
  // longer answers.
  if (event->type() == QEvent::EnabledChange && !isEnabled() && hasFocus()) {
    focusNextChild();
  }
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) SetHot(false);
  QAbstractButton::changeEvent(event);
}

void SelfDrawnButton::mouseDoubleClickEvent(QMouseEvent* event) {
  // A second click as quick as the first is a click like it.
  mousePressEvent(event);
}

// Qt calls this on a click, before it emits clicked, so a handler already sees the new state. On a
// button that is not checkable setChecked does nothing.
void SelfDrawnButton::nextCheckState() { setChecked(!isChecked()); }

void SelfDrawnButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& colours = palette();
  const QRect whole = rect();
  // A checked button keeps the sunken look after the mouse is released; the shift of the contents
  // further down follows isDown alone.
  const bool pressed = isDown() || isChecked();
  p.fillRect(whole, background_);
  QRect inside = whole;
  if (!flat_) {
    if (hasFocus() || default_) {
      p.setPen(Qt::black);
      // drawRect with a one pixel pen reaches one pixel past the rectangle's width and height, so
      // the right and bottom are drawn in by one to stay inside the widget.
      p.drawRect(inside.adjusted(0, 0, -1, -1));
      inside.adjust(1, 1, -1, -1);
    }
    if (pressed) {
      p.setPen(colours.color(QPalette::Dark));
      p.drawRect(inside.adjusted(0, 0, -1, -1));
    } else {
      // Two pixels of relief: the light edges top and left, the shadows bottom and right.
      const QRect r = inside.adjusted(0, 0, -1, -1);
      p.setPen(colours.color(QPalette::Light));
      p.drawLine(r.topLeft(), r.topRight());
      p.drawLine(r.topLeft(), r.bottomLeft());
      p.setPen(colours.color(QPalette::Shadow));
      p.drawLine(r.bottomLeft(), r.bottomRight());
      p.drawLine(r.topRight(), r.bottomRight());
      const QRect in = r.adjusted(1, 1, -1, -1);
      p.setPen(colours.color(QPalette::Midlight));
      p.drawLine(in.topLeft(), in.topRight());
      p.drawLine(in.topLeft(), in.bottomLeft());
      p.setPen(colours.color(QPalette::Dark));
      p.drawLine(in.bottomLeft(), in.bottomRight());
      p.drawLine(in.topRight(), in.bottomRight());
    }
  } else if (border_ && (pressed || hot_)) {
    const QRect r = whole.adjusted(0, 0, -1, -1);
    // The same two pairs of edges serve both looks: light at the top left reads as raised, and the
    // colours swapped read as sunken.
    p.setPen(colours.color(pressed ? QPalette::Dark : QPalette::Light));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(colours.color(pressed ? QPalette::Light : QPalette::Dark));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
  }
  const QPoint shift = isDown() ? QPoint(1, 1) : QPoint(0, 0);
  // Without a rest picture the active one is shown in every state, as for the panel's switch.
  const QPixmap& picture = (pressed || hot_ || rest_.isNull()) ? active_ : rest_;
  const int textHeight = text().isEmpty() ? 0 : fontMetrics().height();
  if (!picture.isNull()) {
    QPixmap shown = picture;
    // QIcon derives the greyed form from the picture, so no separate disabled picture has to be
    // supplied.
    if (!isEnabled()) shown = QIcon(picture).pixmap(picture.size(), QIcon::Disabled);
    const QPoint at((width() - shown.width()) / 2, (height() - textHeight - shown.height()) / 2);
    p.drawPixmap(at + shift, shown);
  }
  if (textHeight > 0) {
    p.setPen(isEnabled() ? text_ : colours.color(QPalette::Disabled, QPalette::ButtonText));
    // Without a picture the text is centred on the whole button; with one it takes a strip that
    // ends 4 pixels above the bottom edge, and the picture is centred in the height that the text
    // leaves.
    const QRect words =
        picture.isNull() ? whole : QRect(0, height() - textHeight - 4, width(), textHeight);
    p.drawText(words.translated(shift), Qt::AlignCenter, text());
  }
}

SimulatorPanelDialog::SimulatorPanelDialog(os::Prompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
  setWindowTitle("Tuk SIMULATOR");
  setObjectName("SimulatorPanelDialog");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* picture = new QLabel;
  picture->setPixmap(PanelPicture());
  top->addWidget(picture);

  auto* buttons = new QGridLayout;
  switch_ = new SelfDrawnButton;
  switch_->setObjectName("switch");
  // The switch starts with the grey lamp of an unknown state although switchOn_ is false; the
  // first click turns it on and shows the green lamp.
  switch_->SetPictures(SwitchPicture(std::nullopt), {}, kTransparent);
  switch_->setToolTip("On/off switch");
  connect(switch_, &QAbstractButton::clicked, this, [this] { OnSwitchClicked(); });
  buttons->addWidget(switch_, 0, 0);
  const QColor lamps[] = {QColor(60, 200, 80), QColor(220, 50, 40), QColor(240, 180, 30),
                          QColor(60, 120, 230)};
  const int lampPlaces[][2] = {{0, 1}, {0, 2}, {1, 1}, {1, 2}};
  for (int lamp = 0; lamp < 4; ++lamp) {
    auto* button = new SelfDrawnButton;
    button->SetFlat(true);
    // The lit picture is the active one, so a lamp lights under the mouse or while pressed and is
    // dark otherwise.
    button->SetPictures(LampPicture(lamps[lamp], true), LampPicture(lamps[lamp], false));
    buttons->addWidget(button, lampPlaces[lamp][0], lampPlaces[lamp][1]);
  }
  auto* push = new BitmapButton(PushPictures());
  push->setObjectName("pushButton");
  connect(push, &QAbstractButton::clicked, this, [this] {
    prompts_.Notify({std::string(kButtonClickedText), "Tuk"});
  });
  buttons->addWidget(push, 1, 0);
  top->addLayout(buttons);
  layout->addLayout(top);

  auto* large = new QPushButton("Button7");
  large->setMinimumHeight(40);
  // In a dialog a QPushButton is otherwise a candidate for the default button, which the Enter key
  // presses.
  large->setAutoDefault(false);
  layout->addWidget(large);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(box);
}

// The notice comes before the change, so whatever runs during Notify still sees the old
// SwitchOn().
void SimulatorPanelDialog::OnSwitchClicked() {
  prompts_.Notify({std::string(kButtonClickedText), "Tuk"});
  switchOn_ = !switchOn_;
  switch_->SetPictures(SwitchPicture(switchOn_), {}, kTransparent);
  update();
}

// Keeps a reference to the caller's unit, which must outlive the dialog. A click on a radio button
// writes to it at once, before OK is pressed, and with None neither button starts checked.
HardwareUnitDialog::HardwareUnitDialog(HardwareUnit& unit, os::Prompts& prompts, QWidget* parent)
    : QDialog(parent), unit_(unit), prompts_(prompts) {
  setWindowTitle("Tuk");
  setObjectName("HardwareUnitDialog");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Tuk Hardware unit selection"));
  const auto choice = [&](const QString& text, HardwareUnit value) {
    auto* radio = new QRadioButton(text);
    radio->setObjectName(text);
    radio->setChecked(unit_ == value);
    connect(radio, &QRadioButton::toggled, this, [this, value](bool on) {
      // When the choice moves, both buttons emit toggled; only the one that goes on may write, or
      // the result would depend on the order of the signals.
      if (on) unit_ = value;
    });
    layout->addWidget(radio);
  };
  choice("Tuk-50", HardwareUnit::Tuk50);
  choice("Tuk-10", HardwareUnit::Tuk10);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(box);
}

// accept() and reject() both end here, so OK, Escape and the close box meet the same test.
// Returning without calling QDialog::done leaves the dialog open.
void HardwareUnitDialog::done(int result) {
  // However it is closed, a unit must have been chosen.
  if (unit_ == HardwareUnit::None) {
    prompts_.Notify({std::string(kChooseHardwareUnitText), "Tuk"});
    return;
  }
  QDialog::done(result);
}

}  // namespace orvek::ladder
