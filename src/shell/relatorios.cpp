/*
 * Builds a menu of report buttons from one command table and places them itself in a grid. A
 * single loop creates each button, connects it to its command by index and stores it in the
 * matching member. The order of the command table and of the member array must therefore stay the
 * same.
 */
#include "shell/relatorios.h"

#include "common/ui/telas.h"
#include "common/ui/principal.h"
#include "shell/totais.h"

namespace cavoro {

relatorios::relatorios() : MenuBase(QStringLiteral("relatorios"), QStringLiteral("Relatórios"), 16515, 10770) {
    // Image2 and Label1 are inherited from the base menu.
    Image2->hide();
    Label1->hide();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xe0, 0xe0, 0xe0));
    setPalette(pal);
    // The report forms rela1 to rela11, shown modally (the sales report with the hourglass), as
    // a grid of three columns; no keys but Esc.
    const auto rela = [](const char* figura, const char* legenda, int n) {
        // The number becomes part of the screen name, so 10 gives "rela10". Captions go through
        // fromUtf8 because they hold accented letters.
        return Comando{QString::fromLatin1(figura), QString::fromUtf8(legenda), 0, {}, n == 3,
                       QStringLiteral("rela") + QString::number(n)};
    };
    montaComandos({rela("Image6", "Orçamentos", 1), rela("Image10", "Serviços", 2), rela("Image8", "Vendas", 3),
                   rela("Image12", "Caixa", 10), rela("Image15", "Clientes", 4), rela("Image16", "Produtos", 5),
                   rela("Image20", "Comissões", 11), rela("Image17", "Estoque", 9), rela("Image18", "Agenda", 6),
                   rela("Image13", "Contas a pagar", 7), rela("Image14", "Contas a receber", 8)},
                  {}, false);
    static const int esquerda[] = {2520, 6600, 10680};
    static const int topo[] = {2520, 3600, 4680, 5760};
    Figura** membros[] = {&Image6, &Image10, &Image8, &Image12, &Image15, &Image16,
                          &Image20, &Image17, &Image18, &Image13, &Image14};
    // Fills the grid column by column, four rows each: index 4 (Clientes) gives column 1, row 0,
    // at 6600 by 2520, and index 10 gives column 2, row 2. A new report needs an entry in membros
    // at the same position, and a thirteenth would also need a fourth column in esquerda.
    for (int i = 0; i < int(comandos().size()); ++i) {
        auto* f = new Figura(comandos()[i].figura, comandos()[i].legenda, this);
        f->setGeometry(px(esquerda[i / 4]), px(topo[i % 4]), px(3885), px(900));
        f->setStyleSheet(QStringLiteral("QPushButton { background: white; color: #1f3b63; border: 1px solid #b0b0b0;"
                                        " text-align: left; padding-left: 12px; font: bold 11pt 'Verdana'; }"
                                        "QPushButton:hover { background: #f4f4f4; }"));
        ligaFigura(f, i);
        *membros[i] = f;
    }
}

void relatorios::carrega() {
    centraliza(this);
    preencheNome([] { return nomeDoPrincipal(); });
}

}  // namespace cavoro
