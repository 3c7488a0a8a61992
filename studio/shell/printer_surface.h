// The report on a printer: one print job, whose pages take the report's documents in turn.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QFont>
#include <QPainter>

#include "platform/os/files.h"
#include "studio/objects/object_pictures.h"
#include "studio/shell/report_printing.h"

class QPrinter;

namespace orvek::studio {

class PrinterSurface final : public ReportSurface {
 public:
  /// `aborted` tells whether the user asked to stop; the screens are drawn in the panel fonts of
  /// the working folder.
  PrinterSurface(QPrinter& printer, const model::Application& app, const Path& workingFolder,
                 std::function<bool()> aborted);

  PageMetrics Metrics() const override;
  void StartDocument(std::string_view name) override;
  void StartPage() override;
  void EndPage() override {}
  void EndDocument() override {}
  void Text(int x, int y, std::string_view text, Face face) override;
  void WrappedText(int x, int y, int width, int height, std::string_view text) override;
  void ScreenPicture(const model::Screen& screen, int x, int y, int width, int height) override;
  bool Aborted() override;

  /// Ends the job: the pages go to the printer now, or, when the user stopped it, none does.
  void Finish();

 private:
  /// What a page draws, kept until the job has ended, so that a stopped job prints nothing.
  using Step = std::function<void(QPainter&)>;

  QFont FontOf(Face face) const;
  void Draw(Step step);

  QPrinter& printer_;
  const model::Application& app_;
  objects::PanelFonts panelFonts_;
  std::function<bool()> aborted_;
  QFont body_;
  QString name_;
  std::vector<std::vector<Step>> pages_;
};

}  // namespace orvek::studio
