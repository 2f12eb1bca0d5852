// The real cfgstore library, loaded from Dlls/ as the program loads it, with its settings in a
// temporary folder.
#include "DllRozhrani.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

namespace {

// Hands out the string's own buffer, so the pointer is good only while that QString lives
// unchanged. A temporary, as in U(hodnota.toString()), lasts to the end of the full expression and
// may go straight into a call, but its pointer must not be kept in a variable. An empty QString
// gives a pointer to a lone terminating zero, not a null pointer.
const char16_t* U(const QString& s) {
    return reinterpret_cast<const char16_t*>(s.utf16());
}

// The key ends with a backslash; mapovaniKlice also checks the same key without it and expects the
// same settings file.
const QString KlicProgramu = QStringLiteral("Software\\Brenvik\\Kalmedo\\");

} // namespace

// One object serves the whole run, so the tests share the temporary folder and whatever earlier
// tests stored in it. A new test should use value names of its own, or write before it reads;
// "nikdy_nezapsano" must stay unwritten, or chybejiciHodnota fails.
class TestCfgstore : public QObject {
    Q_OBJECT

    QTemporaryDir m_slozka;
    // The destructor of QLibrary does not unload the library; cleanupTestCase does that
    // explicitly.
    QLibrary m_knihovna;
    // Null until initTestCase has bound them, and unusable again once cleanupTestCase has unloaded
    // the library. The functions report success as 1 and failure as 0; the reading ones deliver
    // the value through their last parameter.
    TRegistryCtiRetezec CtiRetezec = nullptr;
    TRegistryZapisRetezec ZapisRetezec = nullptr;
    TRegistryCtiDatum CtiDatum = nullptr;
    TRegistryZapisDatum ZapisDatum = nullptr;
    TRegistryCtiInteger CtiInteger = nullptr;
    TRegistryZapisInteger ZapisInteger = nullptr;
    TRegistryCtiBoolean CtiBoolean = nullptr;
    TRegistryZapisBoolean ZapisBoolean = nullptr;

    // T is deduced from the member passed in, and the cast checks nothing: a name paired with a
    // member of another signature still binds and goes wrong only when called. QVERIFY2 leaves
    // just this helper, so initTestCase goes on to the next name, but the recorded failure keeps
    // QtTest from running the tests.
    template <typename T> void Vazat(T& funkce, const char* jmeno) {
        funkce = reinterpret_cast<T>(m_knihovna.resolve(jmeno));
        QVERIFY2(funkce, jmeno);
    }

