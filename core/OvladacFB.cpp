/*
 * Runs SQL for Qt directly through the Firebird client API: the driver holds one attachment and at
 * most one transaction, and each result holds one prepared statement. prepare() describes the
 * columns and parameters and makes buffers for them, exec() binds the values, runs the statement
 * and copies its rows into memory, and fetching then merely moves a position over that copy. Work
 * therefore goes open, transaction, prepare, exec; in the reading mode open() starts the
 * transaction itself. Results register with the driver so that close() can drop their statements
 * before the transaction and the attachment end.
 */
#include "OvladacFB.h"

#include "KlientFB.h"

#include <QDateTime>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ibase.h>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

static_assert(std::is_same_v<isc_db_handle, unsigned int> && std::is_same_v<isc_tr_handle, unsigned int>,
              "the driver keeps the engine's handles as unsigned int");

namespace {

// The engine counts dates in days from 17 November 1858 and times in ten-thousandths of a second.
const QDate NultyDen(1858, 11, 17);

// A descriptor of a statement's columns or parameters with room for their values.
class TPopis {
public:
    // The new descriptor is zeroed and replaces the old one with all its descriptions, so the
    // engine must describe the statement again afterwards. XSQLDA already contains one entry,
    // hence the minimum of 1 even for a statement without columns.
    void Alokuj(short pocet) {
        m_da.reset(static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(std::max<short>(pocet, 1)))));
        if (!m_da)
            throw std::bad_alloc();
        m_da->version = SQLDA_VERSION1;
        m_da->sqln = std::max<short>(pocet, 1);
    }
    XSQLDA* Da() const { return m_da.get(); }
    // The count the engine reported (sqld), which may exceed the entries there is room for (sqln).
    // Until the descriptor has been enlarged to match, Var() must not be called for every index
    // below this count.
    short Pocet() const { return m_da ? m_da->sqld : 0; }
    XSQLVAR& Var(int i) const { return m_da->sqlvar[i]; }

    // Room for the values as the engine described them; a text has its length in front when
    // varying.
    void PripravMisto() {
        // The descriptor points into these vectors, so they must stay as they are while the
        // statement can run. A varying column with sqllen 40 gets 42 bytes, the first two for its
        // length; a fixed text of 40 gets exactly 40.
        m_data.assign(size_t(Pocet()), {});
        m_indikatory.assign(size_t(Pocet()), 0);
        for (int i = 0; i < Pocet(); ++i) {
            XSQLVAR& v = Var(i);
            m_data[size_t(i)].assign(size_t(v.sqllen) + ((v.sqltype & ~1) == SQL_VARYING ? sizeof(short) : 0),
                                     0);
            v.sqldata = m_data[size_t(i)].data();
            v.sqlind = &m_indikatory[size_t(i)];
        }
    }

private:
    // The memory comes from calloc, so it has to go back through free, not delete.
    struct TUvolneni {
        void operator()(XSQLDA* da) const { std::free(da); }
    };
    std::unique_ptr<XSQLDA, TUvolneni> m_da;
    std::vector<std::vector<char>> m_data;
    std::vector<ISC_SHORT> m_indikatory;
};

// As the Qt driver words it: the engine's lines joined by " - ", its SQL code as the number.
QSqlError ChybaStroje(const QString& popis, const ISC_STATUS* stav, QSqlError::ErrorType typ) {
    return QSqlError(popis, KlientFB::TextyChyby(stav).join(QStringLiteral(" - ")), typ,
                     QString::number(isc_sqlcode(stav)));
}

double Mocnina10(int exponent) {
    return std::pow(10.0, exponent);
}

