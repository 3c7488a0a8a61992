// "comport": the serial port that downloads and uploads use.
#pragma once

class QWidget;

namespace orvek::setup {

/// Lists COM1 to COM31 with the stored one chosen; OK stores the choice, Escape keeps the old one.
void ShowComPortDialog(QWidget* parent, int& portIndex);

}  // namespace orvek::setup
