#include "store/telas.h"

#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/forms.h"
#include "common/ui/menubase.h"
#include "common/ui/telas.h"
#include "store/config_remota.h"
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
    // The app form: not modal; shown again as it was left while it stays loaded. While the app
    // database is not configured it opens nothing and says so.
    registraTela(QStringLiteral("sms"), [](const QVariantMap&) {
        QString motivo;
        std::optional<remoto::Destino> d;
        if (!tenta([&] { d = destinoApp(&motivo); })) return false;
        if (!d) {
            cursorNormal();
            dialogs().mensagem(motivo);
            return false;
        }
        mostraNaFrente<sms>();
        return true;
    });
}

}  // namespace cavoro