// An integer column's parameter, a decimal one rounded to its scale; false when the column cannot
// hold the value (the Qt driver would store it wrapped around).
template <typename T> bool ZapisCele(const XSQLVAR& v, const QVariant& hodnota) {
    T cislo = 0;
    const QMetaType typ = hodnota.metaType();
    if (v.sqlscale < 0 || typ == QMetaType::fromType<double>() || typ == QMetaType::fromType<float>()) {
        // The column stores the value times 10^-scale: 12.34 at scale -2 becomes 1234. Rounding
        // comes before the range test, so a product a hair under 1234 is not cut to 1233. A double
        // given for a column without decimals is rounded here too, 2.5 to 3.
        const double n = std::round(hodnota.toDouble() * Mocnina10(-v.sqlscale));
        // -min is 2^(bits-1), exact as a double: below it every whole number fits.
        if (!(n >= double(std::numeric_limits<T>::min()) && n < -double(std::numeric_limits<T>::min())))
            return false;
        // For a 16-bit column n now lies from -32768 up to but not including 32768. The test above
        // is written as a negation so that NaN, which fails every comparison, is refused as well.
        cislo = T(n);
    } else {
        bool ok = false;
        // Whole values avoid double, which would lose digits above 2^53. A text that is not a
        // whole number leaves ok false and is refused.
        const qlonglong n = hodnota.toLongLong(&ok);
        if (!ok || n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max())
            return false;
        cislo = T(n);
    }
    std::memcpy(v.sqldata, &cislo, sizeof cislo);
    return true;
}

// The Qt type of a column; the lowest bit of sqltype only says whether it may be null, so it is
// masked off. An invalid type makes prepare() refuse the statement. A type added here needs its
// case in Hodnota() too, which would otherwise return an empty value.
QMetaType TypPole(const XSQLVAR& v) {
    switch (v.sqltype & ~1) {
    case SQL_SHORT:
    case SQL_LONG:
        return v.sqlscale < 0 ? QMetaType::fromType<double>() : QMetaType::fromType<int>();
    case SQL_INT64:
        return v.sqlscale < 0 ? QMetaType::fromType<double>() : QMetaType::fromType<qlonglong>();
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QMetaType::fromType<double>();
    case SQL_TYPE_DATE:
        return QMetaType::fromType<QDate>();
    case SQL_TYPE_TIME:
        return QMetaType::fromType<QTime>();
    case SQL_TIMESTAMP:
        return QMetaType::fromType<QDateTime>();
    case SQL_TEXT:
    case SQL_VARYING:
        return QMetaType::fromType<QString>();
    case SQL_BOOLEAN:
        return QMetaType::fromType<bool>();
    default:
        return QMetaType(); // BLOBs, arrays and newer types: the program does not read them here
    }
}

// Copies one value out of the descriptor's buffer, so it stays valid when the next fetch
// overwrites that buffer. A null keeps the column's type: isNull() is true, yet the type is the
// one TypPole() gives. The indicator counts only for a column marked as nullable.
QVariant Hodnota(const XSQLVAR& v) {
    const QMetaType typ = TypPole(v);
    if ((v.sqltype & 1) && *v.sqlind < 0)
        return QVariant(typ);
    const char* b = v.sqldata;
    const auto cislo = [&v](qint64 n) -> QVariant {
        // Divided, not multiplied by 10^scale: a decimal stored exactly comes out as the nearest double.
        if (v.sqlscale < 0)
            return double(n) / Mocnina10(-v.sqlscale);
        return n;
    };
    switch (v.sqltype & ~1) {
    case SQL_SHORT: {
        const QVariant n = cislo(*reinterpret_cast<const ISC_SHORT*>(b));
        // The helper returns a 64-bit number; without decimals it is narrowed to int so that the
        // value has the type the record announces for this column.
        return v.sqlscale < 0 ? n : QVariant(n.toInt());
    }
    case SQL_LONG: {
        const QVariant n = cislo(*reinterpret_cast<const ISC_LONG*>(b));
        return v.sqlscale < 0 ? n : QVariant(n.toInt());
    }
    case SQL_INT64:
        return cislo(*reinterpret_cast<const ISC_INT64*>(b));
    case SQL_FLOAT:
        return double(*reinterpret_cast<const float*>(b));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return *reinterpret_cast<const double*>(b);
    case SQL_TYPE_DATE:
        return NultyDen.addDays(*reinterpret_cast<const ISC_DATE*>(b));
    case SQL_TYPE_TIME:
        // Ten-thousandths of a second to milliseconds: noon is 432,000,000 units, thus 43,200,000
        // ms. The last decimal digit of the stored time is dropped.
        return QTime::fromMSecsSinceStartOfDay(int(*reinterpret_cast<const ISC_TIME*>(b) / 10));
    case SQL_TIMESTAMP: {
        const auto* t = reinterpret_cast<const ISC_TIMESTAMP*>(b);
        return QDateTime(NultyDen.addDays(t->timestamp_date),
                         QTime::fromMSecsSinceStartOfDay(int(t->timestamp_time / 10)));
    }
    case SQL_TEXT:
        // As the Qt driver gives it: the whole column, blanks included.
        return QString::fromUtf8(b, v.sqllen);
    case SQL_VARYING:
        // The leading short is the length in bytes of UTF-8, not in characters; what lies behind
        // it in the buffer is left over and must not be read.
        return QString::fromUtf8(b + sizeof(short), *reinterpret_cast<const short*>(b));
    case SQL_BOOLEAN:
        return *reinterpret_cast<const FB_BOOLEAN*>(b) != 0;
    default:
        return {};
    }
}

} // namespace

