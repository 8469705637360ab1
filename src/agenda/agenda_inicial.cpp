/*
 * Runs an appointment query and shows its rows in a grid from which one can be edited or deleted.
 * Each listing passes through lista(), which keeps the query in listagem_ and its striping in
 * listrada_ before mostraLista() fills the grid, so a change of the agenda file can repeat the
 * same listing. A double click takes the code and the stamp from the clicked row: the stamp guards
 * a deletion, and its row number tells the editor which stored row to load.
 */
#include "agenda/agenda_inicial.h"

#include "common/ui/releitura.h"
#include "agenda/agenda_grava.h"
#include "agenda/arquivos.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/ui/estilo.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/rights.h"

#include <QGridLayout>
#include <QHeaderView>

namespace cavoro {

agenda_inicial::agenda_inicial() : TelaCadastro(QStringLiteral("agenda_inicial"), QStringLiteral("Agenda"), false) {
    auto* g = new QGridLayout;
    corpo->addLayout(g);
    cabecalho = new CabecalhoPeriodo(this, g, CabecalhoPeriodo::Estilo::Cadastro, CabecalhoPeriodo::Legendas::Separadas);
    std::tie(D1, Command25, D2, Command1, Image10) = cabecalho->controles();
    g->addWidget(legendaCadastro(QStringLiteral("Digite uma parte do nome e clique em pesquisa"), this), 0, 5, 1, 2);
    A1 = cabecalho->caixaBusca(QStringLiteral("A1"));
    cabecalho->selecionaAoEntrar(A1);
    Image13 = new Figura(QStringLiteral("Image13"), QStringLiteral("Pesquisa"), this);
    Image12 = new Figura(QStringLiteral("Image12"), QStringLiteral("Ver todos"), this);
    Image14 = new Figura(QStringLiteral("Image14"), QStringLiteral("Novo Cadastro"), this);
    g->addWidget(A1, 1, 5);
    g->addWidget(Image13, 1, 6);
    g->addWidget(Image12, 1, 7);
    g->addWidget(Image14, 1, 8);

    // The column order is shared: mostraLista() supplies the five texts from "Data" to "Controle",
    // and duploClique() tests columns 0 and 1 and reads the client from 4 and the code from 6. A
    // column moved here has to be moved there too.
    Grid1 = gradeCadastro({pad(QStringLiteral("Edita"), 10), pad(QStringLiteral("Apaga"), 8), pad(QStringLiteral("Data"), 18),
                           pad(QStringLiteral("Hora"), 12), pad(QStringLiteral("Cliente"), 65),
                           pad(QStringLiteral("Tarefa"), 72), pad(QStringLiteral("Controle"), 9)},
                          this);
    Grid1->linhasDeFiguras();
    corpo->addWidget(Grid1, 1);
    nr = cabecalho->rotuloTotal(QStringLiteral("nr"));
    corpo->addWidget(nr);

    connect(Image10, &QPushButton::clicked, this, &agenda_inicial::listaPeriodo);
    connect(Image12, &QPushButton::clicked, this, &agenda_inicial::listaTodos);
    connect(Image13, &QPushButton::clicked, this, &agenda_inicial::listaNome);
    connect(Image14, &QPushButton::clicked, this, &agenda_inicial::novo);
    connect(Grid1, &Grade::duploClique, this, &agenda_inicial::duploClique);
    acompanhaArquivos(this, {&arq::cavoro16()}, [this] {
        // listagem_ is empty until the first listing, and calling an empty std::function throws,
        // hence the test.
        if (listagem_) tenta([&] { mostraLista(listagem_(), listrada_); });
    });
}

void agenda_inicial::lista(std::function<std::vector<agenda::Compromisso>()> l, bool listrada) {
    // The query is kept before it runs. If it throws, the grid still holds the former rows, but
    // the next change of the file already repeats the new query.
    listagem_ = std::move(l);
    listrada_ = listrada;
    mostraLista(listagem_(), listrada);
}

void agenda_inicial::carrega() {
    TelaCadastro::carrega();
    cabecalho->definePeriodo(hoje(), hoje());
    // The day is captured once, so a listing repeated after midnight still shows the day on which
    // the screen was loaded.
    tenta([&] { lista([d = hoje()] { return agenda::doPeriodo(d, d); }, true); });
}

void agenda_inicial::mostraLista(const std::vector<agenda::Compromisso>& l, bool listrada) {
    Grid1->limpa();
    for (const agenda::Compromisso& c : l) {
        const int r = Grid1->adiciona({c.data, c.hora, c.cliente, c.tarefa, c.cd}, true, c.carimbo);
        Grid1->defineTexto(r, 1, QStringLiteral(" "));
    }
    if (listrada) Grid1->listra();
    nr->setText(agenda::textoQuantidade(l.size()));
}

void agenda_inicial::listaPeriodo() {
    if (!cabecalho->confere()) return;
    // Both dates are copied into the query: editing the boxes afterwards doesn't alter what a
    // repeated listing shows until the search is run again.
    comAmpulheta([&] { lista([de = cabecalho->de(), ate = cabecalho->ate()] { return agenda::doPeriodo(de, ate); }, false); });
}

void agenda_inicial::listaTodos() {
    comAmpulheta([&] { lista([] { return agenda::todos(); }, true); });
}

void agenda_inicial::listaNome() {
    comAmpulheta([&] { lista([nome = A1->text()] { return agenda::porNome(nome); }, false); });
}

void agenda_inicial::novo() {
    if (carregado<agenda_grava>() && form<agenda_grava>().isVisible()) {
        // Already open (from an edit): brought to the front with a new appointment, so the new
        // one is never saved over the one it showed.
        agenda_grava& g = form<agenda_grava>();
        // An empty NR means that a new appointment is already being typed, and its boxes are left
        // as they are.
        if (!g.NR->text().isEmpty()) g.limpa();
        g.raise();
        g.activateWindow();
        return;
    }
    mostraAgendaGrava();
}

void agenda_inicial::duploClique(int linha, int coluna) {
    const QString cd = Grid1->texto(linha, 6);
    // This happens for a double click on any column; the deletion question below takes the
    // client's name from this box.
    A1->setText(Grid1->texto(linha, 4));
    if (coluna == 1) {
        if (!confirmaExclusao(area::Agenda, QStringLiteral("Confirma EXCLUSÃO do agendamento? ") + A1->text())) return;
        QString aviso;
        // Two outcomes keep the row in the grid: an error caught by tenta(), and a refusal
        // returned as text because the stored row is gone or changed.
        if (!tenta([&] { aviso = agenda::apaga(Grid1->carimbo(linha)); })) return;
        if (!aviso.isEmpty()) {
            msg(aviso);
            return;
        }
        D1->setFocus(Qt::OtherFocusReason);
        Grid1->removeRow(linha);
    } else if (coluna == 0) {
        if (!direito(area::Agenda, operacao::Editar)) return;
        mostraAgendaGrava(cd, Grid1->carimbo(linha).linha());
    }
}

void mostraAgendaInicial() { mostraNaFrente<agenda_inicial>(); }

void mostraAgendaGrava(const QString& cd, qint64 linha) {
    agenda_grava& g = form<agenda_grava>();
    if (cd.isEmpty()) {
        if (!g.NR->text().isEmpty()) g.limpa();  // left loaded but hidden: a new one starts empty
        dialogs().modal(&g);
        return;
    }
    // busca() looks up the code it finds in NR, so NR has to be filled first.
    g.NR->setText(cd);
    g.busca(linha);
    poeNaFrente(&g);
}

}  // namespace cavoro
