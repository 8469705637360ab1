#include "shell/relatorios.h"

#include "common/ui/telas.h"
#include "common/ui/principal.h"
#include "shell/totais.h"

#include <QKeyEvent>

namespace cavoro {

relatorios::relatorios() : MenuBase(QStringLiteral("relatorios"), QStringLiteral("Relatórios"), 16515, 10770) {
    Image2->hide();
    Label1->hide();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xe0, 0xe0, 0xe0));
    setPalette(pal);
    struct Botao {
        Figura** membro;
        const char* objeto;
        const char* legenda;
        int coluna, linha, rela;
    };
    const Botao botoes[] = {
        {&Image6, "Image6", "Orçamentos", 0, 0, 1},      {&Image10, "Image10", "Serviços", 0, 1, 2},
        {&Image8, "Image8", "Vendas", 0, 2, 3},          {&Image12, "Image12", "Caixa", 0, 3, 10},
        {&Image15, "Image15", "Clientes", 1, 0, 4},      {&Image16, "Image16", "Produtos", 1, 1, 5},
        {&Image20, "Image20", "Comissões", 1, 2, 11},    {&Image17, "Image17", "Estoque", 1, 3, 9},
        {&Image18, "Image18", "Agenda", 2, 0, 6},        {&Image13, "Image13", "Contas a pagar", 2, 1, 7},
        {&Image14, "Image14", "Contas a receber", 2, 2, 8},
    };
    static const int esquerda[] = {2520, 6600, 10680};
    static const int topo[] = {2520, 3600, 4680, 5760};
    for (const Botao& b : botoes) {
        auto* f = new Figura(QString::fromLatin1(b.objeto), QString::fromUtf8(b.legenda), this);
        f->setGeometry(px(esquerda[b.coluna]), px(topo[b.linha]), px(3885), px(900));
        f->setStyleSheet(QStringLiteral("QPushButton { background: white; color: #1f3b63; border: 1px solid #b0b0b0;"
                                        " text-align: left; padding-left: 12px; font: bold 11pt 'Verdana'; }"
                                        "QPushButton:hover { background: #f4f4f4; }"));
        const int n = b.rela;
        connect(f, &QPushButton::clicked, this, [this, n] { relatorio(n); });
        *b.membro = f;
    }
}

void relatorios::carrega() {
    centraliza(this);
    preencheNome([] { return nomeDoPrincipal(); });
}

bool relatorios::teclaForm(QKeyEvent* e) {
    if (e->key() != Qt::Key_Escape) return false;
    mostraPrincipal();
    return true;
}

void relatorios::relatorio(int n) { comando({}, n == 3, QStringLiteral("rela") + QString::number(n)); }

}  // namespace cavoro