// One prepared statement of a connection on the driver, or the rows of one copied for a model.
class TVysledekFB final : public QSqlResult {
public:
    // Registered for close(), which has to reach the statement of every result that may own one.
    explicit TVysledekFB(const TOvladacFB* ovladac) : QSqlResult(ovladac) {
        ovladac->m_vysledky.append(this);
    }
    // A copy of the rows `zdroj` holds, with no statement of its own.
    TVysledekFB(const TOvladacFB* ovladac, const TVysledekFB& zdroj)
        : QSqlResult(ovladac), m_zaznam(zdroj.m_zaznam), m_hodnoty(zdroj.m_hodnoty), m_radku(zdroj.m_radku) {
        // Not added to the driver's list, because there is no statement to release. It is active
        // at once, so size() gives the row count, and it starts before the first row whatever the
        // position of the source.
        setSelect(true);
        setActive(true);
        setAt(QSql::BeforeFirstRow);
    }
    ~TVysledekFB() override {
        // The statement goes first, while this object is still registered. After the driver has
        // been closed there is none left to free, and once the driver is destroyed driver() gives
        // null and there is no list to leave.
        UvolniPrikaz();
        if (const TOvladacFB* ovladac = Ovladac())
            ovladac->m_vysledky.removeOne(this);
    }

    const TOvladacFB* Ovladac() const { return static_cast<const TOvladacFB*>(driver()); }

    // The statement goes while its attachment still exists.
    void UvolniPrikaz() {
        // Can be called repeatedly: the handle is cleared even if the engine reports an error. The
        // rows and the record are not touched, so rows already read stay readable after the
        // connection closes, while exec() refuses to run until the next prepare().
        if (m_prikaz) {
            ISC_STATUS_ARRAY stav;
            isc_dsql_free_statement(stav, &m_prikaz, DSQL_drop);
            m_prikaz = 0;
        }
        m_vstup = {};
        m_vystup = {};
    }

protected:
    QVariant data(int i) override {
        if (at() < 0 || at() >= m_radku || i < 0 || i >= m_zaznam.count())
            return {};
        // Rows lie flat in one list: with 3 columns, column 1 of row 2 is at 2 * 3 + 1 = 7. The
        // check above also covers the positions before the first and after the last row, which Qt
        // gives as negative numbers.
        return m_hodnoty.at(qsizetype(at()) * m_zaznam.count() + i);
    }
    bool isNull(int i) override { return data(i).isNull(); }
    bool reset(const QString& dotaz) override { return prepare(dotaz) && exec(); }
    // No call to the engine: exec() has already read every row. For an empty result fetchLast()
    // asks for row -1 and gets false here.
    bool fetch(int i) override {
        if (i < 0 || i >= m_radku)
            return false;
        setAt(i);
        return true;
    }
    bool fetchFirst() override { return fetch(0); }
    bool fetchLast() override { return fetch(m_radku - 1); }
    int size() override { return isActive() ? m_radku : -1; }
    int numRowsAffected() override { return -1; }
    QSqlRecord record() const override { return m_zaznam; }
    // Reached through QSqlQuery::finish(): the rows are dropped, but the statement stays prepared
    // for another exec().
    void detachFromResultSet() override { Vyprazdni(); }

