// HL7 FHIR R4 in JSON: a person's results written as one Bundle of type "collection" (the Patient
// with the name only, one Observation per value), and bundles read back (ours and other systems')
// into measurements for the same preview and storing steps as a CSV. No widgets, no database.
#pragma once

#include "Vysledky.h"
#include "ZdrojMereni.h"

#include <QByteArray>
#include <QDateTime>

namespace Fhir {

// The bundle of the selection's values: an Observation per value with the item as the code's
// text, the card as the category's text, valueQuantity, effectiveDateTime (the measurement's date
// and time with the local offset), referenceRange (the value's own range, else the item's limits),
// interpretation H, L or N against that range and the measurement's note. `vytvoreno` stamps it.
QByteArray Export(const TVyberVysledku& vyber, const QDateTime& vytvoreno);

// The Observations of a bundle (or a lone Observation) with valueQuantity and effectiveDateTime,
// their subject's name taken from the referenced Patient. Every entry that cannot be mapped is
// refused with its reason. A text that is not such JSON throws EChyba.
TDataZdroje Import(const QByteArray& json);
TDataZdroje NactiSoubor(const QString& cesta);

} // namespace Fhir
