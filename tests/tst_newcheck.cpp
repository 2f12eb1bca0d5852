// The real newcheck library, loaded from Dlls/ as the program loads it, with its settings in a
// temporary folder and its version file served from disk or by a local HTTP server.
#include "DllRozhrani.h"
#include "ModalniDialog.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace TestPomoc;

namespace {

// The pointer leads into the string's own buffer: it is valid while s lives unchanged, and for a
// temporary just to the end of the call it is passed to.
const char16_t* U(const QString& s) {
    return reinterpret_cast<const char16_t*>(s.utf16());
}

const QString Produkt = QStringLiteral("Kalmedo");

// The test's view of the settings that the library keeps, with one group per product. initTestCase
// must have redirected the paths first, otherwise this would open the settings of the user running
// the test.
QSettings NastaveniKontroly() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Brenvik"),
                     QStringLiteral("newcheck"));
}

// kontrolovat: true/false, or an invalid QVariant to leave it unset; adresa: empty leaves it unset.
void Nastav(const QVariant& kontrolovat, const QString& adresa) {
    // The whole group goes first, so that a key set by an earlier row can't pass for a default in
    // this one. sync() at the end writes the values out before the library looks for them.
    QSettings s = NastaveniKontroly();
    s.remove(Produkt);
    s.beginGroup(Produkt);
    if (kontrolovat.isValid())
        s.setValue(QStringLiteral("kontrolovat"), kontrolovat.toBool());
    if (!adresa.isEmpty())
        s.setValue(QStringLiteral("adresa"), adresa);
    s.endGroup();
    s.sync();
}

// A one-shot HTTP server on 127.0.0.1: answers each request with `odpoved`, or never answers
// when it is empty.
class THttpServer {
public:
    // The server has no thread of its own: its signals are handled in the test's thread, so it can
    // answer only while the library, waiting for the reply, lets events run. The sockets belong to
    // m_server and go with it.
    explicit THttpServer(QByteArray odpoved) : m_odpoved(std::move(odpoved)) {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                s->setParent(&m_server);
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // A request may arrive in pieces, so it is collected and answered once the
                    // blank line that ends the headers is there. With an empty answer the
                    // connection stays open and silent.
                    m_prijato += s->readAll();
                    if (!m_odpoved.isEmpty() && m_prijato.contains("\r\n\r\n")) {
                        s->write(m_odpoved);
                        // Closes after the written bytes have been sent, so the answer isn't cut
                        // short.
                        s->disconnectFromHost();
                    }
                });
            }
        });
    }
    // No port is given, so the system picks a free one and parallel runs don't collide. Adresa()
    // therefore makes sense only after this has succeeded.
    bool Spust() { return m_server.listen(QHostAddress::LocalHost); }
    QString Adresa(const QString& cesta) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(cesta);
    }
    const QByteArray& Prijato() const { return m_prijato; }

private:
    QTcpServer m_server;
    QByteArray m_odpoved;
    QByteArray m_prijato;
};

// The length is in bytes, not characters: "<html>Stránka</html>" has 20 characters but 21 bytes in
// UTF-8. Too small a number would cut the body, too large a one would leave the client waiting.
QByteArray HttpOdpoved(const QByteArray& stav, const QByteArray& telo) {
    return "HTTP/1.1 " + stav + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
           QByteArray::number(telo.size()) + "\r\nConnection: close\r\n\r\n" + telo;
}

} // namespace

// Each test writes the settings with Nastav(), calls the library through the resolved pointers and
// checks what it returned, showed or stored. Version files and settings both lie in m_slozka,
// which is removed with the object.
class TestNewcheck : public QObject {
    Q_OBJECT

    QTemporaryDir m_slozka;
    QLibrary m_knihovna;
    // Null until initTestCase resolves them, and no longer usable once cleanupTestCase has
    // unloaded the library.
    TVratVerzi VratVerzi = nullptr;
    TZobrazUpdateFormOdVerze ZobrazUpdateFormOdVerze = nullptr;
    TNastaveniKontroly NastaveniKontrolyDll = nullptr;