    bool prepare(const QString& dotaz) override {
        // The previous statement and its rows go before anything can fail, so a failed prepare()
        // never leaves the old query looking usable.
        UvolniPrikaz();
        Vyprazdni();
        m_zaznam = QSqlRecord();
        setSelect(false);
        setActive(false);
        const TOvladacFB* ovladac = Ovladac();
        if (!ovladac || !ovladac->isOpen()) {
            setLastError(QSqlError(QStringLiteral("Spojení s databází není otevřeno."), {},
                                   QSqlError::ConnectionError));
            return false;
        }
        if (!ovladac->m_transakce)
            return BezTransakce();
        // The engine's calls take the address of a handle and may write to it, so they get local
        // copies and the driver's own members stay as they are.
        isc_db_handle pripojeni = ovladac->m_pripojeni;
        isc_tr_handle transakce = ovladac->m_transakce;
        ISC_STATUS_ARRAY stav;
        if (isc_dsql_allocate_statement(stav, &pripojeni, &m_prikaz))
            return Selhalo(QStringLiteral("Příkaz nelze založit."), stav, QSqlError::StatementError);
        // Room for one column is a first guess: the engine fills what fits and reports the true
        // count, from which vetsi() decides whether to describe again. Length 0 in the call below
        // means that the text ends at its zero byte.
        m_vystup.Alokuj(1);
        const QByteArray text = dotaz.toUtf8();
        if (isc_dsql_prepare(stav, &transakce, &m_prikaz, 0, text.constData(), SQL_DIALECT_V6, m_vystup.Da()))
            return Selhalo(QStringLiteral("Příkaz nelze připravit."), stav, QSqlError::StatementError);
        // A descriptor too small for what the engine described is made larger and filled again.
        const auto vetsi = [&](TPopis& popis, auto popsat) {
            if (popis.Pocet() <= popis.Da()->sqln)
                return true;
            // With 5 columns and room for 1, the descriptor is made anew for 5 and described
            // again; the statement itself is not prepared a second time.
            popis.Alokuj(popis.Pocet());
            return popsat(stav, &m_prikaz, SQLDA_VERSION1, popis.Da()) == 0;
        };
        if (!vetsi(m_vystup, isc_dsql_describe))
            return Selhalo(QStringLiteral("Příkaz nelze popsat."), stav, QSqlError::StatementError);
        m_vstup.Alokuj(1);
        if (isc_dsql_describe_bind(stav, &m_prikaz, SQLDA_VERSION1, m_vstup.Da()) ||
            !vetsi(m_vstup, isc_dsql_describe_bind))
            return Selhalo(QStringLiteral("Parametry nelze popsat."), stav, QSqlError::StatementError);
        const char dotazNaTyp[] = {isc_info_sql_stmt_type};
        char odpoved[16] = {};
        if (isc_dsql_sql_info(stav, &m_prikaz, sizeof dotazNaTyp, dotazNaTyp, sizeof odpoved, odpoved))
            return Selhalo(QStringLiteral("Příkaz nelze popsat."), stav, QSqlError::StatementError);
        // The answer is one byte with the item asked for, two bytes with the length, lowest first,
        // and then the value. Length bytes 4 and 0 mean a value of four bytes starting at offset
        // 3. An answer to anything else gives -1, which counts as no SELECT and is thus refused on
        // a reading connection.
        const short delka = short(isc_vax_integer(odpoved + 1, 2));
        const long typ = odpoved[0] == isc_info_sql_stmt_type ? isc_vax_integer(odpoved + 3, delka) : -1;
        m_kurzor = typ == isc_info_sql_stmt_select || typ == isc_info_sql_stmt_select_for_upd;
        // A reading connection changes nothing: only a plain SELECT runs on it.
        if (ovladac->Rezim() == TOvladacFB::TRezim::Cteni && typ != isc_info_sql_stmt_select)
            return Odmitnuto(QStringLiteral("Spojení pro čtení provádí jen dotazy SELECT."));
        // Columns are checked before anything runs, so one unreadable type refuses the whole
        // statement and exec() can convert each value without asking again.
        for (int i = 0; i < m_vystup.Pocet(); ++i) {
            const XSQLVAR& v = m_vystup.Var(i);
            if (!TypPole(v).isValid())
                return Odmitnuto(QStringLiteral("Sloupec %1 má typ, který program nečte.")
                                     .arg(QString::fromUtf8(v.aliasname, v.aliasname_length)));
            QSqlField pole(QString::fromUtf8(v.aliasname, v.aliasname_length).simplified(), TypPole(v),
                           QString::fromUtf8(v.relname, v.relname_length));
            pole.setLength(v.sqllen);
            pole.setPrecision(-v.sqlscale);
            pole.setRequiredStatus((v.sqltype & 1) ? QSqlField::Optional : QSqlField::Required);
            pole.setSqlType(v.sqltype); // as the Qt driver: the type code tells a padded CHAR
            m_zaznam.append(pole);
        }
        // Only now do both descriptors have their final size; enlarging one later would lose the
        // pointers set here.
        m_vystup.PripravMisto();
        m_vstup.PripravMisto();
        m_typyVstupu.clear();
        for (int i = 0; i < m_vstup.Pocet(); ++i) {
            XSQLVAR& v = m_vstup.Var(i);
            v.sqltype |= 1; // every parameter may be null
            // NastavParametr() points a text parameter at other memory and changes its type and
            // length. These originals let the next exec() start from what the engine described.
            m_typyVstupu.append({v.sqltype, v.sqllen, v.sqldata});
        }
        // A statement that gives values: a SELECT's rows, or the one row of RETURNING.
        setSelect(m_vystup.Pocet() > 0);
        return true;
    }

