// The measurement header dialog and the functions through which the import uses it.
#pragma once

#include <QDate>
#include <QTime>

// Shows the dialog pre-filled with the person, the date and the time; true when the user saved.
bool ZalozMereni(int& ID, int idOsoby, const QDate& datum, const QTime& cas);
// Identifier of the person's measurement at that date and time; -1 for none; -2 on failure.
int ZjistiIdMereni(int idOsoby, const QDate& datum, const QTime& cas);
