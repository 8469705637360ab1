#include "shell/vendas_menu.h"

#include "common/programfolder.h"
#include "common/ui/telas.h"
#include "shell/totais.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>

namespace cavoro {

vendas_menu::vendas_menu() : MenuBase(QStringLiteral("vendas_menu"), QStringLiteral("Vendas"), 16575, 10770) {
    Image4 = botao(QStringLiteral("Image4"), QStringLiteral("Consulta preço"), QStringLiteral("F1"), 0);
    Image9 = botao(QStringLiteral("Image9"), QStringLiteral("Pedido"), QStringLiteral("F2"), 1);
    Image8 = botao(QStringLiteral("Image8"), QStringLiteral("PDV"), QStringLiteral("F3"), 2);
    Image6 = botao(QStringLiteral("Image6"), QStringLiteral("Ordem de Serviço"), QStringLiteral("F4"), 3);
    Image5 = botao(QStringLiteral("Image5"), QStringLiteral("NFC-e"), QStringLiteral("F5"), 4);
    Image3 = botao(QStringLiteral("Image3"), QStringLiteral("NF-e"), QStringLiteral("F6"), 5);
    connect(Image4, &QPushButton::clicked, this, &vendas_menu::consultaPreco);
    connect(Image9, &QPushButton::clicked, this, &vendas_menu::pedido);
    connect(Image8, &QPushButton::clicked, this, &vendas_menu::pdv);
    connect(Image6, &QPushButton::clicked, this, &vendas_menu::ordemDeServico);
    connect(Image5, &QPushButton::clicked, this, &vendas_menu::nfce);
    connect(Image3, &QPushButton::clicked, this, &vendas_menu::nfe);

    Image21 = new Rotulo(QStringLiteral("Image21"), QStringLiteral("□"), this);
    Image21->setGeometry(px(3960), px(60), px(360), px(360));
    Image21->setStyleSheet(QStringLiteral("color: white; font: bold 12pt;"));
    Image21->setCursor(Qt::PointingHandCursor);
    connect(Image21, &Rotulo::clicado, this, &vendas_menu::alternaMaximizado);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(-px(3000), -px(3000), px(1200), px(300));
}

void vendas_menu::carrega() {
    centraliza(this);
    preencheNome([] { return nomeDoPrincipal(); });
}

void vendas_menu::showEvent(QShowEvent* e) {
    MenuBase::showEvent(e);
    Text1->setFocus();
    cursorNormal();
}

bool vendas_menu::teclaForm(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F1: consultaPreco(); return true;
    case Qt::Key_F2: pedido(); return true;
    case Qt::Key_F3: pdv(); return true;
    case Qt::Key_F4: ordemDeServico(); return true;
    case Qt::Key_F5: nfce(); return true;
    case Qt::Key_F6: nfe(); return true;
    case Qt::Key_Escape: descarrega(); return true;
    default: return false;
    }
}

void vendas_menu::consultaPreco() { comando({}, true, QStringLiteral("consultafrm")); }
void vendas_menu::pedido() { comando(QStringLiteral("ORÇAMENTO"), false, QStringLiteral("pedido")); }
void vendas_menu::pdv() { comando(QStringLiteral("VENDAS"), false, QStringLiteral("venda")); }
void vendas_menu::ordemDeServico() { comando(QStringLiteral("ORD.SERVIÇOS"), true, QStringLiteral("ordemdeservico")); }
void vendas_menu::nfce() { comando(QStringLiteral("NOTA FISCAL"), false, QStringLiteral("nfe_inicio")); }
void vendas_menu::nfe() { iniciaProgramaNfe(); }

void vendas_menu::alternaMaximizado() {
    if (windowState() & Qt::WindowMinimized) return;
    if (windowState() & Qt::WindowMaximized) showNormal();
    else showMaximized();
}

bool iniciaProgramaNfe() {
    const QString programa = caminho(QStringLiteral("NFE/NFE"));
    const QFileInfo fi(programa);
    if (!fi.isFile() || !fi.isExecutable()) return false;
    return QProcess::startDetached(programa, {}, fi.absolutePath());
}

}  // namespace cavoro