    // Runs the prepared statement in the transaction open now, which may be a later one than at
    // prepare(). All rows are read before it returns, so they outlive the transaction, and a large
    // result takes memory accordingly.
    bool exec() override {
        Vyprazdni();
        setActive(false);
        setAt(QSql::BeforeFirstRow);
        const TOvladacFB* ovladac = Ovladac();
        if (!m_prikaz || !ovladac || !ovladac->isOpen()) {
            setLastError(QSqlError(QStringLiteral("Příkaz není připraven."), {}, QSqlError::StatementError));
            return false;
        }
        if (!ovladac->m_transakce)
            return BezTransakce();
        const QList<QVariant> hodnoty = boundValues();
        if (hodnoty.size() != m_vstup.Pocet()) {
            setLastError(QSqlError(
                QStringLiteral("Příkaz má %1 parametrů, zadáno %2.").arg(m_vstup.Pocet()).arg(hodnoty.size()),
                {}, QSqlError::StatementError));
            return false;
        }
        // Holds the UTF-8 of text parameters, which the descriptor merely points to, so it must
        // live until the engine has executed the statement.
        std::vector<QByteArray> texty(size_t(hodnoty.size()));
        for (int i = 0; i < hodnoty.size(); ++i)
            if (!NastavParametr(i, hodnoty.at(i), texty[size_t(i)]))
                return false;
        isc_tr_handle transakce = ovladac->m_transakce;
        XSQLDA* vstup = m_vstup.Pocet() > 0 ? m_vstup.Da() : nullptr;
        ISC_STATUS_ARRAY stav;
        // The statement stays prepared after a failure: it runs again with other values.
        if (!m_kurzor) {
            // A change, with the one row it gives back (RETURNING) when it has output.
            XSQLDA* vystup = m_vystup.Pocet() > 0 ? m_vystup.Da() : nullptr;
            if (isc_dsql_execute2(stav, &transakce, &m_prikaz, SQLDA_VERSION1, vstup, vystup)) {
                setLastError(
                    ChybaStroje(QStringLiteral("Příkaz nelze provést."), stav, QSqlError::StatementError));
                return false;
            }
            if (vystup) {
                // Stored just like a row of a SELECT, so data() and fetch() need no special case
                // for RETURNING.
                for (int i = 0; i < m_vystup.Pocet(); ++i)
                    m_hodnoty.append(Hodnota(m_vystup.Var(i)));
                m_radku = 1;
            }
            setActive(true);
            return true;
        }
        if (isc_dsql_execute(stav, &transakce, &m_prikaz, SQLDA_VERSION1, vstup)) {
            setLastError(
                ChybaStroje(QStringLiteral("Příkaz nelze provést."), stav, QSqlError::StatementError));
            return false;
        }
        ISC_STATUS vysledek = 0;
        // 0 means a row was fetched, 100 the end of the rows and anything else an error. Every
        // fetch writes into the same buffers, so the values are copied out before the next one.
        while ((vysledek = isc_dsql_fetch(stav, &m_prikaz, SQLDA_VERSION1, m_vystup.Da())) == 0) {
            for (int i = 0; i < m_vystup.Pocet(); ++i)
                m_hodnoty.append(Hodnota(m_vystup.Var(i)));
            ++m_radku;
        }
        const bool chyba = vysledek != 100;
        const QSqlError text =
            chyba ? ChybaStroje(QStringLiteral("Řádky nelze načíst."), stav, QSqlError::StatementError)
                  : QSqlError();
        ISC_STATUS_ARRAY stavZavreni;
        // Closes the cursor after the end and after an error alike, because a statement whose
        // cursor is still open cannot be executed again. DSQL_close keeps it prepared, unlike
        // DSQL_drop. The closing has its own status array and its outcome does not change the
        // result.
        isc_dsql_free_statement(stavZavreni, &m_prikaz, DSQL_close);
        if (chyba) {
            // Rows read before the error are discarded, so a caller never takes part of a result
            // for the whole.
            Vyprazdni();
            setLastError(text);
            return false;
        }
        setActive(true);
        return true;
    }

private:
    // A parameter as prepare() left it: type with the null bit set, length, and the address of its
    // buffer in m_vstup.
    struct TTypVstupu {
        short typ;
        short delka;
        char* data;
    };

