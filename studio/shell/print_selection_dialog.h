// "PRINT_SELECTION": which parts of the report to print, the screens to picture, and the dates of
// the logged data.
#pragma once

#include <QWidget>

#include "platform/os/prompts.h"
#include "studio/model/application.h"
#include "studio/shell/report_printing.h"

namespace orvek::studio {

/// Shows the kept selection; OK stores what was chosen there and gives true.
bool RunPrintSelectionDialog(QWidget* parent, os::Prompts& prompts, const model::Application& app,
                             PrintSelection& selection);

}  // namespace orvek::studio
