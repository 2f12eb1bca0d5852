// The parts of the benchmark. Each runs in a process of its own (the benchmark started again with
// "--cast NAME"), so that its peak memory is its own; it reports through Vysledek().
#pragma once

#include "Prostredi.h"

#include <QDate>

// The program's own code.
void SablonaProgramu(const TSlozky& s, const TVelikosti& v); // an empty database by the creation command
void ImportProgramu(const TSlozky& s, const TVelikosti& v);
void ImportCsvProgramu(const TSlozky& s, const TVelikosti& v); // Data::CsvImportu through TImport
void PrehledProgramu(const TSlozky& s, const TVelikosti& v);
void StartProgramu(const TSlozky& s, const TVelikosti& v);
void ZalohaProgramu(const TSlozky& s, const TVelikosti& v);
void AutoZalohaProgramu(const TSlozky& s, const TVelikosti& v);
void SifrovanaZalohaProgramu(const TSlozky& s, const TVelikosti& v);
void ObnovaProgramu(const TSlozky& s, const TVelikosti& v);
void KartaProgramu(const TSlozky& s, const TVelikosti& v); // the card's flowsheet window

// The import and the overview with the database on a Firebird server of this machine, started
// in the working folder by scripts/fbserver.sh (SpustServer) and stopped again (ZastavServer, which
// also points the settings back at the embedded database).
bool SpustServer(const TSlozky& s, QString& chyba);
void ZastavServer(const TSlozky& s);
void ImportServeru(const TSlozky& s, const TVelikosti& v);
void PrehledServeru(const TSlozky& s, const TVelikosti& v);

// Bare programs: plain Qt on the same engine, nothing of the program.
void DataImportuHole(const TSlozky& s, const TVelikosti& v); // the import's register
void DataVelkeHole(const TSlozky& s, const TVelikosti& v);   // the overview's 1 M values
void ZvetseniHole(const TSlozky& s, const TVelikosti& v);    // the program's database grown for the backup
void ImportHoly(const TSlozky& s, const TVelikosti& v);
void ImportCsvHoly(const TSlozky& s, const TVelikosti& v);
void PrehledHoly(const TSlozky& s, const TVelikosti& v);
void StartHoly(const TSlozky& s, const TVelikosti& v);
void DataKarty(const TSlozky& s, const TVelikosti& v); // one person's card of 50 items x 200 measurements
void KartaHola(const TSlozky& s, const TVelikosti& v);

// The flowsheet's data: items and measurements, the period that holds them all.
inline constexpr int PolozekKarty = 50;
inline constexpr int MereniKarty = 200;
inline const QDate OdKarty{2020, 1, 1};
inline const QDate DoKarty{2030, 12, 31};