    QString VerzniSoubor(const QString& jmeno, const QByteArray& obsah) {
        const QString cesta = m_slozka.filePath(jmeno);
        QFile f(cesta);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(obsah) != obsah.size())
            return {};
        return QUrl::fromLocalFile(cesta).toString();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_slozka.isValid());
        // Has to come before the first QSettings object is made, here or in the library, because
        // setPath() doesn't affect objects that already exist.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_slozka.filePath("nastaveni"));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_slozka.filePath("nastaveni"));
        m_knihovna.setFileName(QStringLiteral(KALMEDO_DLLS_DIR "/newcheck"));
        QVERIFY2(m_knihovna.load(), qPrintable(m_knihovna.errorString()));
        VratVerzi = reinterpret_cast<TVratVerzi>(m_knihovna.resolve("VratVerzi"));
        ZobrazUpdateFormOdVerze =
            reinterpret_cast<TZobrazUpdateFormOdVerze>(m_knihovna.resolve("ZobrazUpdateFormOdVerze"));
        // The member's name differs from the exported one because NastaveniKontroly() above is the
        // test's own access to the settings.
        NastaveniKontrolyDll = reinterpret_cast<TNastaveniKontroly>(m_knihovna.resolve("NastaveniKontroly"));
        QVERIFY(VratVerzi);
        QVERIFY(ZobrazUpdateFormOdVerze);
        QVERIFY(NastaveniKontrolyDll);
    }

    void cleanup() { ZavriModalniOkna(); }

    void cleanupTestCase() { m_knihovna.unload(); }

    void vratVerziZeSouboru_data() {
        // A QVariant and not a bool, as there are three states: on, off and never set.
        QTest::addColumn<QVariant>("kontrolovat");
        QTest::addColumn<QString>("adresa"); // "soubor": the file below; "chybi": a missing file
        QTest::addColumn<QByteArray>("obsah");
        QTest::addColumn<bool>("ocekavano");
        QTest::addColumn<int>("verze");

        const QByteArray dobry = "verze=9\nadresa=https://example.org/kalmedo/stahnout\n";
        const QVariant zap(true), vyp(false), nenastaveno;
        QTest::newRow("zapnuto") << zap << "soubor" << dobry << true << 9;
        // A missing switch counts as on; a missing address, two rows below, means that there is
        // nothing to ask.
        QTest::newRow("kontrola nenastavena: zapnuta") << nenastaveno << "soubor" << dobry << true << 9;
        QTest::newRow("vypnuto") << vyp << "soubor" << dobry << false << 0;
        QTest::newRow("adresa nenastavena") << zap << "" << dobry << false << 0;
        QTest::newRow("soubor chybí") << zap << "chybi" << dobry << false << 0;
        QTest::newRow("nepodporované schéma") << zap << "ftp://127.0.0.1/verze.txt" << dobry << false << 0;
        // The address has to be a URL even for a file on disk: a plain path is refused like an
        // unsupported scheme.
        QTest::newRow("holá cesta bez schématu") << zap << "/tmp/verze.txt" << dobry << false << 0;
        // The reader has to cope with a byte order mark, Windows line ends, blank lines, comments
        // begun by # or ;, capitals in the name and blanks around the sign, and still find 12.
        QTest::newRow("BOM, CRLF, komentáře, velká písmena")
            << zap << "soubor" << QByteArray("\xEF\xBB\xBF# Kalmedo\r\n\r\n; poznámka\r\n  Verze = 12 \r\n")
            << true << 12;
        QTest::newRow("neznámé jméno se přeskočí")
            << zap << "soubor" << QByteArray("produkt=Kalmedo\nverze=3\n") << true << 3;
        // Zero is a valid version, so success shows in the return value and not in the number.
        QTest::newRow("verze 0") << zap << "soubor" << QByteArray("verze=0") << true << 0;
        QTest::newRow("prázdný soubor") << zap << "soubor" << QByteArray() << false << 0;
        QTest::newRow("bez verze") << zap << "soubor" << QByteArray("adresa=https://example.org/\n") << false
                                   << 0;
        QTest::newRow("verze není číslo") << zap << "soubor" << QByteArray("verze=devět\n") << false << 0;
        QTest::newRow("verze se čtyřmi čísly")
            << zap << "soubor" << QByteArray("verze=1.9.0.0\n") << false << 0;
        QTest::newRow("záporná verze") << zap << "soubor" << QByteArray("verze=-1\n") << false << 0;
        // The result is a 32-bit signed number, at most 2147483647; a larger one must be refused
        // and not wrapped round.
        QTest::newRow("verze přes 32 bitů")
            << zap << "soubor" << QByteArray("verze=99999999999\n") << false << 0;
        // Unlike an unknown name, a line that is neither a comment nor name=value spoils the whole
        // file, even after a good version. That is how an error page served in place of the file
        // is recognised.
        QTest::newRow("řádek bez rovnítka")
            << zap << "soubor" << QByteArray("verze=3\nnesmysl\n") << false << 0;
        QTest::newRow("HTML místo souboru")
            << zap << "soubor" << QByteArray("<html><body>404</body></html>") << false << 0;
        // 8 and 70000 bytes make 70008, over the limit of 65536. The rest is one long comment, so
        // the size is the only reason to refuse this file.
        QTest::newRow("přes 64 KiB") << zap << "soubor" << (QByteArray("verze=3\n") + QByteArray(70000, '#'))
                                     << false << 0;
    }

    void vratVerziZeSouboru() {
        QFETCH(QVariant, kontrolovat);
        QFETCH(QString, adresa);
        QFETCH(QByteArray, obsah);
        QFETCH(bool, ocekavano);
        QFETCH(int, verze);

        const QString soubor = VerzniSoubor(QStringLiteral("verze.txt"), obsah);
        QVERIFY(!soubor.isEmpty());
        // The two words from the table are replaced by real addresses in the temporary folder;
        // anything else is stored as it stands.
        if (adresa == QLatin1String("soubor"))
            adresa = soubor;
        else if (adresa == QLatin1String("chybi"))
            adresa = QUrl::fromLocalFile(m_slozka.filePath(QStringLiteral("neni.txt"))).toString();
        Nastav(kontrolovat, adresa);

        // A value that no row expects: if it is still there after a failure, the library left the
        // caller's variable alone.
        int32_t nejnovejsi = -77;
        QCOMPARE(VratVerzi(U(Produkt), &nejnovejsi) != 0, ocekavano);
        QCOMPARE(nejnovejsi, ocekavano ? verze : -77);
    }

    void vratVerziJinyProdukt() {
        Nastav(true, VerzniSoubor(QStringLiteral("verze.txt"), "verze=9\n"));
        int32_t nejnovejsi = -77;
        // The address is stored for Produkt alone, so another name finds none. Empty or null names
        // and a null result pointer must give 0 too, with nothing written.
        QCOMPARE(VratVerzi(u"JinyProdukt", &nejnovejsi), uint8_t(0));
        QCOMPARE(VratVerzi(u"", &nejnovejsi), uint8_t(0));
        QCOMPARE(VratVerzi(nullptr, &nejnovejsi), uint8_t(0));
        QCOMPARE(VratVerzi(U(Produkt), nullptr), uint8_t(0));
        QCOMPARE(nejnovejsi, -77);
    }

    void vratVerziPresHttp_data() {
        QTest::addColumn<QByteArray>("odpoved");
        QTest::addColumn<bool>("ocekavano");
        QTest::addColumn<int>("verze");
        QTest::newRow("200") << HttpOdpoved("200 OK", "verze=7\nadresa=https://example.org/\n") << true << 7;
        // The body is a good version file, so it is the status alone that has to make the library
        // refuse it.
        QTest::newRow("404") << HttpOdpoved("404 Not Found", "verze=7\n") << false << 0;
        QTest::newRow("500") << HttpOdpoved("500 Internal Server Error", "verze=7\n") << false << 0;
        QTest::newRow("200 s nesmyslem") << HttpOdpoved("200 OK", "<html>Stránka</html>") << false << 0;
    }

    void vratVerziPresHttp() {
        QFETCH(QByteArray, odpoved);
        QFETCH(bool, ocekavano);
        QFETCH(int, verze);
        THttpServer server(odpoved);
        QVERIFY(server.Spust());
        Nastav(true, server.Adresa(QStringLiteral("/kalmedo/verze.txt")));
        int32_t nejnovejsi = -77;
        QCOMPARE(VratVerzi(U(Produkt), &nejnovejsi) != 0, ocekavano);
        QCOMPARE(nejnovejsi, ocekavano ? verze : -77);
        // Shows that the path from the settings reached the server, and so that the rows expecting
        // a failure failed on the answer and not for want of a request.
        QVERIFY(server.Prijato().startsWith("GET /kalmedo/verze.txt HTTP/1.1\r\n"));
    }

    void vratVerziServerMlci() {
        // An empty answer makes the server accept the request and then say nothing.
        THttpServer server({});
        QVERIFY(server.Spust());
        Nastav(true, server.Adresa(QStringLiteral("/verze.txt")));
        int32_t nejnovejsi = -77;
        QElapsedTimer hodiny;
        hodiny.start();
        QCOMPARE(VratVerzi(U(Produkt), &nejnovejsi), uint8_t(0));
        const qint64 ms = hodiny.elapsed();
        qInfo("VratVerzi gave up on a silent server after %lld ms", ms);
        QVERIFY(!server.Prijato().isEmpty()); // the request did arrive; the answer never came
        // The bound is well above the few seconds expected, to allow for a slow machine, yet low
        // enough to notice a library that waits without a limit of its own.
        QVERIFY2(ms < 10000, "the library's own time-out is a few seconds");
        QCOMPARE(nejnovejsi, -77);
    }

    void vratVerziServerNebezi() {
        quint16 port = 0;
        {
            // The system assigns a free port, and the end of the block closes the server again.
            // The port is then known to have been usable but has no listener, so the connection is
            // refused.
            QTcpServer volny;
            QVERIFY(volny.listen(QHostAddress::LocalHost));
            port = volny.serverPort();
        }
        Nastav(true, QStringLiteral("http://127.0.0.1:%1/verze.txt").arg(port));
        int32_t nejnovejsi = -77;
        QCOMPARE(VratVerzi(U(Produkt), &nejnovejsi), uint8_t(0));
        QCOMPARE(nejnovejsi, -77);
    }

    void nastaveniPresDialog() {
        // The three rounds below build on each other: the first starts with nothing stored, the
        // second expects what the first saved, and the third changes that again.
        Nastav(QVariant(), QString());
        QWidget vlastnik;
        vlastnik.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vlastnik));

        // First time: the defaults are shown; the user switches the check off and enters an address.
        const QString adresa = QStringLiteral("https://example.org/kalmedo/verze.txt");
        bool videl = false, puvodneZaskrtnuto = false;
        // Starts as "?" so that the empty address expected later must have been read from the
        // dialog.
        QString puvodniAdresa = QStringLiteral("?");
        QWidget* rodic = nullptr;
        NaModalnimOkne([&](QWidget* w) {
            auto* cb = w->findChild<QCheckBox*>(QStringLiteral("cbKontrolovat"));
            auto* ed = w->findChild<QLineEdit*>(QStringLiteral("edAdresa"));
            auto* ok = w->findChild<QPushButton*>(QStringLiteral("btnOK"));
            videl = w->objectName() == QLatin1String("NastaveniKontroly") && cb && ed && ok;
            rodic = w->parentWidget();
            // A dialog without the expected parts is closed at once, as the blocked call would
            // otherwise not return; the check of videl then reports it.
            if (!videl) {
                w->close();
                return;
            }
            puvodneZaskrtnuto = cb->isChecked();
            puvodniAdresa = ed->text();
            cb->setChecked(false);
            // The added blanks must be gone from the stored value, which is compared with the bare
            // address.
            ed->setText(QStringLiteral("  ") + adresa + QStringLiteral(" "));
            ok->click();
        });
        QCOMPARE(NastaveniKontrolyDll(&vlastnik, U(Produkt)), uint8_t(1));
        QVERIFY(videl);
        QCOMPARE(rodic, &vlastnik);
        QVERIFY(puvodneZaskrtnuto);
        QCOMPARE(puvodniAdresa, QString());
        {
            // Opened anew in its own block, so the values come from the settings and not from an
            // object the test filled.
            QSettings s = NastaveniKontroly();
            s.beginGroup(Produkt);
            QCOMPARE(s.value(QStringLiteral("kontrolovat")).toBool(), false);
            QCOMPARE(s.value(QStringLiteral("adresa")).toString(), adresa);
        }

        // Second time: the saved values are shown; changes made and then cancelled are not kept.
        bool zaskrtnuto = true;
        // The flag above starts true and this text empty, the opposite of what is expected, so a
        // dialog that wasn't read can't pass.
        QString zobrazenaAdresa;
        NaModalnimOkne([&](QWidget* w) {
            auto* cb = w->findChild<QCheckBox*>(QStringLiteral("cbKontrolovat"));
            auto* ed = w->findChild<QLineEdit*>(QStringLiteral("edAdresa"));
            auto* zrusit = w->findChild<QPushButton*>(QStringLiteral("btnZrusit"));
            if (!cb || !ed || !zrusit) {
                w->close();
                return;
            }
            zaskrtnuto = cb->isChecked();
            zobrazenaAdresa = ed->text();
            cb->setChecked(true);
            ed->setText(QStringLiteral("file:///jinam"));
            zrusit->click();
        });
        // Cancelling returns 1 as well: the result says that the dialog was shown, not that its
        // values were accepted. No owner is given this time, which must work too.
        QCOMPARE(NastaveniKontrolyDll(nullptr, U(Produkt)), uint8_t(1));
        QCOMPARE(zaskrtnuto, false);
        QCOMPARE(zobrazenaAdresa, adresa);
        {
            QSettings s = NastaveniKontroly();
            s.beginGroup(Produkt);
            QCOMPARE(s.value(QStringLiteral("kontrolovat")).toBool(), false);
            QCOMPARE(s.value(QStringLiteral("adresa")).toString(), adresa);
        }

        // Switched on again through the dialog, VratVerzi then reads the file.
        const QString soubor = VerzniSoubor(QStringLiteral("verze_dialog.txt"), "verze=4\n");
        NaModalnimOkne([&](QWidget* w) {
            auto* cb = w->findChild<QCheckBox*>(QStringLiteral("cbKontrolovat"));
            auto* ed = w->findChild<QLineEdit*>(QStringLiteral("edAdresa"));
            auto* ok = w->findChild<QPushButton*>(QStringLiteral("btnOK"));
            if (!cb || !ed || !ok) {
                w->close();
                return;
            }
            cb->setChecked(true);
            ed->setText(soubor);
            ok->click();
        });
        QCOMPARE(NastaveniKontrolyDll(&vlastnik, U(Produkt)), uint8_t(1));
        int32_t nejnovejsi = -77;
        QCOMPARE(VratVerzi(U(Produkt), &nejnovejsi), uint8_t(1));
        QCOMPARE(nejnovejsi, 4);

        // No callback is registered here: with an empty product name the function must return 0
        // without opening a dialog.
        QCOMPARE(NastaveniKontrolyDll(&vlastnik, u""), uint8_t(0));
    }

    void aktualizace_data() {
        QTest::addColumn<QString>("obsah"); // empty: no version file
        QTest::addColumn<int>("bezici");
        QTest::addColumn<QString>("nejnovejsi");
        QTest::addColumn<QString>("stav");
        QTest::addColumn<QString>("odkaz"); // the link's target; empty: no link

        const QString novejsi = QStringLiteral("Na webu je nová verze programu.");
        const QString posledni = QStringLiteral("Používáte poslední verzi programu.");
        QTest::newRow("novější verze")
            << "verze=9\nadresa=https://example.org/kalmedo/stahnout\n"
            << 1 << "Nejnovější verze: 9" << novejsi << "https://example.org/kalmedo/stahnout";
        // The link is offered even when the running version is the latest; only the sentence about
        // the state differs.
        QTest::newRow("stejná verze") << "verze=1\nadresa=https://example.org/k\n"
                                      << 1 << "Nejnovější verze: 1" << posledni << "https://example.org/k";
        // A quote and a tag in the address could end the href early and add markup to the label,
        // so such an address must give no link. The next row expects the same for a scheme other
        // than the web's.
        QTest::newRow("adresa se značkami") << "verze=9\nadresa=https://example.org/a?x=\"><b>y</b>\n"
                                            << 1 << "Nejnovější verze: 9" << novejsi << "";
        QTest::newRow("adresa není webová") << "verze=9\nadresa=javascript:alert(1)\n"
                                            << 1 << "Nejnovější verze: 9" << novejsi << "";
        QTest::newRow("bez souboru")
            << "" << 1 << "Nejnovější verze: nezjištěna"
            << "Nejnovější verzi se nepodařilo zjistit. Zkontrolujte nastavení kontroly "
               "aktualizací a připojení k síti."
            << "";
    }

    void aktualizace() {
        QFETCH(QString, obsah);
        QFETCH(int, bezici);
        QFETCH(QString, nejnovejsi);
        QFETCH(QString, stav);
        QFETCH(QString, odkaz);

        const QString soubor =
            obsah.isEmpty() ? QUrl::fromLocalFile(m_slozka.filePath(QStringLiteral("neni.txt"))).toString()
                            : VerzniSoubor(QStringLiteral("verze_akt.txt"), obsah.toUtf8());
        // The explicit command looks even when the check at start-up is off.
        Nastav(false, soubor);

        bool videl = false;
        QString videnaBezici, videnaNejnovejsi, videnyStav, videnyOdkaz;
        NaModalnimOkne([&](QWidget* w) {
            videl = w->objectName() == QLatin1String("ZobrazUpdateFormOdVerze");
            // A missing label reads as an empty text, which none of the rows expects, so the
            // comparison reports it.
            const auto text = [w](const char* jmeno) {
                auto* l = w->findChild<QLabel*>(QLatin1String(jmeno));
                return l ? l->text() : QString();
            };
            videnaBezici = text("lblPouzivanaVerze");
            videnaNejnovejsi = text("lblNejnovejsiVerze");
            videnyStav = text("lblStav");
            if (auto* l = w->findChild<QLabel*>(QStringLiteral("lblAdresa"))) {
                // The link target as the label would open it.
                const QString html = l->text();
                const qsizetype od = html.indexOf(QLatin1String("href=\""));
                if (od >= 0) {
                    const qsizetype start = od + 6;
                    videnyOdkaz = html.mid(start, html.indexOf(u'"', start) - start);
                }
                // Puts a sentence in place of the address, one that no row expects, so the failed
                // comparison names the reason. It applies to rows without a link as well; the
                // check for a drawn tag below works the same way.
                if (!l->openExternalLinks())
                    videnyOdkaz = QStringLiteral("(odkaz se neotevírá)");
                if (html.contains(QLatin1String("<b>")))
                    videnyOdkaz = QStringLiteral("(značka z adresy se vykreslila)");
            }
            if (auto* b = w->findChild<QPushButton*>(QStringLiteral("btnZavrit")))
                b->click();
            else
                w->close();
        });
        // The return value is 0 in each row, whether or not a newer version was found; the outcome
        // is told by the dialog alone.
        QCOMPARE(ZobrazUpdateFormOdVerze(U(Produkt), bezici), uint8_t(0));
        QVERIFY(videl);
        QCOMPARE(videnaBezici, QStringLiteral("Používaná verze: %1").arg(bezici));
        QCOMPARE(videnaNejnovejsi, nejnovejsi);
        QCOMPARE(videnyStav, stav);
        // The label holds HTML, where an ampersand in an address is written as &amp;, so it is
        // turned back before the comparison.
        QCOMPARE(videnyOdkaz.replace(QLatin1String("&amp;"), QLatin1String("&")), odkaz);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

// The library opens widgets, so a full QApplication is needed here.
QTEST_MAIN(TestNewcheck)
#include "tst_newcheck.moc"
