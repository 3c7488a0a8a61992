#include "platform/ui/desktop_look.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

namespace orvek::ui {

void ApplyDesktopLook(QApplication& application) {
  constexpr int kPointSize = 9;
  application.setStyle(QStyleFactory::create("Fusion"));
  QFont font("Liberation Sans", kPointSize);
  font.setStyleHint(QFont::SansSerif);
  application.setFont(font);
}

}  // namespace orvek::ui
