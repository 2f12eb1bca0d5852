#include "Zip.h"

#include "ParalelniDeflate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace Zip {

namespace {

// deflate's usual trade of speed for size; libzip would take 0 as its best (and slowest) level
constexpr zip_uint32_t NormalniUroven = 6;
// What WinZip AES-256 adds to an entry's data: a 16-byte salt, a 2-byte password check, a 10-byte code.
constexpr zip_uint64_t RezieAes256 = 16 + 2 + 10;

EZip Chyba(zip_error_t* chyba) {
    return EZip(QString::fromLocal8Bit(zip_error_strerror(chyba)), zip_error_code_zip(chyba),
                zip_error_system_type(chyba) == ZIP_ET_SYS ? zip_error_code_system(chyba) : 0);
}

EZip Chyba(zip_t* za) {
    return Chyba(zip_get_error(za));
}

EZip ChybaKodu(int kod) {
    zip_error_t chyba;
    zip_error_init_with_code(&chyba, kod);
    const EZip e = Chyba(&chyba);
    zip_error_fini(&chyba);
    return e;
}

// Adds the file `soubor` as the entry `jmeno`, deflated at the normal level on every core when the
// archive is written; `prubeh` is told the share of the file done.
void PridejSoubor(zip_t* za, const QString& soubor, const QByteArray& jmeno, const QByteArray& heslo,
                  std::function<void(double)> prubeh, std::function<bool()> zruseno) {
    zip_source_t* zdroj =
        ZdrojDeflateParalelne(za, soubor, int(NormalniUroven), std::move(prubeh), std::move(zruseno));
    if (!zdroj)
        throw Chyba(za);
    const zip_int64_t index = zip_file_add(za, jmeno.constData(), zdroj, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(zdroj);
        throw Chyba(za);
    }
    if (zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, NormalniUroven) < 0)
        throw Chyba(za);
    if (!heslo.isEmpty() &&
        zip_file_set_encryption(za, zip_uint64_t(index), ZIP_EM_AES_256, heslo.constData()) < 0)
        throw Chyba(za);
}

EZip Zruseno() {
    return ChybaKodu(ZIP_ER_CANCELLED);
}

// libzip's callbacks while an archive is written.
void PrubehZapisu(zip_t*, double podil, void* stav) {
    if (const auto* sledovani = static_cast<const TSledovani*>(stav); sledovani->prubeh)
        sledovani->prubeh(podil);
}
int ZrusitZapis(zip_t*, void* stav) {
    const auto* sledovani = static_cast<const TSledovani*>(stav);
    return sledovani->zruseno && sledovani->zruseno() ? 1 : 0;
}

// Lets `sledovani` watch the writing of `za` (it must outlive the writing).
void Sleduj(zip_t* za, const TSledovani& sledovani) {
    if (sledovani.prubeh)
        zip_register_progress_callback_with_state(za, 0.001, PrubehZapisu, nullptr,
                                                  const_cast<TSledovani*>(&sledovani));
    if (sledovani.zruseno)
        zip_register_cancel_callback_with_state(za, ZrusitZapis, nullptr,
                                                const_cast<TSledovani*>(&sledovani));
}

} // namespace

QByteArray Cesta(const QString& cesta) {
#ifdef _WIN32
    return QDir::toNativeSeparators(cesta).toUtf8();
#else
    return QFile::encodeName(cesta);
#endif
}

QString HoleJmeno(const QString& ulozene) {
    const qsizetype oddelovac = std::max(ulozene.lastIndexOf(u'/'), ulozene.lastIndexOf(u'\\'));
    return ulozene.mid(oddelovac + 1);
}

TArchiv Otevri(const QString& archiv, int priznaky) {
    int kod = ZIP_ER_OK;
    TArchiv za(zip_open(Cesta(archiv).constData(), priznaky, &kod));
    if (!za)
        throw ChybaKodu(kod);
    return za;
}

void Zavri(TArchiv& za) {
    if (zip_close(za.get()) < 0)
        throw Chyba(za.get()); // the handle stays valid and is discarded
    za.release();
}

QString JmenoZaznamu(zip_t* za, zip_uint64_t index) {
    const char* ulozene = zip_get_name(za, index, ZIP_FL_ENC_GUESS);
    if (!ulozene)
        throw Chyba(za);
    return QString::fromUtf8(ulozene);
}

