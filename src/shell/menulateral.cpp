/*
 * Builds the side menu's buttons from one table and opens the register chosen by click or key.
 * Clicks come through clique and keys through tecla; both lead to entrada, which checks the access
 * right, calls the register's opener and then, if the variant says so, unloads the owning form.
 */
#include "shell/menulateral.h"

#include "common/rights.h"
#include "shell/abridores.h"
#include "shell/menubase.h"
#include "common/principal.h"

#include <QKeyEvent>

namespace cavoro {

namespace {
struct Registro {
    const char* objeto;
    const char* legenda;
    const char* tecla;
    const char* area;
    bool ampulheta;
    bool (*abre)();
};
// The order is a contract: a row's index is its Entrada value, its distance from F1 and its place
// in membros.
const Registro kRegistros[] = {
    {"Image4", "Clientes", "F1", "CLIENTES", true, abreClientesInicial},
    {"Image3", "Fornecedores", "F2", "FORNECEDORES", true, abreFornecedoresInicial},
    {"Image5", "Produtos", "F3", "PRODUTOS", true, abreProdutosInicial},
    {"Image7", "Serviços", "F4", "SERVIÇOS", false, abreServicosInicial},
    {"Image8", "Usuários", "F5", "USUÁRIOS", false, abreUsuariosInicial},
    {"Image9", "Empresa", "F6", "EMPRESA", false, abreEmpresa},
};
}  // namespace

MenuLateral::MenuLateral(Form* dono, Variante v) : QWidget(dono), dono_(dono), v_(v) {
    setObjectName(QStringLiteral("menulateral"));
    setGeometry(0, px(1155), px(4365), px(7000));
    Figura** membros[] = {&Image4, &Image3, &Image5, &Image7, &Image8, &Image9};
    for (int i = 0; i < 6; ++i) {
        const Registro& r = kRegistros[i];
        auto* b = new Figura(QString::fromLatin1(r.objeto),
                             QString::fromUtf8(r.legenda) + QStringLiteral("   |  ") + QString::fromLatin1(r.tecla), this);
        // Positions are given on the form, so the menu's own top, 1155, is taken off. Third
        // button: px(3240) - px(1155).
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

bool MenuLateral::tecla(QKeyEvent* e) {
    const int k = e->key();
    if (k == Qt::Key_Escape) {
        mostraPrincipal();
        return true;
    }
    if (k < Qt::Key_F1 || k > Qt::Key_F6) return false;
    // F3 is two past F1, so it gives 2, Produtos. The form's own key is taken but does nothing.
    const Entrada ent = Entrada(k - Qt::Key_F1);
    if (ent != v_.propria) entrada(ent);
    return true;
}

void MenuLateral::clique(Entrada e) {
    if (e == v_.propria && !v_.figuraPropriaAtiva) return;
    entrada(e);
}

void MenuLateral::entrada(Entrada e) {
    // Also keeps Nenhuma (-1) from indexing the table.
    if (e < Clientes || e > Empresa) return;
    const Registro& r = kRegistros[e];
    if (!direito(QString::fromUtf8(r.area), QStringLiteral("ACESSO"))) return;
    if (r.ampulheta) ampulheta();
    // On failure the owner stays open and the hourglass, if set, is undone.
    if (!r.abre()) {
        if (r.ampulheta) cursorNormal();
        return;
    }
    // Unloading comes last, once the other register has opened.
    if (v_.descarregaAoSair && dono_) dono_->descarrega();
}

}  // namespace cavoro