    void Vyprazdni() {
        m_hodnoty.clear();
        m_radku = 0;
    }

    // A statement that cannot run at all is released.
    bool Zahod(const QSqlError& chyba) {
        // Used by prepare() alone. With the handle gone, a following exec() reports that nothing
        // is prepared.
        setLastError(chyba);
        UvolniPrikaz();
        m_zaznam = QSqlRecord();
        return false;
    }

    bool Selhalo(const QString& popis, const ISC_STATUS* stav, QSqlError::ErrorType typ) {
        return Zahod(ChybaStroje(popis, stav, typ));
    }

    bool BezTransakce() {
        // Releases nothing, so a statement refused by exec() for this reason can run once a
        // transaction has begun.
        setLastError(
            QSqlError(QStringLiteral("Příkaz běží jen uvnitř transakce."), {}, QSqlError::TransactionError));
        return false;
    }

    bool Odmitnuto(const QString& text) { return Zahod(QSqlError(text, text, QSqlError::StatementError)); }

    bool ChybaParametru(const QString& text) {
        // Unlike Odmitnuto(), this keeps the statement: only the value was wrong, and another may
        // be bound.
        setLastError(QSqlError(text, text, QSqlError::StatementError));
        return false;
    }

    bool NastavParametr(int i, const QVariant& hodnota, QByteArray& text) {
        XSQLVAR& v = m_vstup.Var(i);
        // Undoes what the previous run did to this entry. Without it, a text parameter would still
        // point into a QByteArray that no longer exists.
        const TTypVstupu& puvodni = m_typyVstupu.at(i);
        v.sqltype = puvodni.typ;
        v.sqllen = puvodni.delka;
        v.sqldata = puvodni.data;
        if (hodnota.isNull()) {
            *v.sqlind = -1;
            return true;
        }
        *v.sqlind = 0;
        bool ok = true;
        switch (v.sqltype & ~1) {
        case SQL_SHORT:
            ok = ZapisCele<ISC_SHORT>(v, hodnota);
            break;
        case SQL_LONG:
            ok = ZapisCele<ISC_LONG>(v, hodnota);
            break;
        case SQL_INT64:
            ok = ZapisCele<ISC_INT64>(v, hodnota);
            break;
        case SQL_FLOAT:
            *reinterpret_cast<float*>(v.sqldata) = float(hodnota.toDouble());
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            *reinterpret_cast<double*>(v.sqldata) = hodnota.toDouble();
            break;
        case SQL_TYPE_DATE:
            *reinterpret_cast<ISC_DATE*>(v.sqldata) = ISC_DATE(NultyDen.daysTo(hodnota.toDate()));
            break;
        case SQL_TYPE_TIME:
            *reinterpret_cast<ISC_TIME*>(v.sqldata) = ISC_TIME(hodnota.toTime().msecsSinceStartOfDay()) * 10;
            break;
        case SQL_TIMESTAMP: {
            const QDateTime cas = hodnota.toDateTime();
            auto* t = reinterpret_cast<ISC_TIMESTAMP*>(v.sqldata);
            t->timestamp_date = ISC_DATE(NultyDen.daysTo(cas.date()));
            t->timestamp_time = ISC_TIME(cas.time().msecsSinceStartOfDay()) * 10;
            break;
        }
        case SQL_TEXT:
        case SQL_VARYING:
            // Handed over as text of its own length: the engine converts and compares it.
            text = hodnota.toString().toUtf8();
            // sqllen is a short, so at most 32767 bytes fit, counted in UTF-8: 20,000 letters "č"
            // take 40,000 bytes and are refused.
            if (text.size() > std::numeric_limits<short>::max())
                return ChybaParametru(QStringLiteral("Parametr %1 je příliš dlouhý.").arg(i + 1));
            // Sent as fixed text even for a varying column, since a varying one would need its
            // length in front of the data. The array belongs to exec(), so the pointer outlives
            // this call.
            v.sqltype = SQL_TEXT | 1;
            v.sqllen = short(text.size());
            v.sqldata = text.data();
            break;
        case SQL_BOOLEAN:
            *reinterpret_cast<FB_BOOLEAN*>(v.sqldata) = hodnota.toBool() ? FB_TRUE : FB_FALSE;
            break;
        default:
            return ChybaParametru(QStringLiteral("Parametr %1 má typ, který program nepředá.").arg(i + 1));
        }
        if (!ok) {
            setLastError(QSqlError(QStringLiteral("Hodnota parametru je mimo rozsah."),
                                   QStringLiteral("Parametr %1: hodnota %2 je mimo rozsah sloupce.")
                                       .arg(i + 1)
                                       .arg(hodnota.toString()),
                                   QSqlError::StatementError));
            return false;
        }
        return true;
    }

