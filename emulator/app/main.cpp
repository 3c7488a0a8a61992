// panel-emulator: runs a panel's firmware, ladder and application on an emulated board.
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <vector>

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include "emulator/app/emulated_panel.h"
#include "emulator/app/options.h"
#include "emulator/app/owner_watch.h"
#include "emulator/app/panel_window.h"
#include "emulator/app/script.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

int Fail(const std::string& message) {
  std::fprintf(stderr, "panel-emulator: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orvek::emulator;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const auto parsed = ParseOptions(arguments);
  if (const auto* message = std::get_if<std::string>(&parsed)) return Fail(*message);
  const EmulatorOptions& options = std::get<EmulatorOptions>(parsed);
  // Ending by a signal still saves the state folder and removes the links; so does the end of
  // the terminal. A message that nobody reads any more ends nothing.
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);
  std::signal(SIGHUP, RequestStop);
  std::signal(SIGPIPE, SIG_IGN);
  std::optional<OwnerWatch> owner;
  if (options.owner) owner.emplace(*options.owner);
  const auto ownerEnded = [&owner] { return owner && owner->Ended(); };
  try {
    if (options.script) {
      std::ifstream script(*options.script);
      if (!script) return Fail("cannot open the script " + options.script->string());
      EmulatedPanel panel(options, false);
      const std::string failure =
          RunScript(panel, script, std::cout, [&] { return stopRequested != 0 || ownerEnded(); });
      panel.Close();
      if (!failure.empty()) return Fail(failure);
      return 0;
    }
    // The board first, so that a bad image is reported even where no display can be opened.
    EmulatedPanel panel(options, true);
    QApplication application(argc, argv);
    PanelWindow window(panel);
    window.show();
    // The program that started the panel may close it, as the close button does.
    QLocalServer closer;
    if (!options.listen.empty()) {
      const QString name = QString::fromStdString(options.listen);
      QLocalServer::removeServer(name);
      closer.setSocketOptions(QLocalServer::UserAccessOption);
      if (!closer.listen(name)) return Fail("cannot listen on " + options.listen);
      QObject::connect(&closer, &QLocalServer::newConnection, &window, [&] {
        closer.nextPendingConnection()->setParent(&window);
        window.close();
      });
    }
    // A signal ends the program; the end of the program that the panel belongs to closes the
    // window, as its close button does.
    QTimer stopCheck;
    QObject::connect(&stopCheck, &QTimer::timeout, [&] {
      if (stopRequested) application.quit();
      if (ownerEnded()) window.close();
    });
    stopCheck.start(100);
    const int result = application.exec();
    panel.Close();
    // The stop has been reported when it happened; the window stays open to show it.
    return window.PanelStopped() ? 1 : result;
  } catch (const std::runtime_error& error) {
    return Fail(error.what());
  }
}
