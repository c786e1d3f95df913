/*
 * Checks an address roughly by cutting it at "@" and then at ".", requiring all three pieces to be
 * non-empty.
 */
#include "foundation/email_validation.h"

#include "foundation/str_util.h"

bool EMailLooksValid(const QString& s) {
  QString rest = s;
  const QString local = CutTokenTrim(rest, u"@", true);
  const QString domain = CutTokenTrim(rest, u".", true);
  return !local.isEmpty() && !domain.isEmpty() && !rest.isEmpty();
}

bool IsValidEMail(const QString& s) {
  return EMailLooksValid(s);
}
