/*
 * Judges a person's values against their ranges and prepares the lists that outputs read. Meze
 * picks the range, Poloha places a value in it and PocetMimoNormu counts through Poloha, so a
 * change to the choice of range reaches all three.
 */
#include "Vysledky.h"

#include "Norma.h"

#include <algorithm>

Norma::TMeze TPolozkaVysledku::Meze(const THodnotaVysledku& h) const {
    return h.meze.vlastni ? h.meze : Norma::MezePolozky(dolni, horni);
}

Norma::TPoloha TPolozkaVysledku::Poloha(const THodnotaVysledku& h) const {
    return Norma::Poloha(h.hodnota, Meze(h));
}

int TPolozkaVysledku::PocetMimoNormu() const {
    return int(std::count_if(hodnoty.cbegin(), hodnoty.cend(), [this](const THodnotaVysledku& h) {
        return Poloha(h) != Norma::TPoloha::VNorme;
    }));
}

QList<THodnotaVysledku> TPolozkaVysledku::Chronologicky() const {
    // Sorts a copy, so hodnoty keeps its order; the stable sort leaves values equal in date, time
    // and number as they stood there.
    QList<THodnotaVysledku> serazene = hodnoty;
    std::stable_sort(serazene.begin(), serazene.end(),
                     [](const THodnotaVysledku& a, const THodnotaVysledku& b) {
                         if (a.datum != b.datum)
                             return a.datum < b.datum;
                         if (a.cas != b.cas)
                             return a.cas < b.cas;
                         return a.hodnota < b.hodnota;
                     });
    return serazene;
}

QList<TPolozkaVysledku> TVyberVysledku::SHodnotami() const {
    QList<TPolozkaVysledku> s;
    for (const TPolozkaVysledku& p : polozky)
        if (!p.hodnoty.isEmpty())
            s << p;
    return s;
}
