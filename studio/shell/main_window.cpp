#include "studio/shell/main_window.h"

namespace orvek::studio {

MainWindow::MainWindow() {
  setObjectName("ORVEK");
  setWindowTitle("ORVEK");
  resize(620, 450);
}

}  // namespace orvek::studio
