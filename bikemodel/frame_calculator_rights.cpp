// What the user may do with a project another author protected.
#include "bikemodel/frame_calculator.h"
#include "foundation/language_handler.h"
#include "foundation/settings_store.h"

namespace {

bool IsUnknownAuthor(const QString& Author) {
  return Author == GetLanguageHandler()->GetString(QStringLiteral("Unknown"));
}

// A named author with an e-mail, both those of the user.
bool UserIsNamedAuthor(const QString& Author, const QString& AuthorEMail) {
  if (IsUnknownAuthor(Author) || AuthorEMail.isEmpty()) return false;
  return Author == GetUserNameStr(true, false) && AuthorEMail == GetUserEMailStr();
}

}  // namespace

bool TFrameCalculator::Modifyable() const {
  return Protection == plNone;
}

bool TFrameCalculator::Uploadable() const {
  return Protection == plNone || ProtectionChangeable();
}

bool TFrameCalculator::ProtectionChangeable() const {
  // Nobody claimed the project: anybody may. Half a claim (an e-mail without a name or the other
  // way round) locks it for everybody.
  if (IsUnknownAuthor(Author) && AuthorEMail.isEmpty()) return true;
  return UserIsNamedAuthor(Author, AuthorEMail);
}

bool TFrameCalculator::ValuesExportable() const {
  return Protection != plHideValues || UserIsNamedAuthor(Author, AuthorEMail);
}
