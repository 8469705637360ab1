/*
 * Draws the register buttons from one table and routes clicks and keys through it. A click enters
 * by clique() and a key by tecla(); both settle the form's own register from the variant first,
 * then meet in entrada(), which opens the target and afterwards unloads the form if the variant
 * asks for it. Table order, Entrada values and key order must agree, because the code converts
 * between them by plain arithmetic.
 */
#include "common/ui/menulateral.h"

#include "common/ui/principal.h"
#include "common/ui/rights.h"
#include "common/ui/telas.h"
#include "common/ui/menubase.h"

#include <QKeyEvent>

namespace cavoro {

// The six registers, in key order: picture, caption, key, rights area, hourglass, screen.
const Comandos& MenuLateral::comandos() {
    static const Comandos t = {
        {QStringLiteral("Image4"), QStringLiteral("Clientes"), Qt::Key_F1, area::Clientes, true, QStringLiteral("clientes_inicial")},
        {QStringLiteral("Image3"), QStringLiteral("Fornecedores"), Qt::Key_F2, area::Fornecedores, true,
         QStringLiteral("fornecedores_inicial")},
        {QStringLiteral("Image5"), QStringLiteral("Produtos"), Qt::Key_F3, area::Produtos, true, QStringLiteral("produtos_inicial")},
        {QStringLiteral("Image7"), QStringLiteral("Serviços"), Qt::Key_F4, area::Servicos, false, QStringLiteral("servicos_inicial")},
        {QStringLiteral("Image8"), QStringLiteral("Usuários"), Qt::Key_F5, area::Usuarios, false, QStringLiteral("usuarios_inicial")},
        {QStringLiteral("Image9"), QStringLiteral("Empresa"), Qt::Key_F6, area::Empresa, false, QStringLiteral("empresa")},
    };
    return t;
}

MenuLateral::MenuLateral(Form* dono, Variante v) : QWidget(dono), dono_(dono), v_(v) {
    setObjectName(QStringLiteral("menulateral"));
    setGeometry(0, px(1155), px(4365), px(7000));
    setFixedSize(px(4365), px(7000));
    // Same order as comandos(): button i is stored through membros[i], so moving a row in one
    // place only would leave a picture in the wrong member.
    Figura** membros[] = {&Image4, &Image3, &Image5, &Image7, &Image8, &Image9};
    for (int i = 0; i < 6; ++i) {
        const Comando& c = comandos()[i];
        // Tops are counted from the form, so the menu's own 1155 comes off: entry 0 lands at 165,
        // entry 5 at 4965.
        Figura* b = figuraLateral(this, c.figura, c.legenda, c.tecla, 1320 + 960 * i - 1155, QStringLiteral("#e8741c"));
        const Entrada e = Entrada(i);
        connect(b, &QPushButton::clicked, this, [this, e] { clique(e); });
        *membros[i] = b;
    }
    Label1 = new QLabel(QStringLiteral("Esc - volta"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(px(240), px(1320 + 960 * 6) - px(1155), px(3885), px(300));
}

Figura* MenuLateral::figura(Entrada e) const {
    switch (e) {
    case Clientes: return Image4;
    case Fornecedores: return Image3;
    case Produtos: return Image5;
    case Servicos: return Image7;
    case Usuarios: return Image8;
    case Empresa: return Image9;
    default: return nullptr;
    }
}

bool MenuLateral::tecla(QKeyEvent* e) {
    const int k = e->key();
    if (k == Qt::Key_Escape) {
        mostraPrincipal();
        return true;
    }
    if (k < Qt::Key_F1 || k > Qt::Key_F6) return false;
    // Qt numbers the function keys consecutively: F3 gives 2, Produtos.
    const Entrada ent = Entrada(k - Qt::Key_F1);
    if (ent != v_.propria) entrada(ent);
    else if (v_.propriaFecha) fechaDono();
    // The form's own key counts as taken even when it does nothing.
    return true;
}

void MenuLateral::clique(Entrada e) {
    if (e == v_.propria) {
        // Closing wins over figuraPropriaAtiva. With usuariosGrava() the picture goes on to
        // entrada(), while F5 does nothing.
        if (v_.propriaFecha) return fechaDono();
        if (!v_.figuraPropriaAtiva) return;
    }
    entrada(e);
}

void MenuLateral::fechaDono() {
    if (dono_) dono_->descarrega();
}

bool abreEntradaRegistro(int n) {
    if (n < 1 || n > 6) return false;
    return executa(MenuLateral::comandos()[n - 1]);
}

void MenuLateral::entrada(Entrada e) {
    if (e < Clientes || e > Empresa) return;
    // A refused entry leaves the form loaded.
    if (!abreEntradaRegistro(int(e) + 1)) return;
    if (v_.descarregaAoSair) fechaDono();
}

}  // namespace cavoro
