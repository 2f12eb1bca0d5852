// The storing steps of the report import: each step looks its thing up, creates it where it is
// missing (mostly through a register dialog the user confirms), asks the user where a choice is
// needed and decides whether the row, the page or the whole import run goes on. Values and
// deletions are committed one statement at a time.
#pragma once

#include "CteniReportu.h"

#include <optional>

class TImport;

class TUkladaniReportu final : public IUkladaniReportu {
public:
    // Works through the shared queries and the run's flags; the run's owner owns its messages.
    explicit TUkladaniReportu(TImport& import) : m_import(import) {}

    bool KrokKarta(const QString& nazev, int& idKarty) override;
    bool KrokOsoba(const QString& jmeno, int& idOsoby) override;
    bool KrokMereni(int idOsoby, const QDate& datum, const QTime& cas, int& idMereni) override;
    int KrokPolozka(int idKarty, const QString& nazev, const QString& dolni, const QString& horni) override;
    void KrokHodnota(int idMereni, int idPolozky, const QString& hodnota) override;
    void KrokBezMereni() override;

private:
    // Tells the user why, asks the run to stop; the page ends.
    bool Prerus(const QString& text);
    bool VymazHodnotyMereni(int idMereni);

    TImport& m_import;
};
