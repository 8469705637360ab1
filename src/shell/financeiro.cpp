#include "shell/financeiro.h"

#include "common/ui/telas.h"
#include "common/ui/principal.h"
#include "shell/totais.h"

#include <QKeyEvent>

namespace cavoro {

financeiro::financeiro()
    : MenuBase(QStringLiteral("financeiro"), QStringLiteral("Financeiro"), 16575, 10770, QStringLiteral("Image11")) {
    Image4 = botao(QStringLiteral("Image4"), QStringLiteral("Caixa"), QStringLiteral("F1"), 0);
    Image3 = botao(QStringLiteral("Image3"), QStringLiteral("Fluxo de caixa"), QStringLiteral("F2"), 1);
    Image5 = botao(QStringLiteral("Image5"), QStringLiteral("Contas a pagar"), QStringLiteral("F3"), 2);
    Image7 = botao(QStringLiteral("Image7"), QStringLiteral("Contas a receber"), QStringLiteral("F4"), 3);
    Image8 = botao(QStringLiteral("Image8"), QStringLiteral("Recibo avulso"), QStringLiteral("F5"), 4);
    Image9 = botao(QStringLiteral("Image9"), QStringLiteral("Resultados"), QStringLiteral("F6"), 5);
    Image14 = ladrilho(QStringLiteral("Image14"), QStringLiteral("Receber"), QColor(0x27, 0xae, 0x60), 0,
                       QStringLiteral("n1"), &n1);
    Image13 = ladrilho(QStringLiteral("Image13"), QStringLiteral("Pagar"), QColor(0xc0, 0x39, 0x2b), 1,
                       QStringLiteral("n2"), &n2);
    Image6 = ladrilho(QStringLiteral("Image6"), QStringLiteral("Caixa"), QColor(0x2e, 0x86, 0xc1), 2,
                      QStringLiteral("N3"), &N3);
    Image12 = ladrilho(QStringLiteral("Image12"), QStringLiteral("Resultados"), QColor(0x8e, 0x44, 0xad), 3,
                       QStringLiteral("n4"), &n4);

    connect(Image4, &QPushButton::clicked, this, &financeiro::caixa);
    connect(Image6, &Rotulo::clicado, this, &financeiro::caixa);
    connect(N3, &Rotulo::clicado, this, &financeiro::caixa);
    connect(Image3, &QPushButton::clicked, this, &financeiro::fluxo);
    connect(Image5, &QPushButton::clicked, this, &financeiro::pagar);
    connect(Image13, &Rotulo::clicado, this, &financeiro::pagar);
    connect(n2, &Rotulo::clicado, this, &financeiro::pagar);
    connect(Image7, &QPushButton::clicked, this, &financeiro::receber);
    connect(Image14, &Rotulo::clicado, this, &financeiro::receber);
    connect(n1, &Rotulo::clicado, this, &financeiro::receber);
    connect(Image8, &QPushButton::clicked, this, &financeiro::recibo);
    connect(Image9, &QPushButton::clicked, this, &financeiro::resultados);
    connect(Image12, &Rotulo::clicado, this, &financeiro::resultados);
    // n4 takes its clicks and does nothing with them.
}

void financeiro::carrega() {
    centraliza(this);
    preencheNome([] { return nomeDoPrincipal(); });
    for (const char* r : {"n1", "n2", "N3", "n4"}) recalcula(QString::fromLatin1(r));
}

void financeiro::recalcula(const QString& rotulo) {
    if (rotulo == u"n1") preenche(n1, [] { return textoTotal(receber::totalEmAberto()); });
    else if (rotulo == u"n2") preenche(n2, [] { return textoTotal(totalPagarAberto()); });
    else if (rotulo == u"N3") preenche(N3, [] { return textoTotal(caixa::saldoCaixa()); });
    else if (rotulo == u"n4") preenche(n4, [] { return textoTotal(totalVendas()); });
}

bool financeiro::teclaForm(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F1: caixa(); return true;
    case Qt::Key_F2:
    case Qt::Key_F7: fluxo(); return true;
    case Qt::Key_F3: pagar(); return true;
    case Qt::Key_F4: receber(); return true;
    case Qt::Key_F5: recibo(); return true;
    case Qt::Key_F6: resultados(); return true;
    case Qt::Key_Escape: mostraPrincipal(); return true;
    default: return false;
    }
}

void financeiro::entrada(const QString& area, bool comAmpulheta, const QString& tela) {
    if (comando(area, comAmpulheta, tela)) descarrega();
}

void financeiro::caixa() { entrada(QStringLiteral("CAIXA"), false, QStringLiteral("caixa_inicial")); }
void financeiro::fluxo() { entrada(QStringLiteral("FLUXO DE CAIXA"), false, QStringLiteral("fluxo")); }
void financeiro::pagar() { entrada(QStringLiteral("CONTAS A PAGAR"), true, QStringLiteral("pagar_inicial")); }
void financeiro::receber() { entrada(QStringLiteral("CONTAS A  RECEBER"), true, QStringLiteral("receber_inicial")); }
void financeiro::recibo() { entrada(QStringLiteral("RECIBO AVULSO"), true, QStringLiteral("recibo_inicial")); }
void financeiro::resultados() { entrada(QStringLiteral("RESULTADOS"), false, QStringLiteral("resultados")); }

}  // namespace cavoro
