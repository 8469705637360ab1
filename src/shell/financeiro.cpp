#include "shell/financeiro.h"

#include "accounts/arquivos.h"
#include "cash/arquivos.h"
#include "sales/arquivos.h"
#include "common/ui/menufinanceiro.h"
#include "common/ui/principal.h"
#include "shell/totais.h"

namespace cavoro {
namespace {

// The finance menu's side column: the finance targets F1 to F6 with this menu's pictures, and F7
// as a second key of the cash flow.
Comandos comandosDoMenu() {
    const Comandos& d = MenuFinanceiro::destinos();
    const QString figuras[] = {QStringLiteral("Image4"), QStringLiteral("Image3"), QStringLiteral("Image5"),
                               QStringLiteral("Image7"), QStringLiteral("Image8"), QStringLiteral("Image9")};
    const QString contadores[] = {QStringLiteral("N3"), {}, QStringLiteral("n2"), QStringLiteral("n1"), {},
                                  QStringLiteral("n4")};
    Comandos c;
    for (int i = 0; i < 6; ++i) {
        Comando x = d[i];
        x.figura = figuras[i];
        x.contador = contadores[i];
        c.push_back(x);
    }
    Comando f7 = d[MenuFinanceiro::Fluxo];
    f7.tecla = Qt::Key_F7;
    c.push_back(f7);
    return c;
}

}  // namespace

financeiro::financeiro()
    : MenuBase(QStringLiteral("financeiro"), QStringLiteral("Financeiro"), 16575, 10770, QStringLiteral("Image11")) {
    descarregaAposAbrir = true;
    montaComandos(comandosDoMenu(),
                  {
                      {QStringLiteral("Image14"), QStringLiteral("Receber"), QColor(0x27, 0xae, 0x60), QStringLiteral("n1")},
                      {QStringLiteral("Image13"), QStringLiteral("Pagar"), QColor(0xc0, 0x39, 0x2b), QStringLiteral("n2")},
                      {QStringLiteral("Image6"), QStringLiteral("Caixa"), QColor(0x2e, 0x86, 0xc1), QStringLiteral("N3")},
                      // The sales total takes its clicks and does nothing with them.
                      {QStringLiteral("Image12"), QStringLiteral("Resultados"), QColor(0x8e, 0x44, 0xad),
                       QStringLiteral("n4"), {}, false},
                  });
    // The open receivables and payables stay current while the menu is loaded (each one range of
    // the status index); the cash balance and the sales total, over the whole history of their
    // files, are computed off the screen's thread unless kept for the files as they are.
    montaContadores({
        {QStringLiteral("n1"), {&arq::cavoro7()}, [] { return textoTotal(receber::totalEmAberto()); }},
        {QStringLiteral("n2"), {&arq::cavoro8()}, [] { return textoTotal(totalPagarAberto()); }},
        {QStringLiteral("N3"), {}, [] { return textoTotal(caixa::saldoCaixa()); }, {&arq::cavoro18()}},
        {QStringLiteral("n4"), {}, [] { return textoTotal(totalVendas()); }, {&arq::cavoro13()}},
    });
    Image4 = figuraDe(QStringLiteral("Image4"));
    Image3 = figuraDe(QStringLiteral("Image3"));
    Image5 = figuraDe(QStringLiteral("Image5"));
    Image7 = figuraDe(QStringLiteral("Image7"));
    Image8 = figuraDe(QStringLiteral("Image8"));
    Image9 = figuraDe(QStringLiteral("Image9"));
    Image14 = rotuloDe(QStringLiteral("Image14"));
    Image13 = rotuloDe(QStringLiteral("Image13"));
    Image6 = rotuloDe(QStringLiteral("Image6"));
    Image12 = rotuloDe(QStringLiteral("Image12"));
    n1 = rotuloDe(QStringLiteral("n1"));
    n2 = rotuloDe(QStringLiteral("n2"));
    N3 = rotuloDe(QStringLiteral("N3"));
    n4 = rotuloDe(QStringLiteral("n4"));
}

void financeiro::carrega() {
    centraliza(this);
    preencheNome([] { return nomeDoPrincipal(); });
    recalculaTodos();
}

}  // namespace cavoro
