#pragma once
// A rough look at an e-mail address: something, "@", a word, "." and more.

#include <QString>

bool EMailLooksValid(const QString& s);
bool IsValidEMail(const QString& s);
