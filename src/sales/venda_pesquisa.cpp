#include "sales/venda_pesquisa.h"
#include "common/ui/icones.h"

#include "common/ui/estilo.h"
#include "common/ui/cadastro_telas.h"
#include "common/ui/erros.h"
#include "common/clock.h"
#include "common/ui/dialogs.h"
#include "common/ui/rights.h"
#include "sales/venda.h"
#include "settings/usuarios.h"
#include "common/ui/telas.h"
#include "common/ui/cale.h"
#include "common/ui/principal.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace cavoro {
namespace {

const QString kFmtData = QStringLiteral("dd/MM/yyyy");

QDate dataDe(const QLineEdit* e) { return QDate::fromString(e->text(), kFmtData); }


}  // namespace

venda_pesquisa::venda_pesquisa() : Form(QStringLiteral("venda_pesquisa")) {
    setWindowTitle(QStringLiteral("PDV - Pesquisa"));
    janelaSemMoldura(this, Qt::white, 15000, 10000);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 8);
    // The shared band: title, company name and the close mark at its right end; a click closes.
    const Faixa faixa = montaFaixa(this, QStringLiteral("PDV - Pesquisa"));
    Image1 = faixa.Image1;
    nome = faixa.nome;
    raiz->addWidget(Image1);

    auto* g = new QGridLayout;
    g->setContentsMargins(12, 4, 12, 4);
    raiz->addLayout(g);
    g->addWidget(legendaVenda(QStringLiteral("Data inical") + QString(37, u' ') + QStringLiteral("Data final"), this), 0, 0, 1, 5);
    const auto data = [this](const QString& n) {
        auto* e = new QLineEdit(this);
        e->setObjectName(n);
        e->setInputMask(QStringLiteral("99/99/9999; "));
        e->setMaxLength(10);
        e->installEventFilter(this);
        return e;
    };
    D1 = data(QStringLiteral("D1"));
    D2 = data(QStringLiteral("D2"));
    Command25 = botaoCalendario(QStringLiteral("Command25"), this);
    Command1 = botaoCalendario(QStringLiteral("Command1"), this);
    Image10 = new Figura(QStringLiteral("Image10"), QStringLiteral("Pesquisa"), this);
    g->addWidget(D1, 1, 0);
    g->addWidget(Command25, 1, 1);
    g->addWidget(D2, 1, 2);
    g->addWidget(Command1, 1, 3);
    g->addWidget(Image10, 1, 4);
    g->addWidget(legendaVenda(QStringLiteral("Digite uma parte do nome"), this), 2, 0, 1, 3);
    g->addWidget(legendaVenda(QStringLiteral("Busca por vendedor"), this), 2, 3, 1, 3);
    A1 = new QLineEdit(this);
    A1->setObjectName(QStringLiteral("A1"));
    Image7 = new Figura(QStringLiteral("Image7"), QString(), this);
    poeIcone(Image7, iconeLupa(), QStringLiteral("Buscar pelo nome"));
    a7 = new QComboBox(this);
    a7->setObjectName(QStringLiteral("a7"));
    a7->setEditable(true);
    a7->setInsertPolicy(QComboBox::NoInsert);
    Image3 = new Figura(QStringLiteral("Image3"), QString(), this);
    poeIcone(Image3, iconeLupa(), QStringLiteral("Buscar pelo vendedor"));
    for (QPushButton* b : {static_cast<QPushButton*>(Image7), static_cast<QPushButton*>(Image3)}) b->setFixedWidth(36);
    Image12 = new Figura(QStringLiteral("Image12"), QStringLiteral("Ver todos"), this);
    g->addWidget(A1, 3, 0, 1, 2);
    g->addWidget(Image7, 3, 2, Qt::AlignLeft);
    g->addWidget(a7, 3, 3, 1, 2);
    g->addWidget(Image3, 3, 5);
    g->addWidget(Image12, 3, 6);

    Grid1 = new Grade(QStringLiteral("Grid1"),
                      {pad(QStringLiteral("Edita"), 8, 2), pad(QStringLiteral("Apaga"), 7, 1), pad(QStringLiteral("Data"), 18, 1),
                       pad(QStringLiteral("Cliente"), 78, 1), pad(QStringLiteral("Valor"), 15, 2),
                       pad(QStringLiteral("Número"), 8, 1)},
                      this);
    Grid1->verticalHeader()->setMinimumSectionSize(px(850));
    Grid1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    raiz->addWidget(Grid1, 1);
    NR = new QLabel(this);
    NR->setObjectName(QStringLiteral("NR"));
    NR->setFont(verdana(14, true));
    raiz->addWidget(NR);

    connect(Image10, &QPushButton::clicked, this, &venda_pesquisa::listaPeriodo);
    connect(Image7, &QPushButton::clicked, this, &venda_pesquisa::listaCliente);
    connect(Image3, &QPushButton::clicked, this, &venda_pesquisa::listaVendedor);
    connect(Image12, &QPushButton::clicked, this, &venda_pesquisa::listaTodas);
    connect(Command25, &QPushButton::clicked, this, [this] { calendario(D1); });
    connect(Command1, &QPushButton::clicked, this, [this] { calendario(D2); });
    connect(Grid1, &Grade::duploClique, this, &venda_pesquisa::duploClique);
}