    isc_stmt_handle m_prikaz = 0;
    bool m_kurzor = false; // a SELECT: its rows are fetched
    TPopis m_vstup;
    TPopis m_vystup;
    QList<TTypVstupu> m_typyVstupu;
    QSqlRecord m_zaznam;
    // The rows one after another, record().count() values each.
    QList<QVariant> m_hodnoty;
    int m_radku = 0;
};

TOvladacFB::TOvladacFB(TRezim rezim, QObject* rodic) : QSqlDriver(rodic), m_rezim(rezim) {}

TOvladacFB::~TOvladacFB() {
    // Must happen here, while the list of results and the handles still exist.
    close();
}

bool TOvladacFB::hasFeature(DriverFeature vlastnost) const {
    switch (vlastnost) {
    case QuerySize:
    case PreparedQueries:
    case PositionalPlaceholders:
    case Unicode:
        return true;
    // In the reading mode Qt then refuses transaction() by itself, and the transaction begun by
    // open() stays untouched.
    case Transactions:
        return m_rezim == TRezim::Transakce;
    default:
        return false;
    }
}

bool TOvladacFB::open(const QString& databaze, const QString& uzivatel, const QString& heslo, const QString&,
                      int, const QString& volby) {
    if (isOpen())
        close();
    QByteArray dpb = KlientFB::ParametryPripojeni(databaze, uzivatel, heslo, KlientFB::RoleZVoleb(volby));
    const QByteArray znaky("UTF8");
    // Appended as item code, length byte and the bytes of the name. The conversions above read and
    // write text as UTF-8, so they depend on the connection using this character set.
    dpb += char(isc_dpb_lc_ctype);
    dpb += char(znaky.size());
    dpb += znaky;
    const QByteArray soubor = databaze.toUtf8();
    ISC_STATUS_ARRAY stav;
    isc_db_handle pripojeni = 0;
    if (isc_attach_database(stav, short(soubor.size()), soubor.constData(), &pripojeni, short(dpb.size()),
                            dpb.constData())) {
        setLastError(
            ChybaStroje(QStringLiteral("Databázi nelze otevřít."), stav, QSqlError::ConnectionError));
        setOpenError(true);
        return false;
    }
    if (m_rezim == TRezim::Cteni) {
        // Read-only and read committed: the engine counts such a transaction as committed from its
        // start, so kept open it holds back no garbage collection.
        static const char tpb[] = {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed,
                                   isc_tpb_rec_version, isc_tpb_nowait};
        isc_tr_handle transakce = 0;
        if (isc_start_transaction(stav, &transakce, 1, &pripojeni, short(sizeof tpb), tpb)) {
            setLastError(
                ChybaStroje(QStringLiteral("Transakci nelze začít."), stav, QSqlError::TransactionError));
            // The members are not set yet, so close() would not know of this attachment; it is
            // detached here.
            ISC_STATUS_ARRAY stavOdpojeni;
            isc_detach_database(stavOdpojeni, &pripojeni);
            setOpenError(true);
            return false;
        }
        // Kept until close(), so queries run without beginTransaction(). Being read committed, it
        // lets a later query see what others have committed since the earlier one.
        m_transakce = transakce;
    }
    m_pripojeni = pripojeni;
    setOpen(true);
    setOpenError(false);
    return true;
}

