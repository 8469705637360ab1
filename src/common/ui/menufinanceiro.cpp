/*
 * Gives a finance screen its side column, or just its keys, and moves between the finance screens.
 * destinos lists the seven targets, and each variant says, position by position, which picture one
 * screen shows and what a click and a key do there. The constructor draws the buttons; their
 * clicks and tecla both end in executa, which looks up the action, opens the target and, where the
 * action asks for it, unloads the owning form. Position is the only link between these arrays, so
 * a change of order must be made in all of them.
 */
#include "common/ui/menufinanceiro.h"

#include "common/ui/principal.h"
#include "common/ui/rights.h"
#include "common/ui/telas.h"

#include <QKeyEvent>

namespace cavoro {

// The order must follow F1 to F7, because tecla works out the position from the key; the tecla
// field here only feeds the button's caption.
const Comandos& MenuFinanceiro::destinos() {
    static const Comandos t = {
        {.legenda = QStringLiteral("Caixa"), .tecla = Qt::Key_F1, .area = area::Caixa, .tela = QStringLiteral("caixa_inicial")},
        {.legenda = QStringLiteral("Fluxo de caixa"), .tecla = Qt::Key_F2, .area = area::FluxoDeCaixa,
         .tela = QStringLiteral("fluxo")},
        {.legenda = QStringLiteral("Contas a pagar"), .tecla = Qt::Key_F3, .area = area::ContasAPagar, .ampulheta = true,
         .tela = QStringLiteral("pagar_inicial")},
        {.legenda = QStringLiteral("Contas a receber"), .tecla = Qt::Key_F4, .area = area::ContasAReceber,
         .ampulheta = true, .tela = QStringLiteral("receber_inicial")},
        {.legenda = QStringLiteral("Recibo avulso"), .tecla = Qt::Key_F5, .area = area::ReciboAvulso, .ampulheta = true,
         .tela = QStringLiteral("recibo_inicial")},
        {.legenda = QStringLiteral("Resultados"), .tecla = Qt::Key_F6, .area = area::Resultados,
         .tela = QStringLiteral("resultados")},
        {.legenda = QStringLiteral("Boleto bancário"), .tecla = Qt::Key_F7, .area = area::BoletoBancario,
         .tela = QStringLiteral("boleto")},
    };
    return t;
}

namespace {
using A = MenuFinanceiro::Acao;
// Click and key both open the target.
MenuFinanceiro::Item abre(const char* figura) { return {QString::fromLatin1(figura), A::Abre, A::Abre}; }
// An empty picture name means no button is drawn, so only the key can act.
MenuFinanceiro::Item soTecla(A a = A::Abre) { return {QString(), A::Nada, a}; }
}  // namespace

// The screen's own entry, the first, keeps its picture but does nothing when chosen.
MenuFinanceiro::Variante MenuFinanceiro::caixaInicial() {
    return {{{QStringLiteral("Image11"), A::Nada, A::Nada}, abre("Image4"), abre("Image5"), abre("Image7"),
             abre("Image8"), abre("Image9"), abre("Image3")}};
}
// On the editor the first entry closes it and goes back to the list, by click or key.
MenuFinanceiro::Variante MenuFinanceiro::caixaGrava() {
    return {{{QStringLiteral("Image3"), A::Fecha, A::Fecha}, abre("Image4"), abre("Image5"), abre("Image7"),
             abre("Image8"), abre("Image9"), abre("Image12")}};
}
MenuFinanceiro::Variante MenuFinanceiro::reciboInicial() {
    return {{abre("Image11"), abre("Image4"), abre("Image5"), abre("Image7"), {QStringLiteral("Image8"), A::Nada, A::Nada},
             abre("Image9"), abre("Image3")}};
}
// The fifth entry differs by input: a click closes the editor, but F5 does nothing.
MenuFinanceiro::Variante MenuFinanceiro::reciboGrava() {
    return {{abre("Image3"), abre("Image4"), abre("Image5"), abre("Image7"), {QStringLiteral("Image8"), A::Fecha, A::Nada},
             abre("Image9"), abre("Image12")}};
}
// No entry has a picture, so the constructor hides the widget and only the keys work; F4, this
// screen's own key, is inert.
MenuFinanceiro::Variante MenuFinanceiro::receberInicial() {
    return {{soTecla(), soTecla(), soTecla(), soTecla(A::Nada), soTecla(), soTecla(), soTecla()}};
}
MenuFinanceiro::Variante MenuFinanceiro::receberGrava() {
    return {{soTecla(), soTecla(), soTecla(), soTecla(A::Fecha), soTecla(), soTecla(), soTecla()}};
}
// The same with the third position, so F3 is the inert key.
MenuFinanceiro::Variante MenuFinanceiro::pagarInicial() {
    return {{soTecla(), soTecla(), soTecla(A::Nada), soTecla(), soTecla(), soTecla(), soTecla()}};
}
MenuFinanceiro::Variante MenuFinanceiro::pagarGrava() {
    return {{soTecla(), soTecla(), soTecla(A::Fecha), soTecla(), soTecla(), soTecla(), soTecla()}};
}
MenuFinanceiro::Variante MenuFinanceiro::fluxo() {
    return {{abre("Image11"), {QStringLiteral("Image4"), A::Nada, A::Nada}, abre("Image5"), abre("Image7"),
             abre("Image8"), abre("Image9"), abre("Image3")}};
}
MenuFinanceiro::Variante MenuFinanceiro::boleto() {
    return {{abre("Image4"), abre("Image3"), abre("Image5"), abre("Image7"), abre("Image8"), abre("Image9"),
             {QStringLiteral("Image10"), A::Nada, A::Nada}}};
}

// The last entry has no button, but F7 opens its target and leaves this screen loaded.
MenuFinanceiro::Variante MenuFinanceiro::resultados() {
    return {{abre("Image4"), abre("Image3"), abre("Image5"), abre("Image7"), abre("Image8"),
             {QStringLiteral("Image9"), A::Nada, A::Nada}, {QString(), A::Nada, A::AbreEFica}}};
}

MenuFinanceiro::MenuFinanceiro(Form* dono, const Variante& v, int esquerdaDica, int topoDica)
    : QWidget(dono), dono_(dono), v_(v) {
    setObjectName(QStringLiteral("menufinanceiro"));
    bool comColuna = false;
    for (const Item& i : v_) comColuna = comColuna || !i.figura.isEmpty();
    // With no pictures the widget stays hidden and the rest is skipped. It still serves the
    // owner's keys, since tecla needs only v_ and dono_.
    if (!comColuna) {
        hide();
        return;
    }
    // The panel and its pictures in the form's own twips (the panel starts under the header band).
    setGeometry(0, px(1200), px(4380), px(20340));
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(0, 0, px(4380), px(20340));
    Image2->setStyleSheet(QStringLiteral("background: #d9d9d9;"));
    const Comandos& t = destinos();
    for (int d = 0; d < 7; ++d) {
        if (v_[d].figura.isEmpty()) continue;
        // The row comes from d, so an entry without a picture leaves a gap. Subtracting 1200 turns
        // the form's position into the panel's: for d = 2, 3240 in the form is 2040 in the panel.
        Figura* f = figuraLateral(this, v_[d].figura, t[d].legenda, t[d].tecla, 1320 + 960 * d - 1200,
                                  QStringLiteral("#7f65a2"));
        connect(f, &QPushButton::clicked, this, [this, d] { executa(Destino(d), false); });
        figuras_[d] = f;
    }
    Label1 = new QLabel(QStringLiteral("Esc - volta"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // topoDica is given in the form's twips, hence the same shift of 1200.
    Label1->setGeometry(px(esquerdaDica), px(topoDica - 1200), px(2880), px(300));
    Label1->setStyleSheet(QStringLiteral("color: #404040; font: 9.75pt 'Verdana';"));
}

// Returns true for F1 to F7 even when the entry does nothing, so the key is not offered elsewhere.
// F3 gives position 2, the third target. Esc shows the main window without unloading the owner.
bool MenuFinanceiro::tecla(QKeyEvent* e) {
    const int k = e->key();
    if (k == Qt::Key_Escape) {
        mostraPrincipal();
        return true;
    }
    if (k < Qt::Key_F1 || k > Qt::Key_F7) return false;
    executa(Destino(k - Qt::Key_F1), true);
    return true;
}

// The same entry may hold different actions for click and key; pelaTecla chooses between them.
void MenuFinanceiro::executa(Destino d, bool pelaTecla) {
    const Acao a = pelaTecla ? v_[d].tecla : v_[d].clique;
    if (a == Acao::Nada) return;
    if (a == Acao::AbreEFica) {
        // The qualifier is needed: inside the class, plain executa finds this method instead.
        cavoro::executa(destinos()[d]);
        return;
    }
    if (a == Acao::Fecha) {
        // An editor closing on its own list's target: that list (left loaded beneath it) comes
        // back in front with the keyboard, read again when its file changed, so the record just
        // saved or settled is in it.
        abreTela(destinos()[d].tela);
        // Comes last because this widget is a child of the owner and may go away with it; no
        // member should be used after it.
        if (dono_) dono_->descarrega();
        return;
    }
    // The owner is unloaded only if the target opened; otherwise the user stays on the current
    // screen.
    if (cavoro::executa(destinos()[d])) {
        if (dono_) dono_->descarrega();
    }
}

}  // namespace cavoro
