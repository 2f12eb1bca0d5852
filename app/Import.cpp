#include "Import.h"

#include "Ukonceni.h"
#include "ZipRozbal.h"
#include "Zpravy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <memory>

namespace {

const QString MaskaStranek = QStringLiteral("*.htm");
const QString PredponaBehu = QStringLiteral("import-");
const QString PriponaZamku = QStringLiteral(".lock");

// The folder of a run that ended with its program: its lock is stale (the process is gone), or it
// has none and is older than a run takes to lock it.
void VymazOpusteneSlozky(const QString& slozkaTemp) {
    const QFileInfoList slozky = QDir(slozkaTemp)
                                     .entryInfoList({PredponaBehu + QLatin1Char('*')},
                                                    QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& slozka : slozky) {
        const QString zamek = slozka.absoluteFilePath() + PriponaZamku;
        if (QFileInfo::exists(zamek)) {
            QLockFile l(zamek);
            if (!l.tryLock(0))
                continue; // a running program's
            QDir(slozka.absoluteFilePath()).removeRecursively();
            l.unlock();
        } else if (slozka.lastModified().secsTo(QDateTime::currentDateTime()) > 60) {
            QDir(slozka.absoluteFilePath()).removeRecursively();
        }
    }
}

// The run's own folder with its lock; removed with the object.
class TSlozkaBehu {
public:
    explicit TSlozkaBehu(const QString& slozkaTemp) {
        if (!QDir().mkpath(slozkaTemp))
            throw EChyba(QStringLiteral("Složku %1 se nepodařilo vytvořit.").arg(slozkaTemp));
        VymazOpusteneSlozky(slozkaTemp);
        m_slozka = std::make_unique<QTemporaryDir>(slozkaTemp + PredponaBehu + QStringLiteral("XXXXXX"));
        if (!m_slozka->isValid())
            throw EChyba(QStringLiteral("Složku %1 se nepodařilo vytvořit.").arg(slozkaTemp));
        m_zamek = std::make_unique<QLockFile>(m_slozka->path() + PriponaZamku);
        m_zamek->tryLock(0);
    }
    ~TSlozkaBehu() {
        m_slozka.reset(); // the folder first, its lock after
        m_zamek.reset();
    }
    QString Cesta() const { return m_slozka->path() + QLatin1Char('/'); }

private:
    std::unique_ptr<QTemporaryDir> m_slozka;
    std::unique_ptr<QLockFile> m_zamek;
};

} // namespace

TImport::TImport(QWidget* vlastnik, const QString& slozkaTemp)
    : m_vlastnik(vlastnik), m_slozkaTemp(slozkaTemp) {
    m_rizeni.pokracovat = [this] { return Pokracovat(); };
}

// Pages that older versions of the program unpacked straight into the temporary folder.
void TImport::VymazStareStranky() {
    // A missing folder lists nothing; folders inside it are left alone.
    const QStringList soubory =
        QDir(m_slozkaTemp).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& jmeno : soubory) {
        if (jmeno.endsWith(PriponaZamku))
            continue; // the lock of a run's folder
        const QString cesta = m_slozkaTemp + jmeno;
        if (!QFile::remove(cesta))
            Zpravy::Informace(m_vlastnik, QStringLiteral("Nepodařilo se vymazat soubor ") + cesta);
    }
}

void TImport::Importuj(const QString& archiv) {
    m_archiv = QFileInfo(archiv).fileName();
    m_pocetStranek = 0;
    m_rizeni.protokol.ZacniBeh(SlozkaProtokolu, archiv);
    try {
        VymazStareStranky();
        const TSlozkaBehu slozka(m_slozkaTemp);
        for (const QString& hlaseni : RozbalStranky(archiv, slozka.Cesta()).hlaseni)
            Zpravy::Informace(m_vlastnik, hlaseni);
        ZpracujSoubory(slozka.Cesta());
    } catch (const std::exception& chyba) {
        m_rizeni.protokol.KonecChybou(QString::fromStdString(chyba.what()), m_pocetStranek);
        throw;
    }
    // The run itself went as told; only its log is missing.
    if (const QString& chyba = m_rizeni.protokol.ChybaZapisu(); !chyba.isEmpty())
        Zpravy::Upozorneni(m_vlastnik, QStringLiteral("Protokol importu se nepodařilo zapsat.\n") + chyba);
}

