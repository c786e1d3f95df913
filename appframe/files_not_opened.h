#pragma once
// The one message that tells the user which of the files handed to the program were not opened and
// why: the files grouped under each reason, in the order they came.

#include <QList>
#include <QString>

struct TFileNotOpened {
  QString File;
  QString Reason;  // a translated sentence
};

// "These files were not opened:" and each reason after its files; empty for no file.
QString FilesNotOpenedText(const QList<TFileNotOpened>& Files);

// The reasons, translated.
QString TooManyBikesReason(int MaxBikes);
QString FileKindNotOpenedReason();
QString OnlyFirstFileOpenedReason();
QString ProgramClosingReason();
QString ProgramDidNotAnswerReason();
QString OpensAtNextStartReason();
