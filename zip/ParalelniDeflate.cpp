/*
 * Feeds libzip one file's deflate stream that a set of threads makes block by block. libzip's
 * commands come in through `Zpetne` to `Obsluz`: opening starts the workers, reading runs `Cti`,
 * closing joins them. Workers put finished blocks into `m_hotove` under `m_mutex`; the reader
 * takes them out by number, and `m_dalsi` tells the workers how far ahead they may run. The
 * checksum and the deflated size grow with the reading, so they are complete after the read that
 * finds the end. A worker's failure reaches libzip when the reader next asks for a block.
 */
#include "ParalelniDeflate.h"

#include "Zip.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QThread>

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Zip {

namespace {

constexpr qint64 Blok = qint64(1) << 20;     // bytes of the file per block
constexpr qint64 Slovnik = qint64(32) << 10; // deflate's window: what a block may refer back to

struct THotovyBlok {
    QByteArray data; // deflated, ending on a byte boundary
    uLong crc = 0;   // of the block's bytes of the file
    qint64 delka = 0;
};

// The state is split by thread: `m_hotove`, `m_dalsi`, `m_konec`, `m_selhalo` and `m_kodSelhani`
// are shared and change under `m_mutex` while workers run, the fields after them and `m_chyba`
// belong to the thread libzip calls on. A worker therefore leaves its error code in `m_kodSelhani`
// and does not touch `m_chyba`.
class TParalelniDeflate {
public:
    // The block count is rounded up: 2.5 MiB gives 3 blocks, the last of 0.5 MiB. An empty file
    // still gets one block, as its entry needs a finished deflate stream too. There are no more
    // threads than blocks, so 8 cores and 3 blocks make 3 threads.
    TParalelniDeflate(const QString& soubor, qint64 velikost, time_t cas, int uroven,
                      std::function<void(double)> prubeh, std::function<bool()> zruseno)
        : m_soubor(soubor), m_velikost(velikost), m_cas(cas), m_uroven(uroven), m_prubeh(std::move(prubeh)),
          m_zruseno(std::move(zruseno)), m_bloku(std::max<qint64>(1, (velikost + Blok - 1) / Blok)),
          m_vlaken(int(std::clamp<qint64>(QThread::idealThreadCount(), 1, m_bloku))) {
        zip_error_init(&m_chyba);
    }
    ~TParalelniDeflate() {
        Zastav();
        zip_error_fini(&m_chyba);
    }
    TParalelniDeflate(const TParalelniDeflate&) = delete;
    TParalelniDeflate& operator=(const TParalelniDeflate&) = delete;

    zip_int64_t Obsluz(void* data, zip_uint64_t delka, zip_source_cmd_t prikaz) {
        switch (prikaz) {
        case ZIP_SOURCE_OPEN:
            Zacni();
            return 0;
        case ZIP_SOURCE_READ:
            return Cti(static_cast<char*>(data), delka);
        case ZIP_SOURCE_CLOSE:
            Zastav();
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_MTIME;
            st->size = zip_uint64_t(m_velikost);
            st->comp_method = ZIP_CM_DEFLATE;
            st->mtime = m_cas;
            // libzip takes the checksum and the deflated size once the data has been read.
            if (m_precteno) {
                st->valid |= ZIP_STAT_CRC | ZIP_STAT_COMP_SIZE;
                st->crc = zip_uint32_t(m_crc);
                st->comp_size = zip_uint64_t(m_deflate);
            }
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&m_chyba, data, delka);
        case ZIP_SOURCE_FREE:
            delete this; // the source owns it
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // The list must end with -1. Seeking is not offered: the stream is read front to back,
            // and another open starts it again from block 0.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&m_chyba, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

private:
    void Zacni() {
        // With the old workers joined, the shared fields below can be reset without the lock.
        Zastav();
        m_hotove.clear();
        m_dalsi = 0;
        m_konec = false;
        m_selhalo = false;
        m_aktualni.clear();
        m_pozice = 0;
        m_delkaAktualniho = 0;
        m_predAktualnim = 0;
        m_crc = crc32(0, nullptr, 0);
        m_deflate = 0;
        m_precteno = false;
        for (int v = 0; v < m_vlaken; ++v)
            m_vlakna.emplace_back([this, v] { Pracuj(v); });
    }

    // Runs on close, before each start and in the destructor; a repeated call finds no threads and
    // does nothing more. A worker must not call it, since it would join itself.
    void Zastav() {
        {
            // Set under the lock so that a worker between testing its condition and falling asleep
            // cannot miss the wake-up.
            std::lock_guard zamek(m_mutex);
            m_konec = true;
        }
        m_misto.notify_all();
        for (std::thread& v : m_vlakna)
            v.join();
        m_vlakna.clear();
    }

    // A worker: blocks `prvni`, `prvni` + threads, ... each deflated as soon as there is room for
    // it ahead of the reader.
    void Pracuj(int prvni) {
        // An exception leaving a thread's function would end the whole program, so it is turned
        // into a failure the reader can report.
        try {
            PracujNaBlocich(prvni);
        } catch (...) { // no room for a block: the archive is not written
            Selhani(ZIP_ER_MEMORY);
        }
    }

    void PracujNaBlocich(int prvni) {
        QFile f(m_soubor);
        if (!f.open(QIODevice::ReadOnly)) {
            Selhani(ZIP_ER_OPEN);
            return;
        }
        // Bounds the memory: with 4 threads the window is 8 blocks, so while the reader still
        // waits for block 0, blocks 0 to 7 may be made and block 8 waits until block 0 is taken.
        // The block the reader wants is inside the window, so the two sides cannot wait for each
        // other.
        const qint64 okno = 2 * qint64(m_vlaken);
        for (qint64 i = prvni; i < m_bloku; i += m_vlaken) {
            {
                std::unique_lock zamek(m_mutex);
                m_misto.wait(zamek, [&] { return m_konec || i < m_dalsi + okno; });
                if (m_konec)
                    return;
            }
            THotovyBlok blok;
            // Done without the lock, so that the workers deflate side by side; each has its own
            // `QFile` and its own position in it.
            const int chyba = Deflate(f, i, blok);
            std::lock_guard zamek(m_mutex);
            if (chyba != ZIP_ER_OK) {
                // Set here directly because the lock is already held; `Selhani` would lock the
                // same non-recursive mutex again.
                m_selhalo = true;
                m_kodSelhani = chyba;
                m_hotovo.notify_all();
                return;
            }
            m_hotove.emplace(i, std::move(blok));
            m_hotovo.notify_all();
        }
    }

    void Selhani(int kod) {
        std::lock_guard zamek(m_mutex);
        m_selhalo = true;
        m_kodSelhani = kod;
        m_hotovo.notify_all();
    }

    // Block `i`: its bytes deflated with the 32 KiB before them as the dictionary, flushed to a byte
    // boundary, the last one finishing the stream.
    int Deflate(QFile& f, qint64 i, THotovyBlok& blok) {
        // For block 1 of a 2.5 MiB file `zacatek` is 1048576 and `odSlovniku` 1015808, so 1081344
        // bytes are read: 32768 of dictionary, then the block itself. Block 0 has no dictionary.
        const qint64 zacatek = i * Blok;
        const qint64 konec = std::min(m_velikost, zacatek + Blok);
        const qint64 odSlovniku = std::max<qint64>(0, zacatek - Slovnik);
        if (!f.seek(odSlovniku))
            return ZIP_ER_SEEK;
        const QByteArray vstup = f.read(konec - odSlovniku);
        if (vstup.size() != konec - odSlovniku)
            return ZIP_ER_READ; // the file changed under the backup
        const auto* data = reinterpret_cast<const Bytef*>(vstup.constData());
        const uInt slovnik = uInt(zacatek - odSlovniku);
        const uInt delka = uInt(konec - zacatek);
        z_stream z{};
        // Negative window bits give raw deflate without the zlib header and trailer, which is what
        // a zip entry holds.
        if (deflateInit2(&z, m_uroven, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return ZIP_ER_MEMORY;
        const auto konecZ = qScopeGuard([&z] { deflateEnd(&z); });
        if (slovnik > 0 && deflateSetDictionary(&z, data, slovnik) != Z_OK)
            return ZIP_ER_INTERNAL;
        // A first guess with some room for the flush; the loop below enlarges the buffer if it
        // does not suffice.
        blok.data.resize(qsizetype(deflateBound(&z, delka)) + 64);
        z.next_in = const_cast<Bytef*>(data + slovnik);
        z.avail_in = delka;
        const bool posledni = i == m_bloku - 1;
        for (;;) {
            // Computed anew in every round, as the resize may have moved the buffer; `total_out`
            // is how much is already written.
            z.next_out = reinterpret_cast<Bytef*>(blok.data.data()) + z.total_out;
            z.avail_out = uInt(blok.data.size() - qsizetype(z.total_out));
            const int vysledek = deflate(&z, posledni ? Z_FINISH : Z_SYNC_FLUSH);
            if (vysledek == Z_STREAM_ERROR)
                return ZIP_ER_INTERNAL;
            // A sync flush is complete only if output space is left over; a full buffer may mean
            // that bytes are still pending, so deflate is called again with the same flush. The
            // last block is complete at Z_STREAM_END. Ending any other block with Z_FINISH would
            // close the stream there and readers would ignore the blocks after it.
            if (posledni ? vysledek == Z_STREAM_END : (z.avail_in == 0 && z.avail_out > 0))
                break;
            blok.data.resize(blok.data.size() * 2);
        }
        blok.data.resize(qsizetype(z.total_out));
        // The dictionary is left out: those bytes are already counted in the block before.
        blok.crc = crc32(0, data + slovnik, delka);
        blok.delka = delka;
        return ZIP_ER_OK;
    }

    // The deflated blocks in their order, as the archive is written.
    zip_int64_t Cti(char* cil, zip_uint64_t delka) {
        zip_uint64_t hotovo = 0;
        while (hotovo < delka) {
            if (m_pozice == m_aktualni.size()) {
                // Read without the lock, which is fine because this thread alone changes `m_dalsi`
                // while workers run.
                if (m_dalsi == m_bloku) {
                    m_precteno = true;
                    break;
                }
                if (m_zruseno && m_zruseno()) {
                    zip_error_set(&m_chyba, ZIP_ER_CANCELLED, 0);
                    return -1;
                }
                THotovyBlok blok;
                {
                    std::unique_lock zamek(m_mutex);
                    m_hotovo.wait(zamek, [&] { return m_selhalo || m_hotove.count(m_dalsi) > 0; });
                    // A failure wins even if the wanted block is ready, since the archive cannot
                    // be completed anyway.
                    if (m_selhalo) {
                        zip_error_set(&m_chyba, m_kodSelhani, 0);
                        return -1;
                    }
                    blok = std::move(m_hotove.extract(m_dalsi).mapped());
                    ++m_dalsi;
                }
                // Wakes all workers: each waits for its own block number, and a single wake-up
                // could go to one whose block is still outside the window.
                m_misto.notify_all();
                m_predAktualnim += m_delkaAktualniho;
                m_aktualni = std::move(blok.data);
                m_delkaAktualniho = blok.delka;
                m_pozice = 0;
                // Joins the two checksums without going over the data again; it needs the length
                // of the second part and the blocks in file order.
                m_crc = crc32_combine(m_crc, blok.crc, z_off_t(blok.delka));
                m_deflate += m_aktualni.size();
            }
            const qsizetype kus =
                qsizetype(std::min<zip_uint64_t>(delka - hotovo, zip_uint64_t(m_aktualni.size() - m_pozice)));
            std::copy_n(m_aktualni.constData() + m_pozice, kus, cil + hotovo);
            m_pozice += kus;
            hotovo += zip_uint64_t(kus);
        }
        // The position in the deflated block is scaled to bytes of the file: halfway through block
        // 1 of a 2.5 MiB file gives (1 + 0.5) / 2.5 = 0.6. An empty file reports no progress,
        // which also avoids dividing by zero.
        if (m_prubeh && m_velikost > 0 && !m_aktualni.isEmpty())
            m_prubeh(std::min(1.0, (double(m_predAktualnim) + double(m_delkaAktualniho) * double(m_pozice) /
                                                                  double(m_aktualni.size())) /
                                       double(m_velikost)));
        return zip_int64_t(hotovo);
    }

    const QString m_soubor;
    const qint64 m_velikost;
    const time_t m_cas;
    const int m_uroven;
    const std::function<void(double)> m_prubeh;
    const std::function<bool()> m_zruseno;
    // Must stay declared before `m_vlaken`, whose initializer uses it; members are initialized in
    // the order of declaration.
    const qint64 m_bloku;
    const int m_vlaken;
    zip_error_t m_chyba;

    std::vector<std::thread> m_vlakna;
    std::mutex m_mutex;
    std::condition_variable m_hotovo; // a block is done, or a worker failed
    std::condition_variable m_misto;  // the reader took a block, or the work stops
    // Finished blocks not yet taken, by number; they may arrive out of order.
    std::map<qint64, THotovyBlok> m_hotove;
    qint64 m_dalsi = 0; // the block the reader takes next
    bool m_konec = false;
    bool m_selhalo = false;
    int m_kodSelhani = ZIP_ER_OK;

    // the reader's side (libzip's thread)
    QByteArray m_aktualni;
    qsizetype m_pozice = 0;
    qint64 m_delkaAktualniho = 0; // bytes of the file in the current block
    qint64 m_predAktualnim = 0;   // bytes of the file before it
    uLong m_crc = 0;
    qint64 m_deflate = 0;
    bool m_precteno = false;
};

zip_int64_t Zpetne(void* stav, void* data, zip_uint64_t delka, zip_source_cmd_t prikaz) {
    return static_cast<TParalelniDeflate*>(stav)->Obsluz(data, delka, prikaz);
}

} // namespace

zip_source_t* ZdrojDeflateParalelne(zip_t* za, const QString& soubor, int uroven,
                                    std::function<void(double)> prubeh, std::function<bool()> zruseno) {
    const QFileInfo info(soubor);
    if (!info.isFile() || !info.isReadable()) {
        zip_error_set(zip_get_error(za), ZIP_ER_OPEN, ENOENT);
        return nullptr;
    }
    // The size is fixed here: bytes appended to the file later are not read, while a file that got
    // shorter fails with ZIP_ER_READ.
    auto stav = std::make_unique<TParalelniDeflate>(soubor, info.size(),
                                                    time_t(info.lastModified().toSecsSinceEpoch()), uroven,
                                                    std::move(prubeh), std::move(zruseno));
    zip_source_t* zdroj = zip_source_function(za, Zpetne, stav.get());
    // If libzip could not make the source, `stav` keeps the object and deletes it on return.
    if (zdroj)
        stav.release(); // freed by the source (ZIP_SOURCE_FREE)
    return zdroj;
}

} // namespace Zip
