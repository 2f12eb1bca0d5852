/*
 * Shows the program's messages and questions and returns the answers. The short forms fill in
 * kind, caption and buttons and go through Dialog(), which uses msgkit's function when it is bound
 * and a QMessageBox otherwise; ProstaZprava() does not touch msgkit. The binding, the hook run
 * before a message and the receiver of plain messages are kept in function-level statics shared by
 * the whole program. NactiMsgkit() has to run before msgkit's own windows can appear.
 */
#include "Zpravy.h"

#include "DllRozhrani.h"
#include "Knihovny.h"
#include "ZalomeniTextu.h"

#include <QApplication>
#include <QLibrary>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <QVariant>
#include <memory>
#include <utility>

// Every message shown is also written here, off unless turned on (QT_LOGGING_RULES=
// "kalmedo.zpravy.info=true"): a run without a screen, or a user's report, can then be followed.
Q_LOGGING_CATEGORY(lcZpravy, "kalmedo.zpravy", QtWarningMsg)

namespace Zpravy {

namespace {

// The pointers lead into the loaded library, so they may be set only while it is loaded; null
// means that the function is not bound.
struct TMsgkit {
    std::unique_ptr<QLibrary> knihovna;
    TZobrazDlgForm zobrazDlgForm = nullptr;
    TZobrazAboutBox zobrazAboutBox = nullptr;
};

TMsgkit& Msgkit() {
    static TMsgkit msgkit;
    return msgkit;
}

} // namespace

bool NactiMsgkit(const QString& cesta, QStringList& chybejici) {
    QString chyba;
    // An earlier binding goes first, so no pointer into the old library survives a second load or
    // a failed one. The error text is dropped here.
    UvolniMsgkit(chyba);
    TMsgkit& m = Msgkit();
    m.knihovna = std::make_unique<QLibrary>(cesta);
    if (!m.knihovna->load())
        return false;
    NavazFunkci(*m.knihovna, m.zobrazDlgForm, "ZobrazDlgForm", chybejici);
    NavazFunkci(*m.knihovna, m.zobrazAboutBox, "ZobrazAboutBox", chybejici);
    return true;
}

bool UvolniMsgkit(QString& chyba) {
    TMsgkit& m = Msgkit();
    // Cleared before the unloading: even when the library refuses to go, Dialog() already falls
    // back to the message box.
    m.zobrazDlgForm = nullptr;
    m.zobrazAboutBox = nullptr;
    return UvolniKnihovnu(m.knihovna, chyba);
}

bool MsgkitNacten() {
    return Msgkit().knihovna && Msgkit().knihovna->isLoaded();
}

bool MaDialog() {
    return Msgkit().zobrazDlgForm != nullptr;
}

bool MaAboutBox() {
    return Msgkit().zobrazAboutBox != nullptr;
}

void AboutBox(const QString& titulek, const QString& telo) {
    if (Msgkit().zobrazAboutBox)
        Msgkit().zobrazAboutBox(U16(titulek), U16(telo));
}

namespace {
// Sets msgkit's default-button property on the owner (or the application) for one call and puts
// back what was there, so a nested message keeps its own.
class TVychoziTlacitko {
public:
    TVychoziTlacitko(QWidget* vlastnik, int vychozi)
        : m_nositel(vlastnik ? static_cast<QObject*>(vlastnik) : QCoreApplication::instance()) {
        if (m_nositel) {
            // Without such a property this is an invalid QVariant, and setting that back in the
            // destructor removes the dynamic property again.
            m_puvodni = m_nositel->property(KALMEDO_VLASTNOST_VYCHOZI_TLACITKO);
            m_nositel->setProperty(KALMEDO_VLASTNOST_VYCHOZI_TLACITKO, vychozi);
        }
    }
    ~TVychoziTlacitko() {
        if (m_nositel)
            m_nositel->setProperty(KALMEDO_VLASTNOST_VYCHOZI_TLACITKO, m_puvodni);
    }
    TVychoziTlacitko(const TVychoziTlacitko&) = delete;
    TVychoziTlacitko& operator=(const TVychoziTlacitko&) = delete;

private:
    // The owner may be destroyed while the modal window is open; the pointer is then null and the
    // destructor leaves it alone.
    QPointer<QObject> m_nositel;
    QVariant m_puvodni;
};
} // namespace

namespace {
TPredZpravou& PredZpravou() {
    static TPredZpravou pred;
    return pred;
}
void OhlasZpravu() {
    if (const TPredZpravou& pred = PredZpravou())
        pred();
}
} // namespace

TPredZpravou NastavPredZpravou(TPredZpravou pred) {
    // Giving the previous hook back lets a caller put it in again when its own work ends, so hooks
    // can be nested.
    return std::exchange(PredZpravou(), std::move(pred));
}

// Gives `vysledek1` for the first button and `vysledek2` for the second. An empty `tlacitko1`
// makes a message with the second button alone, which is why Informace() and Upozorneni() pass 1
// for both results.
int32_t Dialog(QWidget* vlastnik, char16_t druh, const QString& titulek, const QString& text,
               const QString& tlacitko1, const QString& tlacitko2, int32_t vysledek1, int32_t vysledek2,
               int vychozi) {
    OhlasZpravu();
    qCInfo(lcZpravy).noquote() << QChar(druh) << titulek + QLatin1Char(':') << text;
    if (const TZobrazDlgForm zobraz = Msgkit().zobrazDlgForm) {
        const TVychoziTlacitko tlacitko(vlastnik, vychozi);
        return zobraz(vlastnik, druh, U16(titulek), U16(text), U16(tlacitko1), U16(tlacitko2), vysledek1,
                      vysledek2);
    }
    // msgkit present but its dialog missing: the platform's box keeps the message visible.
    QMessageBox box(druh == u'Q'   ? QMessageBox::Question
                    : druh == u'W' ? QMessageBox::Warning
                                   : QMessageBox::Information,
                    titulek, ZalomeniTextu::Zalomitelny(text), QMessageBox::NoButton, vlastnik);
    box.setTextFormat(Qt::PlainText);
    QAbstractButton* prvni =
        tlacitko1.isEmpty() ? nullptr : box.addButton(tlacitko1, QMessageBox::AcceptRole);
    QAbstractButton* druhe = box.addButton(tlacitko2, QMessageBox::RejectRole);
    // Escape and closing the window count as the second button, so a question left that way is
    // answered "&Ne".
    box.setEscapeButton(druhe);
    box.setDefaultButton(qobject_cast<QPushButton*>(vychozi == 2 || !prvni ? druhe : prvni));
    box.exec();
    // The test of `prvni` matters when there is no first button: a null clickedButton() would
    // equal it and give the wrong result.
    return box.clickedButton() == prvni && prvni ? vysledek1 : vysledek2;
}

namespace {
TPrijemceZprav& PrijemceZprav() {
    static TPrijemceZprav prijemce;
    return prijemce;
}
} // namespace

void NastavPrijemceZprav(TPrijemceZprav prijemce) {
    PrijemceZprav() = std::move(prijemce);
}

void ProstaZprava(QWidget* vlastnik, const QString& text, QMessageBox::Icon ikona) {
    OhlasZpravu();
    qCInfo(lcZpravy).noquote() << "Kalmedo:" << text;
    // With a receiver set nothing is shown and nothing waits, but the hook and the log above have
    // already run.
    if (const TPrijemceZprav& prijemce = PrijemceZprav()) {
        prijemce(text, ikona);
        return;
    }
    QMessageBox box(ikona, QStringLiteral("Kalmedo"), ZalomeniTextu::Zalomitelny(text), QMessageBox::Ok,
                    vlastnik);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void Informace(QWidget* vlastnik, const QString& text) {
    Dialog(vlastnik, u'I', QStringLiteral("Informace"), text, QString(), QStringLiteral("&Budiž"), 1, 1);
}

void Upozorneni(QWidget* vlastnik, const QString& text, const QString& titulek) {
    Dialog(vlastnik, u'W', titulek, text, QString(), QStringLiteral("&Budiž"), 1, 1);
}

bool Otazka(QWidget* vlastnik, const QString& text) {
    return Dialog(vlastnik, u'Q', QStringLiteral("Informace"), text, QStringLiteral("&Ano"),
                  QStringLiteral("&Ne"), Ano, Ne) == Ano;
}

bool OtazkaVymazani(QWidget* vlastnik, const QString& text) {
    return Dialog(vlastnik, u'Q', QStringLiteral("Informace"), text, QStringLiteral("&Ano"),
                  QStringLiteral("&Ne"), Ano, Ne, 2) == Ano;
}

void ChybaDetail(QWidget* vlastnik, const EChyba& chyba) {
    Upozorneni(vlastnik, chyba.Detail());
}

void ChybaOperace(QWidget* vlastnik, const QString& text, const EChyba& chyba) {
    Upozorneni(vlastnik, chyba.SpojeniPreruseno() ? TextPreruseni : text);
    ChybaDetail(vlastnik, chyba);
}

void Selhani(QWidget* vlastnik, const QString& text, const EChyba& chyba) {
    // Before the warnings, or they would stand under a wait cursor left by the failed operation.
    ObnovKurzor();
    ChybaOperace(vlastnik, text, chyba);
}

void ObnovKurzor() {
    // Override cursors form a stack, so two nested wait cursors need two restores; the loop runs
    // until none is left.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace Zpravy
