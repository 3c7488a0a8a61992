// Samplekeeper, the Data Logger dialog: the logger's memory and groups, each group's mode, times,
// tags and printout.
#pragma once

#include <array>

#include "platform/os/prompts.h"
#include "platform/ui/form_dialog.h"
#include "studio/model/application.h"

class QComboBox;
class QLineEdit;
class QTableWidget;
class QTabWidget;

namespace orvek::setup {

/// Edits a copy of the application's logger; OK checks it and takes it into the application.
class LoggerDialog : public ui::FormDialog {
 public:
  LoggerDialog(QWidget* parent, os::Prompts& prompts, model::Application& app);

  /// The page of group g (0 to 3), named "group_g".
  QWidget& GroupPage(int g);

 private:
  struct TimeFields {
    ui::NumericField* hours = nullptr;
    ui::NumericField* minutes = nullptr;
    ui::NumericField* seconds = nullptr;
  };
  struct GroupFields {
    QWidget* page = nullptr;
    QComboBox* mode = nullptr;
    TimeFields interval, start, stop;
    QComboBox* intervalTag = nullptr;
    QComboBox* eventTag = nullptr;
    QComboBox* edge = nullptr;
    QComboBox* channelChoice = nullptr;
    QTableWidget* channels = nullptr;
    std::array<QLineEdit*, 8> texts = {};
    ui::NumericField* leftMargin = nullptr;
    ui::NumericField* topMargin = nullptr;
    ui::NumericField* bottomMargin = nullptr;
    ui::NumericField* gap = nullptr;
  };

  QWidget* BuildGroupPage(int g);
  void AddChannel(int g, model::TagId tag, const model::LoggerPrintTag* print);
  void ShowGroup(int g);
  void ShowMode(int g);
  void ShowGroupCount();
  void Collect(model::LoggerConfiguration& logger) const;
  void CollectGroup(int g, model::LoggerGroup& group) const;
  Status Accept();

  model::Application& app_;
  model::LoggerConfiguration logger_;
  QComboBox* groupCount_ = nullptr;
  QComboBox* memory_ = nullptr;
  QComboBox* whenFull_ = nullptr;
  QComboBox* valueKind_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  std::array<GroupFields, model::kLoggerGroups> groups_;
};

/// Runs the dialog on the open application; true when the user changed the logger.
bool RunLoggerDialog(QWidget* parent, os::Prompts& prompts, model::Application& app);

}  // namespace orvek::setup
