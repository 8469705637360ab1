/*
 * Binds three screen names to callbacks that show the order forms, so a caller needs only the name
 * and an argument map; the callbacks all answer true.
 */
#include "orders/telas.h"

#include "common/ui/telas.h"
#include "orders/pedido.h"
#include "orders/pedido_grava.h"

namespace cavoro {

void registraTelasPedidos() {
    registraTela(QStringLiteral("pedido"), [](const QVariantMap&) {
        mostraPedido();
        return true;
    });
    registraTela(QStringLiteral("pedido_grava"), [](const QVariantMap& a) {
        const QString numero = a.value(QStringLiteral("numero")).toString();
        // A number takes precedence: when "numero" is given and not empty, "novo" is not read.
        if (numero.isEmpty()) {
            mostraPedidoGrava(a.value(QStringLiteral("novo")).toBool());
            return true;
        }
        pedido_grava& g = form<pedido_grava>();
        g.NR->setText(numero);
        g.busca();
        mostraPedidoGrava();
        return true;
    });
    registraTela(QStringLiteral("pedido_cli"), [](const QVariantMap&) {
        mostraPedidoGrava().cliente();
        return true;
    });
}

}  // namespace cavoro
