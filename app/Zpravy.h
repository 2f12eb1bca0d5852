// The program's messages, shown through msgkit's ZobrazDlgForm in its two shapes: a message with
// one button "&Budiž", and a question with "&Ano"/"&Ne" giving 6 and 7. This unit owns the binding
// of msgkit, made at start-up and released at shutdown.
#pragma once

#include "Chyba.h"
#include <QString>
#include <QStringList>

#include <QMessageBox>
#include <functional>

class QWidget;

namespace Zpravy {

inline constexpr int Ano = 6;
inline constexpr int Ne = 7;

// Loads msgkit from `cesta` and binds ZobrazDlgForm and ZobrazAboutBox; false when the library does
// not load. `chybejici` gets the names of the exports it lacks.
bool NactiMsgkit(const QString& cesta, QStringList& chybejici);
// Unbinds and unloads; false with the loader's `chyba` when the library refuses to unload.
bool UvolniMsgkit(QString& chyba);
bool MsgkitNacten();
bool MaDialog();   // ZobrazDlgForm is bound
bool MaAboutBox(); // ZobrazAboutBox is bound
// msgkit's about box; nothing without the export.
void AboutBox(const QString& titulek, const QString& telo);

// `vychozi` is the button Enter presses (1 or 2); msgkit learns it from a property of the owner.
int32_t Dialog(QWidget* vlastnik, char16_t druh, const QString& titulek, const QString& text,
               const QString& tlacitko1, const QString& tlacitko2, int32_t vysledek1, int32_t vysledek2,
               int vychozi = 1);

// Kind I, caption "Informace".
void Informace(QWidget* vlastnik, const QString& text);
// Kind W, caption "Upozornění" unless given ("Systémová chyba").
void Upozorneni(QWidget* vlastnik, const QString& text,
                const QString& titulek = QStringLiteral("Upozornění"));
// Kind Q, caption "Informace"; true only for the answer 6.
bool Otazka(QWidget* vlastnik, const QString& text);
// As Otazka, for a question whose "Ano" deletes or replaces data: Enter answers "Ne", so one key
// never loses data.
bool OtazkaVymazani(QWidget* vlastnik, const QString& text);
// The second warning after a failure: the error's message, one blank, its number.
void ChybaDetail(QWidget* vlastnik, const EChyba& chyba);
// The warning `text`, then the error detail. When the connection to the database server broke,
// the warning says so instead: "Spojení s databází bylo přerušeno."
void ChybaOperace(QWidget* vlastnik, const QString& text, const EChyba& chyba);
// Normal cursor, then as ChybaOperace.
void Selhani(QWidget* vlastnik, const QString& text, const EChyba& chyba);

inline const QString TextPreruseni = QStringLiteral("Spojení s databází bylo přerušeno.");

// The platform's plain message box (caption "Kalmedo"), for what msgkit cannot show. The text is
// shown as plain text: it may carry paths and engine messages.
void ProstaZprava(QWidget* vlastnik, const QString& text, QMessageBox::Icon ikona = QMessageBox::Information);
// Who takes the plain messages instead of a message box (tests read them there at once instead of
// waiting for a modal window); an empty function gives them back to the message box.
using TPrijemceZprav = std::function<void(const QString& text, QMessageBox::Icon ikona)>;
void NastavPrijemceZprav(TPrijemceZprav prijemce);
// Called before every message and question is shown (a progress dialog brings its text up to
// date there, so the user reads the state the message speaks of). Gives the previous one back.
using TPredZpravou = std::function<void()>;
TPredZpravou NastavPredZpravou(TPredZpravou pred);

// Restores the normal cursor of the whole application.
void ObnovKurzor();

} // namespace Zpravy
