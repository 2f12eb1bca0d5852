// Test double of msgkit: records every message and answers from a queue the test fills. An empty
// queue answers like closing the box without a button: the result of the last button. The default
// button (the one Enter presses) is read as the real library reads it, and an answer queued as
// "Enter" gives that button's result.
#include "DllRozhrani.h"

#include <climits>

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace {

struct TZaznam {
    QString druh, titulek, text, tlacitko1, tlacitko2, vlastnik, vychozi;
};

// The queued answer that stands for pressing Enter.
constexpr int32_t OdpovedEnter = INT32_MIN;

int VychoziTlacitko(QWidget* vlastnik, bool maPrvni) {
    const QObject* nositel = vlastnik ? static_cast<QObject*>(vlastnik) : QCoreApplication::instance();
    const bool druhe = nositel && nositel->property(KALMEDO_VLASTNOST_VYCHOZI_TLACITKO).toInt() == 2;
    return druhe || !maPrvni ? 2 : 1;
}

QList<TZaznam>& Zaznamy() {
    static QList<TZaznam> z;
    return z;
}
QList<int32_t>& Odpovedi() {
    static QList<int32_t> o;
    return o;
}
using TPriZprave = void (*)(int32_t poradi);
TPriZprave& PriZprave() {
    static TPriZprave f = nullptr;
    return f;
}
QString Text(const char16_t* t) {
    return t ? QString::fromUtf16(t) : QString();
}

} // namespace

KALMEDO_EXPORT int32_t KALMEDO_API ZobrazDlgForm(void* owner, uint32_t kind, const char16_t* caption,
                                                 const char16_t* text, const char16_t* button1,
                                                 const char16_t* button2, int32_t result1, int32_t result2) {
    auto* w = static_cast<QWidget*>(owner);
    const int vychozi = VychoziTlacitko(w, !Text(button1).isEmpty());
    Zaznamy().append({QString(QChar(char16_t(kind))), Text(caption), Text(text), Text(button1), Text(button2),
                      w ? w->objectName() : QString(), QString::number(vychozi)});
    if (PriZprave())
        PriZprave()(int32_t(Zaznamy().size() - 1));
    if (!Odpovedi().isEmpty()) {
        const int32_t odpoved = Odpovedi().takeFirst();
        if (odpoved == OdpovedEnter)
            return vychozi == 2 ? result2 : result1;
        return odpoved;
    }
    return Text(button2).isEmpty() ? result1 : result2;
}

KALMEDO_EXPORT void KALMEDO_API ZobrazAboutBox(const char16_t* title, const char16_t* body) {
    Zaznamy().append(
        {QStringLiteral("A"), Text(title), Text(body), QString(), QString(), QString(), QString()});
}

// --- exports for tests -----------------------------------------------------------------------

KALMEDO_EXPORT void TestZaradOdpoved(int32_t vysledek) {
    Odpovedi().append(vysledek);
}
// The next message is answered by Enter: the result of its default button.
KALMEDO_EXPORT void TestZaradEnter() {
    Odpovedi().append(OdpovedEnter);
}
KALMEDO_EXPORT int32_t TestPocetOdpovedi() {
    return int32_t(Odpovedi().size());
}
KALMEDO_EXPORT void TestVymaz() {
    Zaznamy().clear();
    Odpovedi().clear();
    PriZprave() = nullptr;
}
KALMEDO_EXPORT int32_t TestPocetZprav() {
    return int32_t(Zaznamy().size());
}
// Part `cast` of message `i`: 0 kind, 1 caption, 2 text, 3 first button, 4 second button, 5 owner's
// objectName, 6 the default button ("1" or "2"). Valid until the next call.
KALMEDO_EXPORT const char16_t* TestZprava(int32_t i, int32_t cast) {
    static QString vysledek;
    if (i < 0 || i >= Zaznamy().size())
        return u"";
    const TZaznam& z = Zaznamy().at(i);
    const QString* casti[] = {&z.druh,      &z.titulek,  &z.text,   &z.tlacitko1,
                              &z.tlacitko2, &z.vlastnik, &z.vychozi};
    vysledek = cast >= 0 && cast < 7 ? *casti[cast] : QString();
    return reinterpret_cast<const char16_t*>(vysledek.utf16());
}
// A function called while each message is shown (before it answers), e.g. to check the state of
// the program at that moment.
KALMEDO_EXPORT void TestPriZprave(TPriZprave f) {
    PriZprave() = f;
}
