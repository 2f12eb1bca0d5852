// cfgstore: named values under registry-style keys, kept by QSettings in the native format (the
// registry on Windows, an INI file elsewhere).
//
// A key "Software\<Org>\<App>\<rest...>" is QSettings(NativeFormat, UserScope, Org, App) with the
// group <rest> ("\" becomes "/"); on Windows that is exactly HKEY_CURRENT_USER\<key>. Any other key
// is the group <key> of the organisation "cfgstore". Dates are doubles (days since 30.12.1899).
// Every reader leaves its output untouched and gives 0 when the value is missing or unusable.
#include "DllPomocne.h"
#include "DllRozhrani.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <limits>
#include <memory>

namespace {

using DllPomocne::Text;

// Texts handed out by RegistryCtiRetezec live here until the next call into the library.
QMutex g_zamek;
QString g_vydanyText;

std::unique_ptr<QSettings> OtevriKlic(const QString& klic) {
    QStringList casti = klic.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts);
    std::unique_ptr<QSettings> s;
    if (casti.size() >= 3 && casti.first().compare(QLatin1String("Software"), Qt::CaseInsensitive) == 0) {
        s = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, casti.at(1),
                                        casti.at(2));
        casti = casti.mid(3);
    } else {
        s = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                        QStringLiteral("cfgstore"));
    }
    if (!casti.isEmpty())
        s->beginGroup(casti.join(QLatin1Char('/')));
    return s;
}

// The stored value, or an invalid QVariant when there is none.
QVariant Cti(const char16_t* klic, const char16_t* jmeno) {
    const QString nazev = Text(jmeno);
    if (nazev.isEmpty())
        return {};
    const auto s = OtevriKlic(Text(klic));
    if (s->status() != QSettings::NoError)
        return {};
    return s->value(nazev);
}

// The settings may hold the password of a database server: a settings file is created readable by
// its owner only, and QSettings keeps the permissions of the file it rewrites.
void ZalozSoukromySoubor(const QSettings& s) {
#ifndef Q_OS_WIN
    const QString soubor = s.fileName();
    if (soubor.isEmpty() || QFileInfo::exists(soubor))
        return;
    QDir().mkpath(QFileInfo(soubor).absolutePath());
    QFile f(soubor);
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        f.close();
#else
    Q_UNUSED(s);
#endif
}

uint8_t Zapis(const char16_t* klic, const char16_t* jmeno, const QVariant& hodnota) {
    const QString nazev = Text(jmeno);
    if (nazev.isEmpty())
        return 0;
    const auto s = OtevriKlic(Text(klic));
    ZalozSoukromySoubor(*s);
    if (!s->isWritable())
        return 0;
    s->setValue(nazev, hodnota);
    s->sync();
    return s->status() == QSettings::NoError ? 1 : 0;
}

// A value written as text by another writer still reads as a number when it is one.
bool NaCislo(const QVariant& v, qlonglong* cislo) {
    bool ok = false;
    const qlonglong n =
        v.typeId() == QMetaType::QString ? v.toString().trimmed().toLongLong(&ok) : v.toLongLong(&ok);
    if (ok)
        *cislo = n;
    return ok;
}

} // namespace

KALMEDO_EXPORT uint8_t KALMEDO_API RegistryCtiRetezec(const char16_t* key, const char16_t* name,
                                                      const char16_t** value) {
    try {
        if (!value)
            return 0;
        QMutexLocker zamek(&g_zamek);
        const QVariant v = Cti(key, name);
        if (!v.isValid() || !v.canConvert<QString>())
            return 0;
        g_vydanyText = v.toString();
        *value = reinterpret_cast<const char16_t*>(g_vydanyText.utf16());
        return 1;
    } catch (...) {
        return 0;
    }
}

KALMEDO_EXPORT uint8_t KALMEDO_API RegistryZapisRetezec(const char16_t* key, const char16_t* name,
                                                        const char16_t* value) {
    try {
        QMutexLocker zamek(&g_zamek);
        return Zapis(key, name, Text(value));
    } catch (...) {
        return 0;
    }
}

KALMEDO_EXPORT uint8_t KALMEDO_API RegistryCtiDatum(const char16_t* key, const char16_t* name,
                                                    double* value) {
    try {
        if (!value)
            return 0;
        QMutexLocker zamek(&g_zamek);
        const QVariant v = Cti(key, name);
        if (!v.isValid())
            return 0;
        bool ok = false;
        // Text converts in the C locale, as QSettings writes it.
        const double d =
            v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
        if (!ok)
            return 0;
        *value = d;
        return 1;
    } catch (...) {
        return 0;
    }
}

KALMEDO_EXPORT uint8_t KALMEDO_API RegistryZapisDatum(const char16_t* key, const char16_t* name,
                                                      double value) {
    try {
        QMutexLocker zamek(&g_zamek);
        return Zapis(key, name, value);
    } catch (...) {
        return 0;
    }
}

KALMEDO_EXPORT uint8_t KALMEDO_API RegistryCtiInteger(const char16_t* key, const char16_t* name,
                                                      int32_t* value) {
    try {
        if (!value)
            return 0;
        QMutexLocker zamek(&g_zamek);
        const QVariant v = Cti(key, name);
        qlonglong n = 0;
        if (!v.isValid() || !NaCislo(v, &n) || n < std::numeric_limits<int32_t>::min() ||
            n > std::numeric_limits<int32_t>::max())
            return 0;
        *value = static_cast<int32_t>(n);
        return 1;
    } catch (...) {
        return 0;
    }
}

KALMEDO_EXPORT uint8_t KALMEDO_API RegistryZapisInteger(const char16_t* key, const char16_t* name,
                                                        int32_t value) {
    try {
        QMutexLocker zamek(&g_zamek);
        return Zapis(key, name, static_cast<int>(value));
    } catch (...) {
        return 0;
    }
}

KALMEDO_EXPORT uint8_t KALMEDO_API RegistryCtiBoolean(const char16_t* key, const char16_t* name,
                                                      uint8_t* value) {
    try {
        if (!value)
            return 0;
        QMutexLocker zamek(&g_zamek);
        const QVariant v = Cti(key, name);
        if (!v.isValid())
            return 0;
        bool b = false;
        qlonglong n = 0;
        if (v.typeId() == QMetaType::Bool) {
            b = v.toBool();
        } else if (NaCislo(v, &n)) {
            b = n != 0;
        } else {
            // Only the words QSettings itself writes; any other text is not a Boolean.
            const QString t = v.toString().trimmed();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                b = true;
            else if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                b = false;
            else
                return 0;
        }
        *value = b ? 1 : 0;
        return 1;
    } catch (...) {
        return 0;
    }
}

KALMEDO_EXPORT uint8_t KALMEDO_API RegistryZapisBoolean(const char16_t* key, const char16_t* name,
                                                        uint8_t value) {
    try {
        QMutexLocker zamek(&g_zamek);
        return Zapis(key, name, value != 0);
    } catch (...) {
        return 0;
    }
}
