/*
 * Finds options by scanning an argument list from the front; the overloads without a list pass in
 * the program's own arguments.
 */
#include "appframe/cmd_line_options.h"

#include <QCoreApplication>

namespace {

QStringList ProgramArguments() {
  // Before the application object exists the list is empty, so options read as absent.
  return QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList();
}

QString TrimOptionValue(QString value) {
  const QString strip = QStringLiteral(" :=");
  qsizetype from = 0;
  while (from < value.size() && strip.contains(value.at(from))) ++from;
  // Stopping at from leaves an empty result when the value is nothing but separators, as in ":=".
  qsizetype to = value.size();
  while (to > from && strip.contains(value.at(to - 1))) --to;
  return value.mid(from, to - from);
}

}  // namespace

bool HasCmdLineOption(const QStringList& args, const QString& Name, bool CaseSensitive) {
  const Qt::CaseSensitivity cs = CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const QString slashed = QStringLiteral("/") + Name;
  for (const QString& arg : args) {
    if (arg.compare(Name, cs) == 0 || arg.compare(slashed, cs) == 0) return true;
  }
  return false;
}

QString GetCmdLineOptionValue(const QStringList& args, const QString& Name, bool CaseSensitive) {
  const Qt::CaseSensitivity cs = CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  for (const QString& arg : args) {
    // No slash is added here, unlike above: Name "/setdpi" on "/setdpi=144" leaves "=144", trimmed
    // to "144". The first match decides even if its value is empty.
    if (arg.startsWith(Name, cs)) return TrimOptionValue(arg.mid(Name.size()));
  }
  return {};
}

bool HasCmdLineOption(const QString& Name, bool CaseSensitive) {
  return HasCmdLineOption(ProgramArguments(), Name, CaseSensitive);
}

QString GetCmdLineOptionValue(const QString& Name, bool CaseSensitive) {
  return GetCmdLineOptionValue(ProgramArguments(), Name, CaseSensitive);
}
