#pragma once
// The save dialog of every file the program writes for the user: the name it gives ends in one of
// the chosen type's extensions, added to a name that ends in none of them (also to one with a dot
// in it, which the toolkit's default suffix leaves alone), before the question whether an existing
// file is to be replaced, so that the question names the file that is written. The toolkit's own
// dialog, not the desktop's: only that one lets the name be completed before the question.

#include <QFileDialog>
#include <QString>
#include <QStringList>

// The extensions of a file type as the dialog lists it ("CSV/Text Files (*.csv *.txt)" gives
// ".csv" and ".txt"), in order.
QStringList TypeExtensions(const QString& Filter);

// Name with the first extension of Filter added when it ends in none of them (in any case);
// a name ending in a dot takes the extension without a second dot.
QString WithTypeExtension(const QString& Name, const QString& Filter);

// Whether Name ends in an extension of one of Filters (in any case).
bool EndsInTypeExtension(const QString& Name, const QStringList& Filters);
// The name in the box once the user picks the type Filter among Filters: a name ending in another
// listed type's extension takes Filter's first one instead; any other name stays as typed.
QString NameForType(const QString& Name, const QStringList& Filters, const QString& Filter);

class TSaveFileDialog : public QFileDialog {
 public:
  // Opened in Folder with the name Name proposed. Filters: the types offered; Selected: the one
  // chosen at first (the first when empty).
  TSaveFileDialog(QWidget* Parent, const QString& Folder, const QString& Name, const QStringList& Filters,
                  const QString& Selected = QString());

  // The file to write once the dialog was accepted.
  QString FileName() const;

  void accept() override;
};

// Runs a TSaveFileDialog named ObjectName; the file to write, empty when cancelled.
QString ExecSaveDialog(QWidget* Parent, const QString& ObjectName, const QString& Folder, const QString& Name,
                       const QStringList& Filters, const QString& Selected = QString());
