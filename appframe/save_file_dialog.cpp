#include "appframe/save_file_dialog.h"

#include <QFileInfo>
#include <QLineEdit>

QStringList TypeExtensions(const QString& Filter) {
  const qsizetype open = Filter.lastIndexOf(u'(');
  const qsizetype close = Filter.lastIndexOf(u')');
  const QString patterns = open >= 0 && close > open ? Filter.mid(open + 1, close - open - 1) : Filter;
  QStringList out;
  for (const QString& p : patterns.split(u' ', Qt::SkipEmptyParts))
    if (p.startsWith(QLatin1String("*.")) && p.size() > 2 && !p.mid(1).contains(u'*')) out << p.mid(1);
  return out;
}

QString WithTypeExtension(const QString& Name, const QString& Filter) {
  const QStringList extensions = TypeExtensions(Filter);
  if (extensions.isEmpty()) return Name;
  for (const QString& e : extensions)
    if (Name.endsWith(e, Qt::CaseInsensitive) && Name.size() > e.size()) return Name;
  return Name.endsWith(u'.') ? Name + extensions.first().mid(1) : Name + extensions.first();
}

TSaveFileDialog::TSaveFileDialog(QWidget* Parent, const QString& Folder, const QString& Name,
                                 const QStringList& Filters, const QString& Selected)
    : QFileDialog(Parent) {
  setOption(QFileDialog::DontUseNativeDialog, true);
  setAcceptMode(QFileDialog::AcceptSave);
  setFileMode(QFileDialog::AnyFile);
  setNameFilters(Filters);
  const QString type = Selected.isEmpty() ? Filters.value(0) : Selected;
  selectNameFilter(type);
  setDirectory(Folder);
  if (!Name.isEmpty()) selectFile(Name);
}

QString TSaveFileDialog::FileName() const {
  const QStringList files = selectedFiles();
  return files.isEmpty() ? QString() : files.first();
}

void TSaveFileDialog::accept() {
  const QString name = FileName();
  // No default suffix is set: the toolkit's would stay that of the first type and skip names
  // with a dot.
  auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (edit && !name.isEmpty() && !QFileInfo(name).isDir()) {
    const QString final = WithTypeExtension(name, selectedNameFilter());
    // The extension goes into the name box, where the toolkit's overwrite question and its
    // result read the name.
    if (final != name) edit->setText(edit->text() + final.mid(name.size()));
  }
  QFileDialog::accept();
}

QString ExecSaveDialog(QWidget* Parent, const QString& ObjectName, const QString& Folder, const QString& Name,
                       const QStringList& Filters, const QString& Selected) {
  TSaveFileDialog dialog(Parent, Folder, Name, Filters, Selected);
  dialog.setObjectName(ObjectName);
  if (dialog.exec() != QDialog::Accepted) return QString();
  return dialog.FileName();
}
