#include "common/ui/menulateral.h"

#include "common/ui/principal.h"
#include "common/ui/telas.h"
#include "common/ui/menubase.h"

#include <QKeyEvent>

namespace cavoro {

namespace {
struct Figuracao {
    const char* objeto;
    const char* legenda;
    const char* tecla;
};
const Figuracao kFiguras[] = {
    {"Image4", "Clientes", "F1"}, {"Image3", "Fornecedores", "F2"}, {"Image5", "Produtos", "F3"},
    {"Image7", "Serviços", "F4"}, {"Image8", "Usuários", "F5"},     {"Image9", "Empresa", "F6"},
};
}  // namespace

MenuLateral::MenuLateral(Form* dono, Variante v) : QWidget(dono), dono_(dono), v_(v) {
    setObjectName(QStringLiteral("menulateral"));
    setGeometry(0, px(1155), px(4365), px(7000));
    setFixedSize(px(4365), px(7000));
    Figura** membros[] = {&Image4, &Image3, &Image5, &Image7, &Image8, &Image9};
    for (int i = 0; i < 6; ++i) {
        const Figuracao& r = kFiguras[i];
        auto* b = new Figura(QString::fromLatin1(r.objeto),
                             QString::fromUtf8(r.legenda) + QStringLiteral("   |  ") + QString::fromLatin1(r.tecla), this);
        b->setGeometry(px(240), px(1320 + 960 * i) - px(1155), px(3885), px(870));
        b->setStyleSheet(QStringLiteral("QPushButton { background: #e8741c; color: white; border: none; text-align: left;"
                                        " padding-left: 14px; font: bold 12pt 'Verdana'; }"));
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
    const Entrada ent = Entrada(k - Qt::Key_F1);
    if (ent != v_.propria) entrada(ent);
    else if (v_.propriaFecha) fechaDono();
    return true;
}

void MenuLateral::clique(Entrada e) {
    if (e == v_.propria) {
        if (v_.propriaFecha) return fechaDono();
        if (!v_.figuraPropriaAtiva) return;
    }
    entrada(e);
}

void MenuLateral::fechaDono() {
    if (dono_) dono_->descarrega();
}

namespace {
// The side menu's entries, in key order: the rights area, the hourglass, the screen.
struct EntradaRegistro {
    const char* area;
    bool ampulheta;
    const char* tela;
};
const EntradaRegistro kEntradas[] = {
    {"CLIENTES", true, "clientes_inicial"}, {"FORNECEDORES", true, "fornecedores_inicial"},
    {"PRODUTOS", true, "produtos_inicial"}, {"SERVIÇOS", false, "servicos_inicial"},
    {"USUÁRIOS", false, "usuarios_inicial"}, {"EMPRESA", false, "empresa"},
};
}  // namespace

bool abreEntradaRegistro(int n) {
    if (n < 1 || n > 6) return false;
    const EntradaRegistro& e = kEntradas[n - 1];
    return abreComDireito(QString::fromUtf8(e.area), e.ampulheta, QString::fromUtf8(e.tela));
}

void MenuLateral::entrada(Entrada e) {
    if (e < Clientes || e > Empresa) return;
    if (!abreEntradaRegistro(int(e) + 1)) return;
    if (v_.descarregaAoSair) fechaDono();
}

}  // namespace cavoro
