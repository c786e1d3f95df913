#pragma once
// Ready-made bikes to start a new design from: per link mode a group of templates, each a project
// text with a preview picture, read at start-up from the password-protected archive "template.dat"
// and kept for the whole run.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

#include "foundation/template_params.h"

class TFrameCalculator;

// The archive and its password setting (section "Settings" of the settings store); the default
// is the password of the archive that ships with the program.
inline constexpr char kTemplateArchiveName[] = "template.dat";
inline constexpr char kTemplatePasswordSetting[] = "TemplateArchivePassword";
inline constexpr char kDefaultTemplatePassword[] = "Qv7-Tpl-Arc";
QByteArray TemplateArchivePassword();

// The entries of the template group of a link mode ("id-name", or only an id), as listed.
QStringList TemplateGroupEntries(int LinkMode);
// The text before the first "-", trimmed: the name of the entry's archive members.
QString TemplateIdOf(const QString& Entry);
// Members of a template in the archive.
QString TemplateTextMember(const QString& Id);
QString TemplatePreviewMember(const QString& Id);

// Reads every template of the archive (the user's copy of "template.dat", refreshed from the
// program folder). False, after logging, when a template's project text is missing or empty; the
// errors of the zip access (archive unreadable, wrong password) are raised.
bool InitTemplates();
// The same from a given archive file.
bool InitTemplatesFrom(const QString& Path, const QByteArray& Password);
// Forgets every loaded template.
void ClearTemplates();

// Loaded templates of a group (0 before InitTemplates) and their entries and previews.
int TemplateCount(int LinkMode);
QString TemplateEntry(int LinkMode, int Index);
// The project text of a template; nil when it was not loaded.
const QStringList* TemplateText(int LinkMode, int Index);
// Null when the template has no preview. Decoded on the first call, which may come from any thread.
QImage TemplatePreview(int LinkMode, int Index);

// A new bike from template Index of the group of LinkMode (above 17: 17; the nearest lower
// template that was loaded), with its own name, and travels, wheels and geometry from Params; the
// fork of the front travel where Params gives no fork length.
std::unique_ptr<TFrameCalculator> CreateBikeFromTemplate(int LinkMode, int TemplateIndex,
                                                         const TTemplateParams& Params);
