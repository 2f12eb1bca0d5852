/*
 * Shows the list of persons and lends its edit function to the main window's command while it is
 * open. The constructor connects the command, SQL_Refresh enables or disables it by the number of
 * rows, and closing or destruction gives it back. A saved edit comes back through SQL_Refresh with
 * the same identifier, so the list is rebuilt around that person.
 */
#include "UOsobyPrehled.h"

#include "Aplikace.h"
#include "Ikony.h"
#include "Prehled.h"
#include "Ramec.h"
#include "UOsoba.h"

#include <QAction>
#include <QCloseEvent>
#include <QSqlQueryModel>
#include <QTableView>

TFormOsobyPrehled::TFormOsobyPrehled(QWidget* parent)
    : TPrehledRegistru(parent, QStringLiteral("FormOsobyPrehled"),
                       QStringLiteral("Přehled evidovaných osob")) {
    setWindowIcon(IkonaAkce(QStringLiteral("actOsoby_Prehled")));
    Dokonci(dbgrdPrehled);
    FormCreate();
}

TFormOsobyPrehled::~TFormOsobyPrehled() {
    // Freed without a close (the main window going away): the command must not outlive the window.
    FormClose();
}

void TFormOsobyPrehled::FormCreate() {
    if (QAction* akce = Ramec() ? Ramec()->Akce(QStringLiteral("actOsoba_Editovat")) : nullptr) {
        m_actEditovat = akce;
        m_vazbaEditovat =
            connect(m_actEditovat, &QAction::triggered, this, &TFormOsobyPrehled::EditujVybranouOsobu);
    }
}

void TFormOsobyPrehled::FormClose() {
    // A null pointer means the command was never taken, has been destroyed or was already given
    // back, so the destructor may repeat the call made by closeEvent.
    if (!m_actEditovat)
        return;
    disconnect(m_vazbaEditovat);
    m_actEditovat->setEnabled(false);
    m_actEditovat = nullptr;
}

void TFormOsobyPrehled::closeEvent(QCloseEvent* event) {
    FormClose();
    TPrehledRegistru::closeEvent(event);
}

void TFormOsobyPrehled::SQL_Refresh(int PKtereID) {
    {
        // The block ends the wait cursor as soon as the list is open.
        Prehled::TCekaciKurzor kurzor(this);
        OtevriPrehled(&Evidence::PrehledOsob);
    }
    Prehled::NastavSloupce(dbgrdPrehled, {{QStringLiteral("jmeno"), QStringLiteral("Jméno"), 200},
                                          {QStringLiteral("aktivni"), QStringLiteral("Aktivní"), 40,
                                           Qt::AlignLeft | Qt::AlignVCenter, &Prehled::BezKoncovychMezer}});
    Prehled::NastavRadek(dbgrdPrehled,
                         PKtereID > 0 ? Prehled::NajdiRadek(dsPrehled, QStringLiteral("id_osoba"), PKtereID)
                                      : 0);
    if (m_actEditovat)
        m_actEditovat->setEnabled(dsPrehled->rowCount() > 0);
}

void TFormOsobyPrehled::EditujVybranouOsobu() {
    const QVariant id = Prehled::PoleRadku(dbgrdPrehled, QStringLiteral("id_osoba"));
    if (id.isNull())
        return; // no row to edit
    const int ID = id.toInt();
    if (!EditujOsobu(ID))
        return;
    // The slot catches what the reload throws, because Qt does not support exceptions passing
    // through a signal's emission.
    try {
        SQL_Refresh(ID);
    } catch (const std::exception& chyba) {
        TAplikace::ZobrazChybu(chyba);
    }
}
