// The counter wizard's windows: the main window that chooses an input and its mode, the interrupt
// window, and the counter sheet with its General, Rate, Reset and Preset pages. Every change goes
// into the working copy at once; a cancelled window gives its input back as it was before it.
#pragma once

#include <QDialog>

#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "plugins/pulsetally/counter_rules.h"

class QComboBox;

namespace orvek::pulsetally {

struct WizardContext {
  CounterTable& working;
  const os::Installation& home;
  os::Prompts& prompts;
};

class CounterWizardWindow final : public QDialog {
 public:
  CounterWizardWindow(WizardContext context, QWidget* parent = nullptr);

 private:
  CounterEntry& Current();
  void Configure();

  WizardContext context_;
  QComboBox* input_ = nullptr;
  QComboBox* type_ = nullptr;
};

/// The wizard as the configuration program runs it, over the installation's block library.
Wizard PulsetallyWizard(const os::Installation& home, os::Prompts& prompts, QWidget* parent);

}  // namespace orvek::pulsetally
