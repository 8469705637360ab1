#include "store/telas.h"

#include "common/ui/dialogs.h"
#include "common/ui/menubase.h"
#include "common/ui/telas.h"
#include "store/loja_telas.h"
#include "store/sms.h"

namespace cavoro {

namespace {

template <class F>
void modal(const QString& nome) {
    registraTela(nome, [](const QVariantMap&) {
        dialogs().modal(&form<F>());
        descarrega<F>();
        return true;
    });
}

}  // namespace

void registraTelasLoja() {
    registraTela(QStringLiteral("loja_inicial"), [](const QVariantMap&) {
        mostraMenu<loja_inicial>();
        return true;
    });
    modal<loja_dados>(QStringLiteral("loja_dados"));
    modal<loja_atualiza>(QStringLiteral("loja_atualiza"));
    modal<loja_sincroniza>(QStringLiteral("loja_sincroniza"));
    modal<loja_vendas>(QStringLiteral("loja_vendas"));
    modal<loja_configuracao>(QStringLiteral("loja_configuracao"));
    // The app form: not modal; shown again as it was left while it stays loaded.
    registraTela(QStringLiteral("sms"), [](const QVariantMap&) {
        mostraNaFrente<sms>();
        return true;
    });
}

}  // namespace cavoro