void venda_pesquisa::carrega() {
    centraliza(this);
    nome->setText(nomeDoPrincipal());
    D1->setText(hoje().toString(kFmtData));
    D2->setText(hoje().toString(kFmtData));
    listaHoje();
    tenta([&] { a7->addItems(nomesUsuarios()); });
    a7->setCurrentText(QString());
}

void venda_pesquisa::mostraLista(const std::vector<VendaListada>& l) {
    Grid1->setRowCount(0);
    for (const VendaListada& v : l) {
        const int r = Grid1->adiciona({v.data, v.cliente, v.valor, v.numero}, true);
        Grid1->defineTexto(r, 1, QStringLiteral(" "));
    }
    NR->setText(linhaTotal(l));
}

void venda_pesquisa::listaHoje() {
    tenta([&] { mostraLista(vendasDoPeriodo(hoje(), hoje())); });
}

void venda_pesquisa::listaPeriodo() {
    comAmpulheta([&] { mostraLista(vendasDoPeriodo(dataDe(D1), dataDe(D2))); });
}

void venda_pesquisa::listaCliente() {
    if (A1->text().isEmpty()) {
        msg(kMsgDigiteNome);
        A1->setFocus(Qt::OtherFocusReason);
        return;
    }
    comAmpulheta([&] { mostraLista(vendasDoCliente(A1->text())); });
}

void venda_pesquisa::listaVendedor() {
    if (a7->currentText().isEmpty()) {
        msg(kMsgSelecioneVendedor);
        a7->setFocus(Qt::OtherFocusReason);
        return;
    }
    comAmpulheta([&] { mostraLista(vendasDoVendedor(a7->currentText())); });
}

void venda_pesquisa::listaTodas() {
    comAmpulheta([&] { mostraLista(todasAsVendas()); });
}

void venda_pesquisa::duploClique(int linha, int coluna) {
    const QString numero = Grid1->texto(linha, 5);
    A1->setText(numero);
    if (coluna == 1) {
        if (!direito(area::Vendas, operacao::Apagar)) return;
        dialogs().mensagem(QStringLiteral("ATENÇÃO - AVISO DE  EXCLUSÃO."), Icone::Informacao);
        if (!confirma(QStringLiteral("Confirma EXCLUSÃO da venda? ") + numero)) return;
        if (!tenta([&] { apagaVenda(numero); })) return;
        Grid1->removeRow(linha);
    } else if (coluna == 0) {
        if (!direito(area::Vendas, operacao::Editar)) return;
        venda& t = mostraVenda();
        t.estado().orca = numero;
        t.busca();
    }
}

void venda_pesquisa::calendario(QLineEdit* caixa) {
    QDate d = dataDe(caixa);
    if (form<Cale>().GetDate(d, QStringLiteral("Data"), caixa)) caixa->setText(d.toString(kFmtData));
}

bool venda_pesquisa::teclaForm(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F1:
        ampulheta();
        abreTela(QStringLiteral("consultafrm"));
        descarrega();
        return true;
    case Qt::Key_F2:
        if (direito(area::Orcamento, operacao::Acesso)) abreTela(QStringLiteral("pedido"));
        return true;
    case Qt::Key_F3:
        if (direito(area::Vendas, operacao::Acesso)) mostraVenda();
        return true;
    case Qt::Key_F4:
        if (direito(area::OrdServicos, operacao::Acesso)) {
            ampulheta();
            abreTela(QStringLiteral("ordemdeservico"));
            cursorNormal();  // the service orders' list leaves the pointer as it found it
        }
        return true;
    case Qt::Key_F5:
        if (direito(area::NotaFiscal, operacao::Acesso)) abreTela(QStringLiteral("nfe_inicio"));
        return true;
    case Qt::Key_Escape:
        descarrega();
        return true;
    default:
        return Form::teclaForm(e);
    }
}

bool venda_pesquisa::eventFilter(QObject* o, QEvent* e) {
    if ((o == D1 || o == D2) && e->type() == QEvent::FocusOut) {
        auto* c = static_cast<QLineEdit*>(o);
        if (!dataDe(c).isValid()) c->setText(hoje().toString(kFmtData));
    }
    return Form::eventFilter(o, e);
}

void mostraVendaPesquisa() {
    venda_pesquisa& p = form<venda_pesquisa>();
    p.show();
    p.raise();
    p.activateWindow();
}

}  // namespace cavoro
