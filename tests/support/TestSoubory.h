// Files and zip archives for tests: reading and writing whole files, listing a folder, random
// content, and zip archives built and read back with libzip.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QRandomGenerator>
#include <QString>
#include <zip.h>

namespace TestPomoc {

inline const char16_t* U(const QString& text) {
    return reinterpret_cast<const char16_t*>(text.utf16());
}

inline QByteArray Precti(const QString& cesta) {
    QFile f(cesta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool Zapis(const QString& cesta, const QByteArray& data) {
    QFile f(cesta);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Every entry of the folder, hidden ones too, by name.
inline QStringList Obsah(const QString& slozka) {
    return QDir(slozka).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Content that deflate cannot shrink; the same for the same seed.
inline QByteArray NahodnaData(qsizetype delka, quint32 semeno) {
    QRandomGenerator generator(semeno);
    QByteArray data(delka, Qt::Uninitialized);
    for (char& c : data)
        c = char(generator.bounded(256));
    return data;
}

struct ZipZaznam {
    QByteArray jmeno;
    QByteArray data;
    int metoda = ZIP_CM_DEFLATE;
};

inline bool VytvorZip(const QString& cesta, const QList<ZipZaznam>& zaznamy) {
    int kod = 0;
    zip_t* za = zip_open(QFile::encodeName(cesta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &kod);
    if (!za)
        return false;
    for (const ZipZaznam& z : zaznamy) {
        zip_source_t* zdroj = zip_source_buffer(za, z.data.constData(), zip_uint64_t(z.data.size()), 0);
        const zip_int64_t i = zdroj ? zip_file_add(za, z.jmeno.constData(), zdroj, ZIP_FL_ENC_UTF_8) : -1;
        if (i < 0 || zip_set_file_compression(za, zip_uint64_t(i), z.metoda, 0) < 0) {
            zip_source_free(zdroj);
            zip_discard(za);
            return false;
        }
    }
    if (zip_close(za) < 0) {
        zip_discard(za);
        return false;
    }
    return true;
}

// Every entry of the archive, read in full (CRC checked); empty when it cannot be read.
inline QList<ZipZaznam> PrectiZip(const QString& cesta) {
    int kod = 0;
    zip_t* za = zip_open(QFile::encodeName(cesta).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &kod);
    if (!za)
        return {};
    QList<ZipZaznam> zaznamy;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        ZipZaznam z{QByteArray(st.name), QByteArray(qsizetype(st.size), Qt::Uninitialized), st.comp_method};
        zip_file_t* zf = zip_fopen_index(za, zip_uint64_t(i), 0);
        char navic = 0;
        const bool cele = zf && zip_fread(zf, z.data.data(), st.size) == zip_int64_t(st.size) &&
                          zip_fread(zf, &navic, 1) == 0;
        if (zf)
            zip_fclose(zf);
        if (!cele) {
            zip_discard(za);
            return {};
        }
        zaznamy << z;
    }
    zip_discard(za);
    return zaznamy;
}

inline QMap<QByteArray, ZipZaznam> PrectiZipPodleJmena(const QString& cesta) {
    QMap<QByteArray, ZipZaznam> podleJmena;
    for (const ZipZaznam& z : PrectiZip(cesta))
        podleJmena.insert(z.jmeno, z);
    return podleJmena;
}

} // namespace TestPomoc