TStavImportu TImport::StavBehu() const {
    return {m_archiv, m_poradiStranky, m_pocetStranek, Souhrn().ulozene + Souhrn().ulozeneNaStrance};
}

bool TImport::Pokracovat() {
    if (Ukonceni::Pozadovano())
        return false;
    return !Prubeh || Prubeh->Pokracovat(StavBehu());
}

void TImport::Konec(const QString& zprava) {
    m_rizeni.protokol.KonecBehu(m_rizeni.preruseni, zprava, m_pocetStranek);
    if (!ZaverecnaZprava)
        return;
    if (Prubeh)
        Prubeh->Konec();
    Zpravy::Informace(m_vlastnik, zprava);
}

void TImport::KonecSpojeni() {
    m_rizeni.preruseni = true;
    const QString zprava = Zpravy::TextPreruseni + QLatin1Char('\n') + TextZastaveni(true);
    m_rizeni.protokol.KonecBehu(true, zprava, m_pocetStranek);
    if (Prubeh)
        Prubeh->Konec();
    Zpravy::Upozorneni(m_vlastnik, zprava);
}

QString TImport::TextZastaveni(bool stranaZahozena) const {
    const int hotove = m_poradiStranky - 1;
    QString text = QStringLiteral("Zpracování přerušeno\n");
    if (hotove == 0)
        text += QStringLiteral("Žádná stránka nebyla uložena.");
    else if (hotove == 1)
        text += QStringLiteral("Uložena je celá stránka 1 ze %1.").arg(m_pocetStranek);
    else
        text += QStringLiteral("Uloženy jsou celé stránky 1 až %1 ze %2.").arg(hotove).arg(m_pocetStranek);
    if (stranaZahozena && hotove > 0)
        text += QStringLiteral(" Stránka %1 nebyla uložena vůbec.").arg(m_poradiStranky);
    return text;
}

