#pragma once
// Choosing the gear the chain runs on: the preset cassettes and chainring sets offered as whole
// sets, stepping a count along the bike's list, and reading a typed list of tooth counts. Pure
// functions except AskCogList, which asks through the functions it is given.

#include <QString>
#include <QStringList>
#include <functional>

// The fewest and most teeth a cog or a chainring may have.
inline constexpr int kMinCogTeeth = 4;
inline constexpr int kMaxCogTeeth = 99;

// The preset catalogues, one entry a text: a cassette as "count|largest-smallest|cogs      ", a
// chainring set as "count|rings      ". Built once, on first use or by the start-up step.
const QStringList& RearCogPresets();
const QStringList& FrontCogPresets();
// The catalogue entry of one set of tooth counts.
QString RearCogPresetText(const QString& Cogs);
QString FrontCogPresetText(const QString& Rings);
// Registers the start-up step that builds the catalogues.
void RegisterCogPresetsUnit();

// The count after one step from Cur along List (tooth counts, ascending): one tooth when Free or
// when the list has fewer than two entries; the next entry when Cur is listed; else the nearer
// neighbour (a tie goes the way of the step); the last entry above the list. Always 4..99.
int StepCog(int Cur, bool Up, const QStringList& List, bool Free);

// Reads a typed list of tooth counts: blanks separate, repeated and non-numeric tokens are
// dropped. Every count must lie in 4..99; one becomes Selected, several are sorted and Selected
// becomes the one nearest Current. On success Text is the cleaned list.
bool ParseCogList(QString& Text, int& Selected, int Current);
// The list part of a catalogue entry ("" for none).
QString CogPresetList(const QString& Entry, bool Rear);

// Asks for a list of tooth counts, starting from Text, until one reads or the user cancels.
// Ask: the one-line input (false: cancelled); Error: the refusal shown before asking again.
using TAskLine = std::function<bool(const QString& Caption, const QString& Prompt, QString& Value)>;
using TShowError = std::function<void(const QString& Message)>;
bool AskCogList(const QString& PromptKey, int& Selected, QString& Text, int Current, const TAskLine& Ask,
                const TShowError& Error);
// The same with the program's input box and error message.
bool AskCogList(const QString& PromptKey, int& Selected, QString& Text, int Current);
