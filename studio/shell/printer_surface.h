// The report on a printer: one print job, whose pages take the report's documents in turn.
#pragma once

#include <functional>
#include <memory>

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
  ~PrinterSurface() override;

  PageMetrics Metrics() const override;
  void StartDocument(std::string_view name) override;
  void StartPage() override;
  void EndPage() override {}
  void EndDocument() override {}
  void Text(int x, int y, std::string_view text, Face face) override;
  void WrappedText(int x, int y, int width, int height, std::string_view text) override;
  void ScreenPicture(const model::Screen& screen, int x, int y, int width, int height) override;
  bool Aborted() override;

  /// Ends the job: it is printed, or thrown away when the user stopped it.
  void Finish();

 private:
  QFont FontOf(Face face) const;

  QPrinter& printer_;
  const model::Application& app_;
  objects::PanelFonts panelFonts_;
  std::function<bool()> aborted_;
  QPainter painter_;
  QFont body_;
  int pages_ = 0;
};

}  // namespace orvek::studio