    // Writes through the library and reads back through it; the read value as a QVariant.
    QVariant ZapisACti(const QString& druh, const QString& jmeno, const QVariant& hodnota, bool* zapsano) {
        // Stays invalid unless the read returns 1. That is how the caller tells a failed read from
        // an empty text that was read properly.
        QVariant precteno;
        if (druh == QLatin1String("text")) {
            *zapsano = ZapisRetezec(U(KlicProgramu), U(jmeno), U(hodnota.toString())) == 1;
            const char16_t* t = nullptr;
            // fromUtf16 copies up to the terminating zero, so the QVariant does not depend on how
            // long the library keeps its text.
            if (CtiRetezec(U(KlicProgramu), U(jmeno), &t) == 1)
                precteno = QString::fromUtf16(t);
        } else if (druh == QLatin1String("datum")) {
            *zapsano = ZapisDatum(U(KlicProgramu), U(jmeno), hodnota.toDouble()) == 1;
            // No date row uses -1, so a read that claims success without storing anything shows up
            // as a wrong value.
            double d = -1;
            if (CtiDatum(U(KlicProgramu), U(jmeno), &d) == 1)
                precteno = d;
        } else if (druh == QLatin1String("integer")) {
            *zapsano = ZapisInteger(U(KlicProgramu), U(jmeno), hodnota.toInt()) == 1;
            int32_t n = -1;
            if (CtiInteger(U(KlicProgramu), U(jmeno), &n) == 1)
                precteno = n;
        } else {
            *zapsano = ZapisBoolean(U(KlicProgramu), U(jmeno), static_cast<uint8_t>(hodnota.toInt())) == 1;
            // 99 is neither of the two expected results 0 and 1, so a success report without a
            // stored value fails the comparison.
            uint8_t b = 99;
            if (CtiBoolean(U(KlicProgramu), U(jmeno), &b) == 1)
                precteno = static_cast<int>(b);
        }
        return precteno;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_slozka.isValid());
        // setPath affects only QSettings objects created after it, so both calls come before the
        // library is loaded and used. Without them the tests would write into the user's real
        // settings. The .conf paths checked later assume a Unix platform, where NativeFormat obeys
        // this path.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_slozka.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_slozka.path());
        // The name has no prefix or suffix; QLibrary tries the ones usual on the platform.
        // KALMEDO_DLLS_DIR has to expand to a string literal, because it is joined to the next one
        // at compile time.
        m_knihovna.setFileName(QStringLiteral(KALMEDO_DLLS_DIR "/cfgstore"));
        QVERIFY2(m_knihovna.load(), qPrintable(m_knihovna.errorString()));
        Vazat(CtiRetezec, "RegistryCtiRetezec");
        Vazat(ZapisRetezec, "RegistryZapisRetezec");
        Vazat(CtiDatum, "RegistryCtiDatum");
        Vazat(ZapisDatum, "RegistryZapisDatum");
        Vazat(CtiInteger, "RegistryCtiInteger");
        Vazat(ZapisInteger, "RegistryZapisInteger");
        Vazat(CtiBoolean, "RegistryCtiBoolean");
        Vazat(ZapisBoolean, "RegistryZapisBoolean");
    }

    // From here on the bound function pointers dangle, so nothing may call them after this slot.
    void cleanupTestCase() { QVERIFY(m_knihovna.unload()); }

    // The row tag becomes part of the stored value's name in kruhovaCesta, so tags must differ or
    // two rows would write the same entry.
    void kruhovaCesta_data() {
        QTest::addColumn<QString>("druh");
        QTest::addColumn<QVariant>("hodnota");
        QTest::addColumn<QVariant>("ocekavano");

        const auto text = [](const char* radek, const QString& t) {
            QTest::newRow(radek) << QStringLiteral("text") << QVariant(t) << QVariant(t);
        };
        // An empty text counts as a stored value: the read has to return 1 and give an empty
        // string, unlike a missing value, which returns 0.
        text("text prázdný", QString());
        text("text česky", QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy"));
        text("text cesta", QStringLiteral("/home/uživatel/Zálohy 2024"));
        // These characters have a meaning in an INI file. Written without escaping, the comma
        // could turn the text into a list and the semicolon or quotes could cut or change it.
        text("text s oddělovači INI", QStringLiteral("a, b; c=d [x] \"q\" # ne komentář \\ konec"));
        text("text víceřádkový", QStringLiteral("první\ndruhý\r\ntřetí"));
        // Long enough to reveal a fixed-size buffer on the way, and made of a non-ASCII letter, so
        // a count of bytes taken for a count of characters would show too.
        text("text dlouhý", QString(5000, QChar(0x17E)));
        // Would come back as 42 if the text were turned into a number on the way.
        text("text jako číslo", QStringLiteral("0042"));

        // %g rounds only the tag to six significant digits, not the value: 45123.75 is tagged
        // "datum 45123.8" and 2958465.999988426 "datum 2.95847e+06". The five tags still differ,
        // which the stored names need.
        for (double d : {45123.0, 0.0, -693593.0, 45123.75, 2958465.999988426})
            QTest::addRow("datum %g", d) << QStringLiteral("datum") << QVariant(d) << QVariant(d);

        // The limits -2147483648 and 2147483647 must pass; nepouzitelnaHodnota checks that a
        // number beyond them is refused.
        for (int n : {0, -1, 42, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()})
            QTest::addRow("integer %d", n) << QStringLiteral("integer") << QVariant(n) << QVariant(n);

        QTest::newRow("boolean 0") << QStringLiteral("boolean") << QVariant(0) << QVariant(0);
        QTest::newRow("boolean 1") << QStringLiteral("boolean") << QVariant(1) << QVariant(1);
        // Here the expected value differs from the written one. The test does not fix whether the
        // writing or the reading turns 7 into 1.
        QTest::newRow("boolean 7 čte se 1") << QStringLiteral("boolean") << QVariant(7) << QVariant(1);
    }

    void kruhovaCesta() {
        QFETCH(QString, druh);
        QFETCH(QVariant, hodnota);
        QFETCH(QVariant, ocekavano);
        bool zapsano = false;
        // The tag "integer 42" gives the name "hodnota_integer_42". Tags with Czech letters keep
        // them, so names outside ASCII are tried as well.
        const QString jmeno =
            QStringLiteral("hodnota_") + QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'_');
        const QVariant precteno = ZapisACti(druh, jmeno, hodnota, &zapsano);
        QVERIFY(zapsano);
        // Checked before the comparison, so a failed read is reported as such and not as a wrong
        // value.
        QVERIFY(precteno.isValid());
        if (druh == QLatin1String("datum"))
            QCOMPARE(precteno.toDouble(), ocekavano.toDouble()); // exact: dates are stored as doubles
        else
            QCOMPARE(precteno, ocekavano);
        // A second writer replaces the value.
        if (druh == QLatin1String("integer")) {
            // 5 is in none of the integer rows and n starts at 0, so neither the old value nor an
            // untouched variable can pass for the new one.
            QCOMPARE(ZapisInteger(U(KlicProgramu), U(jmeno), 5), uint8_t(1));
            int32_t n = 0;
            QCOMPARE(CtiInteger(U(KlicProgramu), U(jmeno), &n), uint8_t(1));
            QCOMPARE(n, 5);
        }
    }

    void chybejiciHodnota_data() {
        QTest::addColumn<QString>("klic");
        QTest::addColumn<QString>("jmeno");
        // Three ways to find nothing: a known key without this name, a key under which nothing was
        // written, and an empty name.
        QTest::newRow("chybí jméno") << KlicProgramu << QStringLiteral("nikdy_nezapsano");
        QTest::newRow("chybí klíč") << QStringLiteral("Software\\Brenvik\\NikdyNebyl\\")
                                    << QStringLiteral("x");
        QTest::newRow("prázdné jméno") << KlicProgramu << QString();
    }

    void chybejiciHodnota() {
        QFETCH(QString, klic);
        QFETCH(QString, jmeno);
        // Each output variable starts with a recognisable value. A read that returns 0 must leave
        // it alone, so a caller can put its default there beforehand.
        const char16_t nedotceno[] = u"nedotčeno";
        const char16_t* t = nedotceno;
        double d = -7.5;
        int32_t n = -77;
        uint8_t b = 42;
        QCOMPARE(CtiRetezec(U(klic), U(jmeno), &t), uint8_t(0));
        QCOMPARE(CtiDatum(U(klic), U(jmeno), &d), uint8_t(0));
        QCOMPARE(CtiInteger(U(klic), U(jmeno), &n), uint8_t(0));
        QCOMPARE(CtiBoolean(U(klic), U(jmeno), &b), uint8_t(0));
        // Compares the addresses, not the texts: t must still point at this very array.
        QCOMPARE(t, nedotceno);
        QCOMPARE(d, -7.5);
        QCOMPARE(n, -77);
        QCOMPARE(b, uint8_t(42));
        // Null pointers for the key, the name or the result must give 0 and not a crash.
        QCOMPARE(CtiRetezec(nullptr, nullptr, &t), uint8_t(0));
        QCOMPARE(CtiInteger(U(klic), U(jmeno), nullptr), uint8_t(0));
    }

    void prazdneJmenoSeNezapise() {
        // The first call passes a pointer to an empty string, the second a null pointer; both must
        // be refused without a write.
        QCOMPARE(ZapisRetezec(U(KlicProgramu), U(QString()), U(QStringLiteral("x"))), uint8_t(0));
        QCOMPARE(ZapisInteger(U(KlicProgramu), nullptr, 1), uint8_t(0));
    }

    // Values written by someone else that are not of the kind asked for.
    void nepouzitelnaHodnota_data() {
        QTest::addColumn<QString>("druh");
        QTest::addColumn<QString>("ulozeno");
        QTest::newRow("integer z textu") << QStringLiteral("integer") << QStringLiteral("deset");
        // Fits into 64 bits but not into 32. Cut down to 32 bits it would read as 1215752191, a
        // believable wrong number, so the read has to fail instead.
        QTest::newRow("integer mimo 32 bitů") << QStringLiteral("integer") << QStringLiteral("99999999999");
        // Dates are stored as numbers, so a date written out as text is not understood and must
        // not be converted in part.
        QTest::newRow("datum z textu") << QStringLiteral("datum") << QStringLiteral("30.12.1899");
        QTest::newRow("boolean z textu") << QStringLiteral("boolean") << QStringLiteral("ano");
    }

    void nepouzitelnaHodnota() {
        QFETCH(QString, druh);
        QFETCH(QString, ulozeno);
        {
            // Writes through QSettings directly, past the library. sync() and the status check
            // make sure the text really is stored; otherwise the 0 expected below could simply
            // mean a missing value. The rows share the name "cizi", each replacing the text of the
            // one before.
            QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brenvik"),
                        QStringLiteral("Kalmedo"));
            s.setValue(QStringLiteral("cizi"), ulozeno);
            s.sync();
            QCOMPARE(s.status(), QSettings::NoError);
        }
        double d = -7.5;
        int32_t n = -77;
        uint8_t b = 42;
        // One read runs per row, chosen by druh; its own variable is the one that could have been
        // spoiled, the other two pass untouched.
        if (druh == QLatin1String("integer"))
            QCOMPARE(CtiInteger(U(KlicProgramu), u"cizi", &n), uint8_t(0));
        else if (druh == QLatin1String("datum"))
            QCOMPARE(CtiDatum(U(KlicProgramu), u"cizi", &d), uint8_t(0));
        else
            QCOMPARE(CtiBoolean(U(KlicProgramu), u"cizi", &b), uint8_t(0));
        QCOMPARE(d, -7.5);
        QCOMPARE(n, -77);
        QCOMPARE(b, uint8_t(42));
    }

    void mapovaniKlice_data() {
        QTest::addColumn<QString>("klic");
        QTest::addColumn<QString>("soubor"); // relative to the settings folder
        QTest::addColumn<QString>("organizace");
        QTest::addColumn<QString>("aplikace");
        QTest::addColumn<QString>("skupina");
        QTest::newRow("klíč programu") << KlicProgramu << "Brenvik/Kalmedo.conf"
                                       << "Brenvik"
                                       << "Kalmedo"
                                       << "";
        QTest::newRow("klíč bez koncového lomítka") << "Software\\Brenvik\\Kalmedo"
                                                    << "Brenvik/Kalmedo.conf"
                                                    << "Brenvik"
                                                    << "Kalmedo"
                                                    << "";
        QTest::newRow("podklíč") << "Software\\Brenvik\\Kalmedo\\Zalohy\\Posledni\\"
                                 << "Brenvik/Kalmedo.conf"
                                 << "Brenvik"
                                 << "Kalmedo"
                                 << "Zalohy/Posledni";
        // Software is recognised in capitals too, and spaces stay in the folder and file names.
        QTest::newRow("jiná firma") << "SOFTWARE\\Jina Firma\\Program 2\\Okna"
                                    << "Jina Firma/Program 2.conf"
                                    << "Jina Firma"
                                    << "Program 2"
                                    << "Okna";
        // A key that does not begin with Software goes whole into the group, in a common
        // cfgstore.conf directly in the settings folder.
        QTest::newRow("jiný klíč") << "Nastaveni\\Okna"
                                   << "cfgstore.conf"
                                   << "cfgstore"
                                   << ""
                                   << "Nastaveni/Okna";
    }

    void mapovaniKlice() {
        QFETCH(QString, klic);
        QFETCH(QString, soubor);
        QFETCH(QString, organizace);
        QFETCH(QString, aplikace);
        QFETCH(QString, skupina);
        const QString jmeno = QStringLiteral("adresar_zalohy");
        // The tag makes the value unique. The first two rows write the same name in the same file,
        // so a fixed text left by the first would let the second pass without a write.
        const QString hodnota = QStringLiteral("/zálohy/") + QString::fromUtf8(QTest::currentDataTag());
        QCOMPARE(ZapisRetezec(U(klic), U(jmeno), U(hodnota)), uint8_t(1));
        // The file must exist as soon as the write returns, so the library may not leave the
        // writing for later.
        QVERIFY2(QFile::exists(m_slozka.filePath(soubor)), qPrintable(soubor));
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, organizace, aplikace);
        // Confirms that organizace and aplikace lead to the file named in the row; otherwise the
        // value would be sought elsewhere. An empty skupina below means the top level of the file.
        QCOMPARE(s.fileName(), m_slozka.filePath(soubor));
        s.beginGroup(skupina);
        QCOMPARE(s.value(jmeno).toString(), hodnota);
    }

    // What the backup command stores: its folder as text, today as a date.
    void hodnotyZalohy() {
        QCOMPARE(ZapisRetezec(U(KlicProgramu), u"adresar_zalohy", u"/home/jana/Zálohy"), uint8_t(1));
        QCOMPARE(ZapisDatum(U(KlicProgramu), u"datum_zalohy", 45321.0), uint8_t(1));
        // Reads with plain QSettings, so the values must lie there in a form other code can use
        // without the library: a string and a number.
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brenvik"),
                    QStringLiteral("Kalmedo"));
        QCOMPARE(s.value(QStringLiteral("adresar_zalohy")).toString(), QStringLiteral("/home/jana/Zálohy"));
        QCOMPARE(s.value(QStringLiteral("datum_zalohy")).toDouble(), 45321.0);
    }

    // The text handed out belongs to the library, not to the settings object it came from.
    void platnostTextu() {
        const QString prvni = QStringLiteral("první hodnota, která musí vydržet");
        QCOMPARE(ZapisRetezec(U(KlicProgramu), u"platnost", U(prvni)), uint8_t(1));
        const char16_t* t = nullptr;
        QCOMPARE(CtiRetezec(U(KlicProgramu), u"platnost", &t), uint8_t(1));
        {
            // Change the stored value behind the library's back and churn the heap.
            QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brenvik"),
                        QStringLiteral("Kalmedo"));
            s.setValue(QStringLiteral("platnost"), QStringLiteral("jiná"));
            s.sync();
            // A thousand strings of 64 letters, x, y and z in turn, are likely to overwrite memory
            // that was just freed. If t pointed into a released buffer, the comparison after the
            // block would probably fail.
            QStringList smeti;
            for (int i = 0; i < 1000; ++i)
                smeti << QString(64, QChar(u'x' + i % 3));
        }
        // Done before the next read of the same name. Whether t outlives that read is not tested,
        // so callers should not count on it.
        QCOMPARE(QString::fromUtf16(t), prvni);

        const char16_t* t2 = nullptr;
        // The second read must fetch the changed value, not repeat the text handed out before.
        QCOMPARE(CtiRetezec(U(KlicProgramu), u"platnost", &t2), uint8_t(1));
        QCOMPARE(QString::fromUtf16(t2), QStringLiteral("jiná"));
    }

    void zapisDoNezapisovatelnehoMista() {
        // The organisation's folder is a plain file, so its settings file cannot be created.
        QFile prekazka(m_slozka.filePath(QStringLiteral("Zamceno")));
        // A folder cannot be created where a file of that name stands. This also holds for a user
        // with full rights, whom a read-only folder would not stop.
        QVERIFY(prekazka.open(QIODevice::WriteOnly));
        prekazka.close();
        const QString klic = QStringLiteral("Software\\Zamceno\\Program\\");
        // The failure has to reach the caller as 0; a write that only changed values in memory
        // would wrongly return 1.
        QCOMPARE(ZapisRetezec(U(klic), u"x", u"y"), uint8_t(0));
        QCOMPARE(ZapisInteger(U(klic), u"n", 1), uint8_t(0));
    }

    // The settings may hold a server password: a new settings file is readable by its owner only,
    // also after later writes; an existing one keeps the permissions its owner gave it.
    void souborJenProVlastnika_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("predtim"); // -1: no file yet
        QTest::addColumn<int>("potom");
        // Permissions travel through the table as int, which leaves -1 free to mean that no file
        // exists.
        const int vlastnik = int(QFile::ReadOwner | QFile::WriteOwner);
        const int skupina = vlastnik | int(QFile::ReadGroup);
        QTest::newRow("nový soubor") << "Novy" << -1 << vlastnik;
        QTest::newRow("existující čitelný skupinou") << "Skupina" << skupina << skupina;
    }
    void souborJenProVlastnika() {
        QFETCH(QString, program);
        QFETCH(int, predtim);
        QFETCH(int, potom);
        // QFile::permissions() also reports what the current user may do, in separate bits. The
        // mask drops those, leaving owner, group and others to compare.
        const QFile::Permissions maska = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                         QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        const QString soubor = m_slozka.filePath(QStringLiteral("Soukromi/%1.conf").arg(program));
        if (predtim >= 0) {
            QVERIFY(QDir().mkpath(QFileInfo(soubor).absolutePath()));
            QFile f(soubor);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            // Set after the file is created, since the permissions of a new file depend on the
            // process settings.
            QVERIFY(QFile::setPermissions(soubor, QFile::Permissions(predtim)));
        }
        const QString klic = QStringLiteral("Software\\Soukromi\\%1\\").arg(program);
        QCOMPARE(ZapisRetezec(U(klic), u"db_heslo", u"tajne"), uint8_t(1));
        QCOMPARE(int(QFile::permissions(soubor) & maska), potom);
        // The second write matters: rewriting a settings file can mean replacing it with a new
        // one, which could bring back default permissions.
        QCOMPARE(ZapisDatum(U(klic), u"datum", 45000.0), uint8_t(1));
        QCOMPARE(int(QFile::permissions(soubor) & maska), potom);
        const char16_t* t = nullptr;
        // The narrowed permissions must not keep the library from reading its own file.
        QCOMPARE(CtiRetezec(U(klic), u"db_heslo", &t), uint8_t(1));
        QCOMPARE(QString::fromUtf16(t), QStringLiteral("tajne"));
    }
};

// Starts a QCoreApplication without any GUI, so these tests need no display.
QTEST_GUILESS_MAIN(TestCfgstore)
#include "tst_cfgstore.moc"
