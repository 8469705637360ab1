/*
 * Collects the data-file definitions that the areas each expose through their own accessor into
 * one ordered list and hands it to the data layer in a single call.
 */
#include "shell/arquivos_programa.h"

#include "accounts/arquivos.h"
#include "agenda/arquivos.h"
#include "cash/arquivos.h"
#include "catalogue/arquivos.h"
#include "common/db.h"
#include "fiscal/arquivos.h"
#include "orders/arquivos.h"
#include "registers/arquivos.h"
#include "reports/arquivos.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"
#include "settings/arquivos.h"
#include "shell/inicio_regras.h"
#include "stock/arquivos.h"

namespace cavoro {

void registraArquivosDoPrograma() {
    // Position carries the meaning here, not the number in the name: cavoro55 stands before
    // cavoro2 and cavoro60 comes last, after cavoro75, so sorting the entries would break the
    // order. The accessors return references, so the list holds addresses of the areas' own
    // definitions, not copies.
    defineArquivosDoPrograma({
        &arq::cavoro1(),  &arq::cavoro5(),  &arq::cavoro55(), &arq::cavoro2(),   &arq::cavoro3(),
        &arq::cavoro4(),  &arq::cavoro6(),  &arq::cavoro21(), &arq::cavoro22(),  &arq::cavoro17(),
        &arq::cavoro13(), &arq::cavoro24(), &arq::cavoro18(), &arq::cavoro9(),   &arq::cavoro10(),
        &arq::cavoro7(),  &arq::cavoro8(),  &arq::cavoro19(), &arq::cavoro20(),  &arq::cavoro56(),
        &arq::cavoro57(), &arq::cavoro58(), &arq::danfe(),    &arq::ibtp(),      &arq::muni(),
        &arq::cavoro62(), &arq::cavoro14(), &arq::cavoro15(), &arq::cavoro24x(), &arq::cavoro11(),
        &arq::cavoro12(), &arq::cavoro16(), &arq::cavoro70x(), &arq::cavoro74(), &arq::cavoro75(),
        &arq::cavoro60(),
    });
}

}  // namespace cavoro
