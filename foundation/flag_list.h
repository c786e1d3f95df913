#pragma once
// FlagList: option texts of items separated by "|", each a bare NAME or NAME=value, as the project
// window stores its display options. Values are stored coded so that they may hold "|" and "=";
// names are compared exactly and occur at most once in a list built here.

#include <QString>
#include <QStringList>

// Normal form: no empty items, no leading or trailing "|" or blanks.
QString CleanFlagList(const QString& list);
QString TrimFlagItem(const QString& name);
QString EncodeFlagValue(const QString& value);
QString DecodeFlagValue(const QString& value);

// Name occurs, bare or with a value. An empty name is never found.
bool FlagListHas(const QString& list, const QString& name);
// Value of Name (empty for a bare name); false, leaving Value as it was, when Name is missing.
bool FlagListGetValue(const QString& list, const QString& name, QString& value);
QString FlagListValue(const QString& list, const QString& name);
// The list without the first item of Name, in normal form.
QString FlagListRemove(const QString& list, const QString& name);
// Adds Name (with Value when not empty). A present name given a value is replaced and moves to
// the end; a present name given no value keeps its value.
QString FlagListSet(const QString& list, const QString& name, const QString& value);
QString FlagListFromArray(const QStringList& names);
// Items alternate name and value; a last name without value is ignored.
QString FlagListFromPairs(const QStringList& items);
