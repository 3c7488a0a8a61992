// The "Universal Serial Driver" sheet and its pages: what the I/O unit sends on the port, how it
// recognises, checks and stores a received frame and which ladder blocks then run, and the port's
// answer time-out, retries, delay and byte order. Each page loads the working copy when it first
// shows and writes it back whenever it is left; a page never shown writes nothing.
#pragma once

#include <QDialog>

#include "platform/os/installation.h"
#include "platform/os/prompts.h"
#include "plugins/serialtalk/frame_bytes.h"
#include "plugins/serialtalk/port_sheet.h"

class QTabWidget;

namespace orvek::serialtalk {

/// What the pages share: the working copy, the installation whose files they read, and where they
/// tell what they refuse.
struct PortSheetContext {
  AsciiPortRecord& working;
  const os::Installation& home;
  os::Prompts& prompts;
};

class PortPage;

class PortSheetWindow final : public QDialog {
 public:
  PortSheetWindow(PortSheetContext context, QWidget* parent = nullptr);

  void accept() override;
  void reject() override;

 private:
  void Switch(int page);

  PortSheetContext context_;
  QTabWidget* tabs_ = nullptr;
  std::vector<PortPage*> pages_;
  int current_ = 0;
};

/// The frame dialog on one of the record's four framing texts; OK stores the count and the bytes.
class FrameBytesDialog final : public QDialog {
 public:
  FrameBytesDialog(AsciiPortRecord& working, Frame frame, const os::Installation& home,
                   QWidget* parent = nullptr);

  void accept() override;

 private:
  void CountChanged();

  AsciiPortRecord& working_;
  Frame frame_;
  FrameCountBounds bounds_;
  class QLineEdit* count_ = nullptr;
  std::array<QLineEdit*, kFrameBytes> bytes_ = {};
};

/// The sheet as the configuration program runs it, over the installation's files.
PortSheet SerialtalkPropertySheet(const os::Installation& home, os::Prompts& prompts,
                                  QWidget* parent);

}  // namespace orvek::serialtalk
