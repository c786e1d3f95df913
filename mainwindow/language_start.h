#pragma once
// Starting the translation tables at the program's start: the language the user chose ("Lang" of the
// settings), English when that fails, and a fatal error only when not even English can be read.

#include <QString>

class TRegistryIniFile;

#include <QStringList>

// The languages the program ships: codes (upper case, at most three letters) and each language's
// own name ("__Language"), in file name order; files without a name or that cannot be read are left
// out.
struct TLanguageList {
  QStringList Codes;
  QStringList Names;
};
TLanguageList ReadLanguageList(const QString& ProgramFolder);

// The chosen language code of the settings ("eng" when unset).
QString ReadLanguageExt(TRegistryIniFile& ini);
// False after the fatal error dialog: the program must end with exit code 1.
bool StartLanguage(const QString& LangExt);
