#include "studio/editor/character_set.h"

#include <QGridLayout>
#include <QToolButton>

namespace orvek::editor {

CharacterSet::CharacterSet(QWidget* parent, std::function<void(char)> type) : QDialog(parent) {
  setObjectName("char_set");
  setWindowTitle("Character Set ( Font size 10x14 )");
  auto* grid = new QGridLayout(this);
  grid->setSpacing(0);
  grid->setContentsMargins(2, 2, 2, 2);
  constexpr int kPerRow = 30;
  for (int code = 0; code <= 254; ++code) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::number(800 + code));
    // The control characters show their code; the others themselves, in 8-bit order.
    QString text = code <= 32 ? QString::number(code) : QString(QChar(static_cast<char16_t>(code)));
    if (text == "&") text = "&&";
    button->setText(text);
    button->setFixedSize(24, 22);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::clicked, this, [type, code] { type(static_cast<char>(code)); });
    grid->addWidget(button, code / kPerRow, code % kPerRow);
  }
}

}  // namespace orvek::editor