void TImport::ZpracujSoubory(const QString& slozka) {
    m_rizeni.preruseni = false;
    m_ulozeni.ZacniBeh();
    m_poradiStranky = m_pocetStranek = 0;
    const auto konecBehu = qScopeGuard([this] { m_ulozeni.UkonciBeh(); });

    // The pages are taken in the order the file system lists them.
    const QStringList stranky =
        QDir(slozka).entryList({MaskaStranek}, QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    if (stranky.isEmpty()) {
        Konec(QStringLiteral("V archivu nebyla nalezena žádná stránka reportu."));
        return;
    }
    m_pocetStranek = int(stranky.size());

    for (const QString& jmeno : stranky) {
        ++m_poradiStranky;
        // A stop asked for before the page is read ends the run as a stop inside a page does.
        if (!Pokracovat()) {
            m_rizeni.preruseni = true;
            Konec(TextZastaveni(false));
            return;
        }
        const QString cesta = slozka + jmeno;
        // Each page is read and decoded once: the language is decided on the text that is read.
        const QString text = NactiStranku(cesta);
        const std::optional<TJazyk> jazyk = JazykStranky(text);
        m_rizeni.protokol.ZacniStranku(jmeno, jazyk.has_value());
        if (!jazyk) {
            Zpravy::Informace(m_vlastnik, QStringLiteral("U souboru: ") + jmeno +
                                              QStringLiteral(" nebyl datekován jazyk. Nebude zpracován."));
            continue;
        }
        m_ulozeni.PocitejStranku();
        if (!ZpracujStranku(QFileInfo(cesta).fileName(),
                            [&](IUkladaniReportu& kroky) { ZpracujText(cesta, text, *jazyk, kroky); }))
            return;
    }
    Konec(TextDokonceni());
}

void TImport::ImportujMereni(const QString& soubor, const TDataZdroje& data) {
    m_archiv = QFileInfo(soubor).fileName();
    m_rizeni.preruseni = false;
    m_ulozeni.ZacniBeh();
    m_poradiStranky = m_pocetStranek = 0;
    m_rizeni.protokol.ZacniBeh(SlozkaProtokolu, soubor);
    const auto konecBehu = qScopeGuard([this] {
        m_rizeni.poznamkaMereni.reset();
        m_ulozeni.UkonciBeh();
    });
    const QString odmitnuto =
        data.odmitnute.isEmpty()
            ? QString()
            : QStringLiteral("\nOdmítnuto při čtení souboru: %1 (viz náhled).").arg(data.odmitnute.size());
    if (data.mereni.isEmpty()) {
        Konec(QStringLiteral("V souboru nebylo nalezeno žádné měření k uložení.") + odmitnuto);
        return;
    }
    m_pocetStranek = int(data.mereni.size());
    for (const TMereniZdroje& mereni : data.mereni) {
        ++m_poradiStranky;
        if (!Pokracovat()) {
            m_rizeni.preruseni = true;
            Konec(TextZastaveni(false));
            return;
        }
        m_rizeni.protokol.ZacniStranku(mereni.Popis());
        m_ulozeni.PocitejStranku();
        m_rizeni.poznamkaMereni = mereni.poznamka;
        if (!ZpracujStranku(mereni.Popis(),
                            [&](IUkladaniReportu& kroky) { ZdrojMereni::CtiMereni(mereni, kroky); }))
            return;
        // The next measurement is established on its own, with its own questions.
        m_ulozeni.UvolniMereni();
    }
    Konec(TextDokonceni() + odmitnuto);
    if (const QString& chyba = m_rizeni.protokol.ChybaZapisu(); !chyba.isEmpty())
        Zpravy::Upozorneni(m_vlastnik, QStringLiteral("Protokol importu se nepodařilo zapsat.\n") + chyba);
}

QString TImport::TextDokonceni() const {
    // Values refused on the way are told once per page at most: the count is told here.
    const int odmitnute = Souhrn().odmitnuteHodnoty;
    QString zprava = odmitnute == 0
                         ? QStringLiteral("Zpracování dokončeno.")
                         : QStringLiteral("Zpracování dokončeno.\nUloženo hodnot: %1, neuloženo hodnot: %2.")
                               .arg(Souhrn().ulozene)
                               .arg(odmitnute);
    // The values of these items keep the range their page gave; the register's limits stay.
    if (const QStringList jine = m_ulozeni.JineNormy(); !jine.isEmpty())
        zprava +=
            QStringLiteral("\nPoložky s jinou normou než v registru: ") + jine.join(QStringLiteral(", "));
    return zprava;
}

bool TImport::ZpracujStranku(const QString& stranka, const std::function<void(IUkladaniReportu&)>& cti) {
    TUkladaniReportu kroky(m_ulozeni, m_vlastnik, m_rizeni);
    try {
        cti(kroky);
    } catch (const EChyba& chyba) {
        if (chyba.SpojeniPreruseno()) {
            // Nothing more can be stored or looked up: the run ends with one message.
            m_ulozeni.ZahodStranku();
            KonecSpojeni();
            return false;
        }
        // A page that does not read to its end keeps what its steps stored before the error.
        const int predtim = Souhrn().ulozene;
        const int zeStranky = Souhrn().ulozeneNaStrance;
        bool ulozeno = true;
        try {
            m_ulozeni.UlozStranku();
            m_rizeni.protokol.StrankaUlozena();
        } catch (const EChyba& chybaUlozeni) {
            ulozeno = false;
            Zpravy::Selhani(m_vlastnik, QStringLiteral("Nepodařilo se uložit data měření."), chybaUlozeni);
        }
        throw TUkladaniReportu::ChybaStranky(stranka, chyba, ulozeno ? zeStranky : 0, predtim);
    } catch (...) {
        m_ulozeni.ZahodStranku();
        throw;
    }
    if (kroky.Zastaveno()) {
        // Stopped by the user or a signal in the middle of the page: none of it is stored.
        m_ulozeni.ZahodStranku();
        Konec(TextZastaveni(true));
        return false;
    }
    try {
        m_ulozeni.UlozStranku();
        m_rizeni.protokol.StrankaUlozena();
    } catch (const EChyba& chyba) {
        if (chyba.SpojeniPreruseno()) {
            KonecSpojeni();
            return false;
        }
        Zpravy::Selhani(m_vlastnik, QStringLiteral("Nepodařilo se uložit data měření."), chyba);
    }
    if (m_rizeni.preruseni) {
        Konec(QStringLiteral("Zpracování přerušeno"));
        return false;
    }
    return true;
}
