#include "appframe/save_file_dialog.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalBlocker>

QStringList TypeExtensions(const QString& Filter) {
  const qsizetype open = Filter.lastIndexOf(u'(');
  const qsizetype close = Filter.lastIndexOf(u')');
  const QString patterns = open >= 0 && close > open ? Filter.mid(open + 1, close - open - 1) : Filter;
  QStringList out;
  for (const QString& p : patterns.split(u' ', Qt::SkipEmptyParts))
    if (p.startsWith(QLatin1String("*.")) && p.size() > 2 && !p.mid(1).contains(u'*')) out << p.mid(1);
  return out;
}

bool EndsInTypeExtension(const QString& Name, const QStringList& Filters) {
  for (const QString& filter : Filters)
    for (const QString& e : TypeExtensions(filter))
      if (Name.endsWith(e, Qt::CaseInsensitive) && Name.size() > e.size()) return true;
  return false;
}

QString NameForType(const QString& Name, const QStringList& Filters, const QString& Filter) {
  const QStringList extensions = TypeExtensions(Filter);
  if (extensions.isEmpty() || EndsInTypeExtension(Name, {Filter})) return Name;
  for (const QString& other : Filters)
    for (const QString& e : TypeExtensions(other))
      if (Name.endsWith(e, Qt::CaseInsensitive) && Name.size() > e.size())
        return Name.left(Name.size() - e.size()) + extensions.first();
  return Name;
}

QString WithTypeExtension(const QString& Name, const QString& Filter) {
  const QStringList extensions = TypeExtensions(Filter);
  if (extensions.isEmpty() || EndsInTypeExtension(Name, {Filter})) return Name;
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
  // A type picked from the list: the toolkit puts the new type's extension in place of whatever
  // follows the name's last dot, right for "front.jpg" but not for "Größe 1.5". The type is taken
  // here instead, and the name changes only where it ends in an extension the dialog lists.
  auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
  auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (!types || !edit || !disconnect(types, &QComboBox::activated, this, nullptr)) return;
  connect(types, &QComboBox::activated, this, [this, edit](int Index) {
    const QString picked = nameFilters().value(Index);
    const QString name = edit->text();
    {
      // An empty name box leaves the toolkit nothing to change while it takes the type; unseen,
      // so that the files marked for the name stay as they are.
      const QSignalBlocker quiet(edit);
      edit->clear();
      selectNameFilter(picked);
      edit->setText(name);
    }
    edit->setText(NameForType(name, nameFilters(), picked));
  });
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
