// Main window: helpers shared by the register dialogs and the overview grids.
#include "UHlavni.h"

#include "DateEdit.h"
#include "Formaty.h"
#include "Mujedit.h"
#include "Zpravy.h"

#include <QApplication>
#include <QStyle>

namespace {
// Shared by the text and date checks, so an empty field and an impossible date give the user the
// same message.
const QString TextPolozkaMusiBytZadana = QStringLiteral("Položka musí být zadána");
} // namespace

int TFormHlavni::LastID(const QString& Generator) {
    // Increment 0 reads the generator without advancing it: the identifier handed out last.
    QLastID.Zavri();
    QLastID.SQL.clear();
    QLastID.VymazParametry();
    // The generator name goes into the statement text because SQL takes no parameter in place of
    // an identifier. RDB$DATABASE holds exactly one row, so the query gives one value.
    QLastID.SQL << QStringLiteral("SELECT GEN_ID(%1, 0) as ID FROM RDB$DATABASE").arg(Generator);
    QLastID.Otevri();
    int id = -1;
    try {
        id = QLastID.Pole(QStringLiteral("id")).toInt();
    } catch (...) {
        // The query is a member reused by the next call, so it is closed before the error goes on
        // to the caller.
        QLastID.Zavri();
        throw;
    }
    QLastID.Zavri();
    return id;
}

// Gives the count that PSql returns in its column "pocet", with PId, PHodnota and the pairs of
// PDalsi bound as parameters. A result of -1 means the check could not be made and the user has
// already been told; it must not be read as "no duplicate".
int TFormHlavni::KontrolaJedinecnosti(const QString& PHodnota, const QString& PSql, int PId,
                                      const QList<QPair<QString, QVariant>>& PDalsi) {
    // QPom1 serves one operation at a time; an open one belongs to someone else.
    if (QPom1.JeOtevren()) {
        Zpravy::Upozorneni(this, QStringLiteral("Detekován aktivní dotaz."),
                           QStringLiteral("Systémová chyba"));
        return -1;
    }
    try {
        QPom1.SQL.clear();
        QPom1.VymazParametry();
        QPom1.SQL << PSql;
        QPom1.NastavParam(QStringLiteral("PId"), PId);
        QPom1.NastavParam(QStringLiteral("PHodnota"), PHodnota);
        for (const auto& p : PDalsi)
            QPom1.NastavParam(p.first, p.second);
        QPom1.Otevri();
        const int pocet = QPom1.Pole(QStringLiteral("pocet")).toInt();
        QPom1.Zavri();
        return pocet;
    } catch (const EChyba& chyba) {
        // Closed before the message is shown: a query left open would make the next check stop at
        // the test above.
        QPom1.Zavri();
        Zpravy::Selhani(this, QStringLiteral("Nepodařilo se zkontrolovat jedinečnost údaje."), chyba);
        return -1;
    }
}

bool TFormHlavni::KontrolaMujEdit(TMujEdit* PMujEdit) {
    // The trimmed text is written back to the editor, so the caller later reads the same value
    // that was checked here.
    PMujEdit->setText(Formaty::Orizni(PMujEdit->text()));
    if (PMujEdit->text().isEmpty()) {
        Zpravy::Informace(this, TextPolozkaMusiBytZadana);
        PMujEdit->setFocus();
        return false;
    }
    return true;
}

bool TFormHlavni::KontrolaDatum(TDateEdit* PDatum) {
    // ".  ." is the untouched entry; anything else must be a day of the calendar.
    if (PDatum->Text().trimmed() == QStringLiteral(".  .") ||
        TDateEdit::PrevedText(PDatum->Text()).isNull()) {
        Zpravy::Informace(this, TextPolozkaMusiBytZadana);
        PDatum->setFocus();
        return false;
    }
    return true;
}

// Stripes the grid by changing only the odd records: row index 0 is record 1 and gets coloured,
// index 1 is record 2 and keeps the option as it came.
void TFormHlavni::DBGridDrawColumnCell(QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int cisloZaznamu = index.row() + 1;
    if (cisloZaznamu % 2 == 0)
        return;
    const QPalette system = QApplication::palette();
    if (option.state.testFlag(QStyle::State_Selected)) {
        // Taken from the Active group, so the stripe keeps its colour when the window loses focus.
        const QColor zvyrazneni = system.color(QPalette::Active, QPalette::Highlight);
        option.backgroundBrush = zvyrazneni;
        // The style paints a selected cell from these roles, in every colour group.
        option.palette.setColor(QPalette::Highlight, zvyrazneni);
        option.palette.setColor(QPalette::HighlightedText, Qt::white);
        option.palette.setColor(QPalette::Text, Qt::white);
    } else {
        option.backgroundBrush = system.color(QPalette::Active, QPalette::Button);
        option.palette.setColor(QPalette::Text, Qt::black);
    }
}

QString TFormHlavni::FormatujDesetiny(const QVariant& hodnota) {
    return Formaty::Desetiny(hodnota);
}
QString TFormHlavni::FormatujCas(const QVariant& hodnota) {
    return Formaty::Cas(hodnota);
}
QString TFormHlavni::FormatujDatum(const QVariant& hodnota) {
    return Formaty::Datum(hodnota);
}
