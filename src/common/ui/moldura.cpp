/*
 * Stacks the banner above a stretching row that starts with the side menu, and passes the form's
 * keys to that menu.
 */
#include "common/ui/moldura.h"

#include "common/ui/cadastro_telas.h"

#include <QVBoxLayout>

namespace cavoro {

FormConfiguracao::FormConfiguracao(const QString& nomeForm, const QString& titulo, MenuLateral::Variante variante)
    : Form(nomeForm) {
    setWindowTitle(titulo);
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 8);

    QFont ft = font();
    ft.setPointSize(16);
    ft.setBold(true);
    const Faixa faixa = montaFaixa(this, titulo, {kCorTopo, ft, 56, 30, QStringLiteral("Esc - volta"),
                                                  QStringLiteral("x")});
    Image1 = faixa.Image1;
    nome = faixa.nome;
    raiz->addWidget(Image1);

    corpo = new QHBoxLayout;
    raiz->addLayout(corpo, 1);
    lado = new MenuLateral(this, variante);
    // The menu has a fixed size, so without the top alignment the layout would centre it in a
    // taller row. The layout also replaces the position the menu gave itself.
    corpo->addWidget(lado, 0, Qt::AlignTop);
}

bool FormConfiguracao::teclaForm(QKeyEvent* e) { return lado->tecla(e); }

}  // namespace cavoro
