#pragma once
// A look at a file before the opening road reads it: the failures that are plain from the file
// itself (empty, not a text at all, too large) are told in words, with the file name apart,
// instead of a reading error that has to guess. A newer program's file is left to the reader, which
// reads the parts that newer programs keep for older ones.

#include <QString>

// The reason (translated, one sentence or two) why FileName cannot be a readable bike, or empty
// when it may be one; only the reader itself can tell then.
QString ProjectFileProblem(const QString& FileName);
// The whole message: the file name, a blank line and the reason.
QString ProjectFileProblemMessage(const QString& FileName, const QString& Problem);
