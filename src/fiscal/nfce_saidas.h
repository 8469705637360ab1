#pragma once
// What the chain form hands to the DANFE print and to the e-mail of the XML: the note the chain
// just emitted (its numbers, key, protocol and receipt time, the issuer lines it read) and the
// item list it emitted (items, totals, consumer).
#include "fiscal/danfe.h"
#include "fiscal/email2.h"
#include "fiscal/nfce_cadeia.h"

namespace cavoro::nfce {

// The print of the emission: header from the chain, one item per line of the list.
EmissaoDanfe emissaoDanfe(const CadeiaNfce& c);
// The e-mail of the authorised XML (the recipient is asked when it is sent; the moment is the clock's).
DadosEmail dadosEmail(const CadeiaNfce& c);

}  // namespace cavoro::nfce