namespace {

// What libzip writes beside `archiv` ("<name>.XXXXXX") before renaming it over the archive.
QStringList DocasneSoubory(const QString& archiv) {
    const QFileInfo info(archiv);
    return QDir(info.absolutePath())
        .entryList({info.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System);
}

// The archive `archiv` opened with `priznaky`, the files added, written.
QStringList Pridej(const QString& archiv, int priznaky, const QStringList& soubory,
                   const TSledovani& sledovani, const QByteArray& heslo) {
    TArchiv za = Otevri(archiv, priznaky);
    QStringList pridane;
    QStringList cesty;
    qint64 celkem = 0;
    for (const QString& soubor : soubory) {
        const QString jmeno = QFileInfo(soubor).fileName();
        if (zip_name_locate(za.get(), jmeno.toUtf8().constData(), 0) >= 0)
            continue; // the archive keeps the copy it holds
        pridane << jmeno;
        cesty << soubor;
        celkem += QFileInfo(soubor).size();
    }
    // The share done of all the files added, as their blocks go into the archive.
    qint64 pred = 0;
    for (qsizetype i = 0; i < cesty.size(); ++i) {
        const qint64 velikost = QFileInfo(cesty.at(i)).size();
        std::function<void(double)> prubeh;
        if (sledovani.prubeh && celkem > 0)
            prubeh = [&sledovani, pred, velikost, celkem](double podil) {
                sledovani.prubeh((double(pred) + podil * double(velikost)) / double(celkem));
            };
        PridejSoubor(za.get(), cesty.at(i), pridane.at(i).toUtf8(), heslo, std::move(prubeh),
                     sledovani.zruseno);
        pred += velikost;
    }
    Sleduj(za.get(), sledovani);
    Zavri(za);
    if (pridane.isEmpty())
        return pridane;

    // Only writing tells how well an entry deflates. Those deflate did not make smaller are stored
    // instead; libzip takes them from the archive just written, which stays until the new one is done.
    za = Otevri(archiv, 0);
    if (!heslo.isEmpty() && zip_set_default_password(za.get(), heslo.constData()) < 0)
        throw Chyba(za.get());
    bool zmeneno = false;
    for (const QString& jmeno : std::as_const(pridane)) {
        const zip_int64_t index = zip_name_locate(za.get(), jmeno.toUtf8().constData(), 0);
        zip_stat_t stav;
        zip_stat_init(&stav);
        if (index < 0 || zip_stat_index(za.get(), zip_uint64_t(index), 0, &stav) < 0)
            throw Chyba(za.get());
        // An encrypted entry carries the cipher's salt, check and code beside the data.
        const zip_uint64_t navic = heslo.isEmpty() ? 0 : RezieAes256;
        if (stav.comp_method != ZIP_CM_STORE && stav.comp_size >= stav.size + navic) {
            if (zip_set_file_compression(za.get(), zip_uint64_t(index), ZIP_CM_STORE, 0) < 0)
                throw Chyba(za.get());
            if (!heslo.isEmpty() &&
                zip_file_set_encryption(za.get(), zip_uint64_t(index), ZIP_EM_AES_256, heslo.constData()) < 0)
                throw Chyba(za.get());
            zmeneno = true;
        }
    }
    if (zmeneno) {
        // Stored again without deflate: only stopping is watched here, the share went to 1 already.
        const TSledovani jenZruseni{nullptr, sledovani.zruseno};
        Sleduj(za.get(), jenZruseni);
        Zavri(za);
    }
    return pridane;
}

} // namespace

QStringList PridejSoubory(const QString& archiv, int priznaky, const QStringList& soubory,
                          const TSledovani& sledovani, const QString& heslo) {
    // A new archive is readable by its owner only: libzip gives the file it writes the permissions of
    // the archive it replaces, here an empty one made for it (which libzip takes only to truncate).
    bool zalozen = false;
    if (!QFileInfo::exists(archiv)) {
        QFile novy(archiv);
        zalozen = novy.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner);
        if (zalozen)
            priznaky |= ZIP_TRUNCATE;
    }
    const QStringList predtim = DocasneSoubory(archiv);
    try {
        QStringList pridane = Pridej(archiv, priznaky, soubory, sledovani, heslo.toUtf8());
        if (zalozen && QFileInfo(archiv).size() == 0)
            QFile::remove(archiv); // nothing was added: no archive, as before
        return pridane;
    } catch (const EZip&) {
        // libzip removes its temporary file when writing fails, unless that removal fails too
        for (const QString& jmeno : DocasneSoubory(archiv))
            if (!predtim.contains(jmeno))
                QFile::remove(QFileInfo(archiv).absoluteDir().filePath(jmeno));
        if (zalozen && QFileInfo(archiv).size() == 0)
            QFile::remove(archiv);
        throw;
    }
}

void NastavHeslo(zip_t* za, const QString& heslo) {
    if (zip_set_default_password(za, heslo.isEmpty() ? nullptr : heslo.toUtf8().constData()) < 0)
        throw Chyba(za);
}

bool Zasifrovany(zip_t* za, zip_uint64_t index) {
    zip_stat_t stav;
    zip_stat_init(&stav);
    if (zip_stat_index(za, index, 0, &stav) < 0)
        throw Chyba(za);
    return (stav.valid & ZIP_STAT_ENCRYPTION_METHOD) && stav.encryption_method != ZIP_EM_NONE;
}

void PrectiZaznam(zip_t* za, zip_uint64_t index, const std::function<void(const char*, qint64)>& prijemce,
                  const TSledovani& sledovani) {
    zip_stat_t stav;
    zip_stat_init(&stav);
    if (zip_stat_index(za, index, 0, &stav) < 0)
        throw Chyba(za);
    TZaznam zaznam(zip_fopen_index(za, index, 0));
    if (!zaznam)
        throw Chyba(za);
    std::vector<char> blok(64 * 1024);
    zip_uint64_t celkem = 0;
    for (;;) {
        const zip_int64_t precteno = zip_fread(zaznam.get(), blok.data(), blok.size());
        if (precteno < 0) // damaged data, or a wrong CRC at the entry's end
            throw Chyba(zip_file_get_error(zaznam.get()));
        if (precteno == 0)
            break;
        celkem += zip_uint64_t(precteno);
        if (prijemce)
            prijemce(blok.data(), precteno);
        if (sledovani.prubeh && (stav.valid & ZIP_STAT_SIZE) && stav.size > 0)
            sledovani.prubeh(std::min(1.0, double(celkem) / double(stav.size)));
        if (sledovani.zruseno && sledovani.zruseno())
            throw Zruseno();
    }
    if ((stav.valid & ZIP_STAT_SIZE) && celkem != stav.size)
        throw EZip(QStringLiteral("Záznam je kratší, než uvádí archiv."), ZIP_ER_INCONS);
    if (const int kod = zip_fclose(zaznam.release()); kod != 0)
        throw ChybaKodu(kod);
}

} // namespace Zip
