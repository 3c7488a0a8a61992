#pragma once

#include <QMainWindow>

namespace orvek::studio {

/// The window of Orvek32 that all others belong to.
class MainWindow : public QMainWindow {
 public:
  MainWindow();
};

}  // namespace orvek::studio
