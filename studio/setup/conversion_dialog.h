// "CONVERT_760" and "CONVERT_TUK": the list of the models that the open project can become.
#pragma once

#include <QWidget>

#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "studio/editing/model_conversion.h"
#include "studio/model/application.h"

namespace orvek::setup {

/// Runs the dialog of the project's model; what OK did, or nothing for Cancel.
editing::ConversionResult RunConversionDialog(QWidget* parent, os::Prompts& prompts,
                                              const os::Installation& installation,
                                              model::Application& app);

}  // namespace orvek::setup