void TOvladacFB::close() {
    // Order matters: statements first, then the transaction, then the attachment they all belong
    // to. The results stay registered and can be prepared again after the next open().
    for (TVysledekFB* v : std::as_const(m_vysledky))
        v->UvolniPrikaz();
    ISC_STATUS_ARRAY stav;
    if (m_transakce) {
        // What was not committed goes; the reading transaction has nothing to lose.
        isc_tr_handle transakce = m_transakce;
        // With changes possible the commit is skipped and the work rolled back. In the reading
        // mode the transaction is committed, and rolled back only if that fails.
        if (m_rezim == TRezim::Transakce || isc_commit_transaction(stav, &transakce))
            isc_rollback_transaction(stav, &transakce);
        m_transakce = 0;
    }
    if (m_pripojeni) {
        isc_db_handle pripojeni = m_pripojeni;
        isc_detach_database(stav, &pripojeni);
        m_pripojeni = 0;
    }
    setOpen(false);
    setOpenError(false);
}

bool TOvladacFB::beginTransaction() {
    // One transaction at a time: a second begin is refused instead of replacing the handle of the
    // running one. A reading connection already has its own.
    if (m_rezim != TRezim::Transakce || !isOpen() || m_transakce) {
        setLastError(QSqlError(QStringLiteral("Transakci nelze začít."), {}, QSqlError::TransactionError));
        return false;
    }
    isc_db_handle pripojeni = m_pripojeni;
    isc_tr_handle transakce = 0;
    ISC_STATUS_ARRAY stav;
    // The engine's defaults, as the Qt driver begins its transactions: a snapshot that waits for locks.
    if (isc_start_transaction(stav, &transakce, 1, &pripojeni, 0, nullptr)) {
        setLastError(
            ChybaStroje(QStringLiteral("Transakci nelze začít."), stav, QSqlError::TransactionError));
        return false;
    }
    m_transakce = transakce;
    return true;
}

bool TOvladacFB::commitTransaction() {
    return KonecTransakce(true);
}

bool TOvladacFB::rollbackTransaction() {
    return KonecTransakce(false);
}

bool TOvladacFB::KonecTransakce(bool potvrdit) {
    if (m_rezim != TRezim::Transakce || !m_transakce) {
        setLastError(QSqlError(QStringLiteral("Žádná transakce neběží."), {}, QSqlError::TransactionError));
        return false;
    }
    isc_tr_handle transakce = m_transakce;
    ISC_STATUS_ARRAY stav;
    if (potvrdit ? isc_commit_transaction(stav, &transakce) : isc_rollback_transaction(stav, &transakce)) {
        // A commit that failed leaves the transaction running, for the rollback.
        setLastError(ChybaStroje(potvrdit ? QStringLiteral("Transakci nelze potvrdit.")
                                          : QStringLiteral("Transakci nelze vrátit."),
                                 stav, QSqlError::TransactionError));
        return false;
    }
    // Cleared only after success, since prepare(), exec() and beginTransaction() take a nonzero
    // handle for a running transaction.
    m_transakce = 0;
    return true;
}

QVariant TOvladacFB::handle() const {
    return QVariant::fromValue<isc_db_handle>(m_pripojeni);
}

QSqlResult* TOvladacFB::createResult() const {
    return new TVysledekFB(this); // owned by the QSqlQuery that asked for it
}

QSqlQuery TOvladacFB::KopieVysledku(const QSqlQuery& dotaz) {
    // Null for a query of another driver as well as for one without a result of this class; the
    // caller then gets an empty query.
    const auto* zdroj = dynamic_cast<const TVysledekFB*>(dotaz.result());
    if (!zdroj || !zdroj->Ovladac())
        return QSqlQuery();
    // The copy belongs to the query made from it.
    auto kopie = std::make_unique<TVysledekFB>(zdroj->Ovladac(), *zdroj);
    // QSqlQuery takes ownership of the result it is given. The copy can be read while the source
    // runs again, but it cannot be executed itself, having no statement.
    return QSqlQuery(kopie.release());
}
