/*
 * Starts other programs, either waiting for the end and collecting the output or leaving them to
 * run alone. Both ways share Prepare, so program, arguments, folder and input are set alike.
 */
#include "platform/os/process.h"

#include <QProcess>

#include "platform/os/text.h"

namespace orvek::os {
namespace {

void Prepare(QProcess& process, const Command& command) {
  QStringList arguments;
  for (const std::string& argument : command.arguments) {
    arguments << QString::fromStdString(argument);
  }
  process.setProgram(QString::fromStdString(command.program));
  process.setArguments(arguments);
  process.setWorkingDirectory(QString::fromStdString(command.workingFolder));
  // A program that reads its input gets the end of file at once and can't wait for typing that
  // never comes.
  process.setStandardInputFile(QProcess::nullDevice());
}

Refusal NotStarted(const Command& command) {
  return Failure(Format("Can not start %s.", command.program.c_str()));
}

}  // namespace

Result<ProgramOutcome> RunProgram(const Command& command) {
  constexpr int kNoTimeout = -1;
  QProcess process;
  Prepare(process, command);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start();
  if (!process.waitForStarted(kNoTimeout)) return NotStarted(command);

  process.waitForFinished(kNoTimeout);
  // After a crash the exit code has no meaning, so -1 stands in for it.
  const bool crashed = process.exitStatus() == QProcess::CrashExit;
  return ProgramOutcome{crashed ? -1 : process.exitCode(), process.readAll().toStdString()};
}

Status StartProgram(const Command& command) {
  QProcess process;
  Prepare(process, command);
  // Detached, because a QProcess kills a child still running when it is destroyed, which happens
  // here on return.
  if (!process.startDetached()) return NotStarted(command);
  return {};
}

}  // namespace orvek::os
