#include "cash/recibo_inicial.h"

#include "cash/recibo_grava.h"
#include "common/clock.h"
#include "common/programfolder.h"
#include "common/ui/cadastro_telas.h"
#include "common/ui/erros.h"
#include "common/ui/cale.h"
#include "common/ui/dialogs.h"
#include "common/ui/rights.h"
#include "common/cadastro.h"
#include "cash/arquivos.h"
#include "reports/relatorio.h"

#include <QGridLayout>
#include <QHeaderView>

namespace cavoro {

recibo_inicial::recibo_inicial()
    : TelaFinanceira(QStringLiteral("recibo_inicial"), QStringLiteral("Recibo Avulso"), MenuFinanceiro::reciboInicial()) {
    auto* g = new QGridLayout;
    g->addWidget(legendaCadastro(QStringLiteral("Data inical                                     Data final"), this), 0, 0, 1, 5);
    D1 = new CaixaData(QStringLiteral("D1"), this);
    D2 = new CaixaData(QStringLiteral("D2"), this);
    Command25 = botaoCalendario(QStringLiteral("Command25"), this);
    Command25->setObjectName(QStringLiteral("Command25"));
    Command1 = botaoCalendario(QStringLiteral("Command1"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    for (QPushButton* b : {Command25, Command1}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(36);
    }
    Image10 = new Figura(QStringLiteral("Image10"), QStringLiteral("Pesquisa"), this);
    g->addWidget(D1, 1, 0);
    g->addWidget(Command25, 1, 1);
    g->addWidget(D2, 1, 2);
    g->addWidget(Command1, 1, 3);
    g->addWidget(Image10, 1, 4);
    g->addWidget(legendaCadastro(QStringLiteral("Digite uma parte do nome e clique em pesquisa"), this), 2, 0, 1, 5);
    A1 = new QLineEdit(this);
    A1->setObjectName(QStringLiteral("A1"));
    A1->setFont(fonteCaixaCadastro());
    Image13 = new Figura(QStringLiteral("Image13"), QStringLiteral("Pesquisa"), this);
    Image12 = new Figura(QStringLiteral("Image12"), QStringLiteral("Ver todos"), this);
    Image14 = new Figura(QStringLiteral("Image14"), QStringLiteral("Novo Cadastro"), this);
    g->addWidget(A1, 3, 0, 1, 4);
    g->addWidget(Image13, 3, 4);
    g->addWidget(Image12, 3, 6);
    g->addWidget(Image14, 1, 6);
    g->setColumnStretch(5, 1);
    corpo->addLayout(g);

    Grid1 = gradeCadastro(QStringLiteral("  Edita   | Apaga  | Imprime  |  Data           | Cliente                    "
                                         "                                     |  Valor          | Controle")
                              .split(u'|'),
                          this);
    Grid1->verticalHeader()->setMinimumSectionSize(px(850));
    Grid1->verticalHeader()->setDefaultSectionSize(px(850));
    Grid1->horizontalHeader()->setStretchLastSection(true);
    corpo->addWidget(Grid1, 1);
    NR = legendaCadastro(QStringLiteral("0"), this);
    NR->setObjectName(QStringLiteral("NR"));
    corpo->addWidget(NR);

    connect(Image10, &QPushButton::clicked, this, &recibo_inicial::pesquisaData);
    connect(Image13, &QPushButton::clicked, this, &recibo_inicial::pesquisaNome);
    connect(Image12, &QPushButton::clicked, this, &recibo_inicial::verTodos);
    connect(Image14, &QPushButton::clicked, this, &recibo_inicial::novoCadastro);
    connect(Command25, &QPushButton::clicked, this, [this] { calendario(D1); });
    connect(Command1, &QPushButton::clicked, this, [this] { calendario(D2); });
    connect(Grid1, &Grade::duploClique, this, &recibo_inicial::duploClique);
    connect(D1, &CaixaData::recebeuFoco, this, [] { cursorNormal(); });
}

void recibo_inicial::carrega() {
    TelaFinanceira::carrega();
    D1->defineData(hoje());
    D2->defineData(hoje());
    tenta([&] { mostraLista(recibo::doPeriodo(hoje(), hoje())); });
}

void recibo_inicial::mostraLista(const recibo::Lista& l) {
    std::vector<QStringList> linhas;
    linhas.reserve(l.linhas.size());
    for (const recibo::Listado& x : l.linhas) linhas.push_back({QString(), x.data, x.pagador, x.valor, x.codigo});
    Grid1->preenche(linhas, true);
    const QIcon imprime(caminho(QStringLiteral("p.jpg")));
    for (int r = 0; r < Grid1->rowCount(); ++r) {
        Grid1->defineFigura(r, 2, imprime);
        Grid1->defineTexto(r, 2, QStringLiteral("  "));
    }
    NR->setText(l.rotulo());
}

void recibo_inicial::pesquisaData() {
    comAmpulheta([&] { mostraLista(recibo::doPeriodo(D1->aplicaRegra(), D2->aplicaRegra())); });
}

void recibo_inicial::pesquisaNome() {
    comAmpulheta([&] { mostraLista(recibo::doPagador(A1->text())); });
}

void recibo_inicial::verTodos() {
    comAmpulheta([&] { mostraLista(recibo::todos()); });
}

void recibo_inicial::novoCadastro() { form<recibo_grava>().mostra(); }

void recibo_inicial::duploClique(int linha, int coluna) {
    const QString codigo = Grid1->texto(linha, 6);
    A1->setText(Grid1->texto(linha, 4));
    if (coluna == 2) {
        if (confirma(QStringLiteral("Confirma IMPRESSÃO do recibo? ") + A1->text())) imprimir(codigo);
    } else if (coluna == 1) {
        if (!direito(QStringLiteral("RECIBO AVULSO"), QStringLiteral("APAGAR"))) return;
        msgInfo(QStringLiteral("ATENÇÃO - AVISO DE  EXCLUSÃO."));
        if (!confirma(QStringLiteral("Confirma EXCLUSÃO do recibo? ") + A1->text())) return;
        if (!tenta(QStringLiteral("Não foi possível apagar o recibo; nada foi alterado."), [&] {
            apagaRegistro(arq::cavoro9(), codigo);
        })) return;
        D1->setFocus(Qt::OtherFocusReason);
        Grid1->removeRow(linha);
    } else if (coluna == 0) {
        if (!direito(QStringLiteral("RECIBO AVULSO"), QStringLiteral("EDITAR"))) return;
        recibo_grava& ed = form<recibo_grava>();
        ed.NR->setText(codigo);
        ed.busca();
        ed.mostra();
    }
}

bool recibo_inicial::imprimir(const QString& codigo, const QString& pdf) {
    std::vector<Row> linhas;
    if (!tenta([&] { linhas = recibo::linhasImpressao(codigo, nome->text()); })) return false;
    Relatorio r = Relatorio::abre(QStringLiteral("recibo.rpt"));
    r.dados(std::move(linhas)).parametro(QStringLiteral("empe1"), nome->text());
    return pdf.isEmpty() ? r.preview(this) : r.pdf(pdf);
}

void recibo_inicial::calendario(CaixaData* d) {
    QDate x = d->aplicaRegra();
    if (form<Cale>().GetDate(x, QStringLiteral("Data"), d)) d->defineData(x);
}

}  // namespace cavoro
