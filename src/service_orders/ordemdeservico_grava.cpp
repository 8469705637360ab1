/*
 * Edits one service order over four tabs: client, work, items used and closing. Bound boxes take
 * their values from the columns named in the constructor, while aposCarregar adds the item rows
 * and the stamp. Grid1 and unitarios_ run in parallel, one unit value per row, and the totals are
 * adjusted with each row added or removed instead of being summed again. Saving, printing and
 * receiving first run aplicaPendente, so a rule still waiting for its box to lose the focus is
 * applied before the values are used.
 */
#include "service_orders/ordemdeservico_grava.h"

#include "common/clock.h"
#include "common/ui/dialogs.h"
#include "common/ui/regradata.h"
#include "common/ui/erros.h"
#include "common/ui/principal.h"
#include "common/ui/rights.h"
#include "registers/pessoas.h"
#include "sales/venda_janelas.h"
#include "service_orders/arquivos.h"
#include "service_orders/ordemdeservico.h"
#include "service_orders/ordemdeservico_cliente.h"
#include "service_orders/ordemdeservico_status.h"
#include "service_orders/ordemdeservico_saidas.h"
#include "settings/configuracoes.h"
#include "settings/usuarios.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

namespace cavoro {
namespace {

const QString kFmtData = QStringLiteral("dd/MM/yyyy");
const QString kFmtCarga = QStringLiteral("###,###.00");

QString hojeTexto() { return hoje().toString(kFmtData); }


// Passed to liga for the money columns, so their boxes show one money format however the text was
// stored.
QString comoCarregado(const QString& t) { return Money::fromText(t).format(kFmtCarga); }

}  // namespace

ordemdeservico_grava::ordemdeservico_grava()
    : EditorCadastro(QStringLiteral("ordemdeservico_grava"), QStringLiteral("Ordem de Serviço"),
                     {QStringLiteral("01- Cliente          "), QStringLiteral("02- Serviço          "),
                      QStringLiteral("03- Utilizado          "), QStringLiteral("04- Fechamento          ")}) {
    // The editor has no register side menu: its own pictures stand in the heading.
    menu->hide();
    Image16 = new Figura(QStringLiteral("Image16"), QStringLiteral("Imprime"), this);
    Image18 = new Figura(QStringLiteral("Image18"), QStringLiteral("Receber"), this);
    for (Figura* f : {Image16, Image18}) {
        f->setMinimumSize(140, 44);
        cabecalho->addWidget(f);
    }
    // The save runs the service-order rules instead of the register's.
    Image6->disconnect(this);
    connect(Image6, &QPushButton::clicked, this, &ordemdeservico_grava::gravaOrdem);

    // Tab "01- Cliente".
    A1 = caixa(0, 0, 0, QStringLiteral("A1"), QStringLiteral("Nome / Razão Social"), 0, false, 4);
    Image7 = new Figura(QStringLiteral("Image7"), QStringLiteral("Busca"), aba(0));
    poe(0, 0, 4, Image7);
    A2 = caixa(0, 0, 5, QStringLiteral("A2"), QStringLiteral("Nome fantasia"), 0, false, 3);
    A3 = caixa(0, 1, 0, QStringLiteral("A3"), QStringLiteral("Telefone 1"), 0, false, 2);
    Image10 = new Figura(QStringLiteral("Image10"), QStringLiteral("Busca"), aba(0));
    poe(0, 1, 2, Image10);
    A4 = caixa(0, 1, 3, QStringLiteral("A4"), QStringLiteral("Telefone 2"));
    Image11 = new Figura(QStringLiteral("Image11"), QStringLiteral("Busca"), aba(0));
    poe(0, 1, 4, Image11);
    A14 = caixa(0, 1, 5, QStringLiteral("A14"), QStringLiteral("CPF"), 0, false, 2);
    Image14 = new Figura(QStringLiteral("Image14"), QStringLiteral("Busca"), aba(0));
    poe(0, 1, 7, Image14);
    A6 = caixa(0, 2, 0, QStringLiteral("A6"), QStringLiteral("Endereço"), 0, false, 4);
    A7 = caixa(0, 2, 4, QStringLiteral("A7"), QStringLiteral("Número"));
    A8 = caixa(0, 2, 5, QStringLiteral("A8"), QStringLiteral("Bairro"), 0, false, 3);
    A9 = caixa(0, 3, 0, QStringLiteral("A9"), QStringLiteral("Cidade"), 0, false, 3);
    A10 = caixa(0, 3, 3, QStringLiteral("A10"), QStringLiteral("UF"));
    A11 = caixa(0, 3, 4, QStringLiteral("A11"), QStringLiteral("CEP"));
    A5 = caixa(0, 4, 0, QStringLiteral("A5"), QStringLiteral("E-mail"), 0, false, 5);

    // Tab "02- Serviço".
    S1 = memo(1, 0, 0, QStringLiteral("S1"), QStringLiteral("Problema relatado:"));
    S2 = memo(1, 0, 1, QStringLiteral("S2"), QStringLiteral("Serviço a realizar:"));
    S3 = memo(1, 1, 0, QStringLiteral("S3"), QStringLiteral("Identificação do equipamento:"));
    S4 = memo(1, 1, 1, QStringLiteral("S4"), QStringLiteral("Observações:"));

    // Tab "03- Utilizado": the item entry, the grid and the totals.
    Command2 = new QPushButton(QStringLiteral("Ver produtos"), aba(2));
    Command2->setObjectName(QStringLiteral("Command2"));
    Command1 = new QPushButton(QStringLiteral("Ver serviços"), aba(2));
    Command1->setObjectName(QStringLiteral("Command1"));
    // A click leaves the keyboard where it is; verProdutos and verServicos then move it to D2
    // themselves.
    for (QPushButton* b : {Command2, Command1}) b->setFocusPolicy(Qt::NoFocus);
    poe(2, 0, 0, Command2);
    poe(2, 0, 1, Command1);
    D1 = caixa(2, 1, 0, QStringLiteral("D1"), QStringLiteral("Qtda"));
    D2 = comboEditavel(QStringLiteral("D2"), 15.75, aba(2));
    // More than a legend: its text is the current mode, which saiItem and lancaLinha compare to
    // choose between products and services. It starts as kModoNenhum, a mode neither of them
    // accepts.
    Label20 = legendaCadastro(os::kModoNenhum, aba(2));
    Label20->setObjectName(QStringLiteral("Label20"));
    {
        auto* v = new QVBoxLayout;
        v->addWidget(Label20);
        v->addWidget(D2);
        auto* w = new QWidget(aba(2));
        w->setLayout(v);
        v->setContentsMargins(0, 0, 0, 0);
        poe(2, 1, 1, w, 4);
    }
    D3 = caixa(2, 1, 5, QStringLiteral("D3"), QStringLiteral("Valor"));
    Image12 = new Figura(QStringLiteral("Image12"), QStringLiteral("Lança"), aba(2));
    poe(2, 1, 6, Image12);
    for (QLineEdit* e : {D1, D3}) {
        caixaNumerica(e);
        e->setAlignment(Qt::AlignRight);
    }
    Grid1 = gradeCadastro({QStringLiteral("Qtda"), QStringLiteral("Código"), QStringLiteral("Descritivo"),
                           QStringLiteral("Valor"), QStringLiteral("Sub total"), QStringLiteral("T")},
                          aba(2));
    Grid1->verticalHeader()->setMinimumSectionSize(px(450));
    Grid1->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    for (const auto& [coluna, largura] : {std::pair{0, 80}, std::pair{1, 100}, std::pair{3, 120}, std::pair{4, 130}})
        Grid1->setColumnWidth(coluna, largura);
    Grid1->setMinimumHeight(160);
    poe(2, 2, 0, Grid1, 7);
    VV1 = caixa(2, 3, 0, QStringLiteral("VV1"), QStringLiteral("Total produtos:"));
    VV2 = caixa(2, 3, 1, QStringLiteral("VV2"), QStringLiteral("Total serviços:"));
    VV3 = caixa(2, 3, 2, QStringLiteral("VV3"), QStringLiteral("Sub Total:"));
    VV4 = caixa(2, 3, 3, QStringLiteral("VV4"), QStringLiteral("Desconto:"));
    VV5 = caixa(2, 3, 4, QStringLiteral("VV5"), QStringLiteral("Total:"), 0, false, 2);
    for (QLineEdit* e : {VV1, VV2, VV3, VV4, VV5}) e->setAlignment(Qt::AlignRight);
    // These four are results and take neither typing nor focus; the discount in VV4 is the one
    // figure here the user enters.
    for (QLineEdit* e : {VV1, VV2, VV3, VV5}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    caixaNumerica(VV4);
    // Keeps the code saiItem found for the item in D2 until lancaLinha puts it on the row.
    codix = new QLineEdit(aba(2));
    codix->setObjectName(QStringLiteral("codix"));
    codix->hide();

    // Tab "04- Fechamento".
    data = caixa(3, 0, 0, QStringLiteral("data"), QStringLiteral("Aberto em:"));
    S20 = caixa(3, 0, 1, QStringLiteral("S20"), QStringLiteral("Previsto para:"));
    S21 = caixa(3, 0, 2, QStringLiteral("S21"), QStringLiteral("Entregue em:"));
    // The character after the semicolon is the mask's blank, so open positions show as spaces. The
    // text of an empty date is then its two slashes, not an empty string, and a plain isEmpty
    // would not recognise it.
    for (QLineEdit* e : {data, S20, S21}) e->setInputMask(QStringLiteral("99/99/9999; "));
    // Opened on: today when left empty; the planned and delivery dates may stay empty.
    regraData(data);
    regraData(S20, SeVazia::Fica);
    regraData(S21, SeVazia::Fica);
    S23 = comboEditavel(QStringLiteral("S23"), 15.75, aba(3));
    // Wide enough for the longer status names ("Aguardando peça").
    S23->setMinimumContentsLength(18);
    S23->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    poe(3, 0, 3, comLegenda(QStringLiteral("Status:"), S23, aba(3)), 2);
    Image15 = new Figura(QStringLiteral("Image15"), QStringLiteral("Status"), aba(3));
    poe(3, 0, 5, Image15);
    S24 = caixa(3, 1, 0, QStringLiteral("S24"), QStringLiteral("Serial:"));
    Image13 = new Figura(QStringLiteral("Image13"), QStringLiteral("Busca"), aba(3));
    poe(3, 1, 1, Image13);
    S25 = comboEditavel(QStringLiteral("S25"), 15.75, aba(3));
    poe(3, 1, 2, comLegenda(QStringLiteral("Executado pelo técnico:"), S25, aba(3)), 2);
    S22 = caixa(3, 1, 4, QStringLiteral("S22"), QStringLiteral("Garantia até:"), 0, false, 2);
    S26 = memo(3, 2, 0, QStringLiteral("S26"), QStringLiteral("Observações internas:"), 5);
    Command3 = new QPushButton(QStringLiteral("Atualiza Site"), aba(3));
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setFocusPolicy(Qt::NoFocus);
    poe(3, 2, 5, Command3);

    // Hidden values: the company phone and receipt font size, the site-update address.
    x2 = new QLineEdit(this);
    x2->setObjectName(QStringLiteral("x2"));
    X16 = new QLineEdit(this);
    X16->setObjectName(QStringLiteral("X16"));
    txtUrlAPI = new QLineEdit(this);
    txtUrlAPI->setObjectName(QStringLiteral("txtUrlAPI"));
    for (QLineEdit* e : {x2, X16, txtUrlAPI}) e->hide();

    // Each box saves into its column; Enter and Tab follow this order through the tabs.
    liga({{"A1", A1}, {"A2", A2}, {"A3", A3}, {"A4", A4}, {"A14", A14}, {"A6", A6}, {"A7", A7}, {"A8", A8},
          {"A9", A9}, {"A10", A10}, {"A11", A11}, {"A5", A5}, {"s1", S1}, {"s2", S2}, {"s3", S3}, {"s4", S4}});
    // These three only feed a new row: they join the keyboard order between the service texts and
    // the discount but are bound to no column.
    naOrdem(D1);
    naOrdem(D2);
    naOrdem(D3);
    liga(QStringLiteral("vv4"), VV4, true, comoCarregado);
    // The closing tab in the order its boxes are drawn: the dates and the status, then serial,
    // technician and warranty, then the notes.
    liga(QStringLiteral("data"), data, true);
    liga({{"s20", S20}, {"s21", S21}, {"s23", S23}, {"s24", S24}, {"s25", S25}, {"s22", S22}, {"s26", S26}});
    liga(QStringLiteral("vv1"), VV1, false, comoCarregado);
    liga(QStringLiteral("vv2"), VV2, false, comoCarregado);
    liga(QStringLiteral("vv3"), VV3, false, comoCarregado);
    liga(QStringLiteral("vv5"), VV5, false, comoCarregado);
    for (QObject* o : {static_cast<QObject*>(D2->lineEdit()), static_cast<QObject*>(S23->lineEdit()),
                       static_cast<QObject*>(S25->lineEdit())})
        o->installEventFilter(this);

    connect(Image7, &QPushButton::clicked, this, &ordemdeservico_grava::cliente);
    connect(Image10, &QPushButton::clicked, this, [this] { procuraCliente(A3, QStringLiteral("a3")); });
    connect(Image11, &QPushButton::clicked, this, [this] { procuraCliente(A4, QStringLiteral("a4")); });
    connect(Image14, &QPushButton::clicked, this, [this] { procuraCliente(A14, QStringLiteral("a14")); });
    connect(Command1, &QPushButton::clicked, this, &ordemdeservico_grava::verServicos);
    connect(Command2, &QPushButton::clicked, this, &ordemdeservico_grava::verProdutos);
    connect(Image12, &QPushButton::clicked, this, &ordemdeservico_grava::lancaLinha);
    connect(Grid1, &Grade::duploClique, this, [this](int r, int) { removeLinha(r); });
    connect(Image13, &QPushButton::clicked, this, &ordemdeservico_grava::serial);
    connect(Command3, &QPushButton::clicked, this, &ordemdeservico_grava::atualizaSite);
    connect(Image15, &QPushButton::clicked, this, &ordemdeservico_grava::statusRegistro);
    connect(Image16, &QPushButton::clicked, this, &ordemdeservico_grava::imprime);
    connect(Image18, &QPushButton::clicked, this, &ordemdeservico_grava::recebe);
}

void ordemdeservico_grava::carrega() {
    EditorCadastro::carrega();
    // The reads share one block, so a failure skips those after it; the editor still opens,
    // perhaps with empty lists, and gets its starting values below.
    tenta([&] {
        const Registro e = leEmpresa();
        if (!e.vazio()) {
            nome->setText(e[QStringLiteral("nome")]);
            x2->setText(e[QStringLiteral("x2")]);
            X16->setText(e[QStringLiteral("x16")]);
        }
        txtUrlAPI->setText(enderecoServico(QStringLiteral("os_site")));
        S23->addItems(os::statuses());
        S25->addItems(nomesUsuarios());
    });
    // Filling an empty combo selects its first entry. Clearing the text keeps a new order from
    // starting with a status or technician nobody chose.
    S23->setEditText(QString());
    S25->setEditText(QString());
    valoresIniciais();
    A1->setFocus(Qt::OtherFocusReason);
}

const FileLayout& ordemdeservico_grava::arquivo() const { return arq::cavoro14(); }

QWidget* ordemdeservico_grava::focoDaAba(int aba) const {
    switch (aba) {
    case 0: return A1;
    case 1: return S1;
    case 2: return D1;
    // The closing tab starts at the planned date, since valoresIniciais already fills the opening
    // date with today.
    case 3: return S20;
    default: return nullptr;
    }
}

// Puts the screen in the state of a new order. The grid and unitarios_ are emptied together
// because one row number indexes both, and the empty stamp says that no stored order stands behind
// the screen.
void ordemdeservico_grava::valoresIniciais() {
    for (QLineEdit* e : {VV1, VV2, VV3, VV4, VV5, D3}) e->setText(QStringLiteral("0,00"));
    Grid1->limpa();
    unitarios_.clear();
    data->setText(hojeTexto());
    SSTab1->setCurrentIndex(0);
    carimbo_ = Carimbo();
    // Taken after VV4 got its "0,00", so a first discount that is refused has a value to return
    // to.
    descontoAntes_ = VV4->text();
}

// Completes a loaded order with what has no box of its own: the item rows, their unit values and
// the stamp, read by the number in NR.
void ordemdeservico_grava::aposCarregar() {
    // Stays empty when the read fails too, which gives the same empty stamp as an unknown number.
    std::optional<os::OrdemLida> o;
    tenta(QStringLiteral("Não foi possível ler a ordem de serviço."), [&] { o = os::leOrdem(NR->text()); });
    // A number with no order stamps nothing: a save under it is refused.
    carimbo_ = o ? o->carimbo : Carimbo();
    descontoAntes_ = VV4->text();  // the discount as loaded, whatever box has the keyboard
    if (o) {
        Grid1->limpa();
        unitarios_.clear();
        for (const os::LinhaOS& l : o->linhas) adicionaNaGrade(l);
    }
    Grid1->listra();
}

// Adds the grid row and its unit value together, and is the only place that does. The unit value
// has no column in the grid, so the two falling out of step would silently give a row the value of
// another.
void ordemdeservico_grava::adicionaNaGrade(const os::LinhaOS& l) {
    const int r = Grid1->adiciona({l.qtda, l.codigo, l.descricao, l.valor, l.subtotal, l.tp});
    unitarios_.push_back(l.unitario);
    for (int c : {0, 3, 4})
        Grid1->defineAlinhamento(r, c, Qt::AlignRight | Qt::AlignVCenter);
}

// Rebuilds the lines for the save from the grid's texts, in the order of its headings. The unit
// value comes from unitarios_ by row number; a row beyond its end gets an empty one instead of a
// read past the vector.
std::vector<os::LinhaOS> ordemdeservico_grava::linhas() const {
    std::vector<os::LinhaOS> out;
    for (int r = 0; r < Grid1->rowCount(); ++r)
        out.push_back({Grid1->texto(r, 0), Grid1->texto(r, 1), Grid1->texto(r, 2), Grid1->texto(r, 3),
                       Grid1->texto(r, 4), Grid1->texto(r, 5), size_t(r) < unitarios_.size() ? unitarios_[size_t(r)] : QString()});
    return out;
}

os::Totais ordemdeservico_grava::totais() const {
    return {VV1->text(), VV2->text(), VV3->text(), VV4->text(), VV5->text()};
}

void ordemdeservico_grava::poeTotais(const os::Totais& t) {
    VV1->setText(t.VV1);
    VV2->setText(t.VV2);
    VV3->setText(t.VV3);
    VV4->setText(t.VV4);
    VV5->setText(t.VV5);
    // Each set of totals written here becomes the one a later refused discount falls back to.
    descontoAntes_ = t.VV4;
}

// Pressing a picture does not take the focus from the box being typed in, so its leaving rule has
// not run yet. This runs the rule of the focused box by hand; false means the value was refused
// and the caller must stop. A focused box without a rule here gives true.
bool ordemdeservico_grava::aplicaPendente() {
    QWidget* f = focusWidget();
    if (f == VV4) return saiDesconto();
    // A date box still being typed in meets the date rule (refused, never replaced).
    if (f == data || f == S20 || f == S21) return confereData(static_cast<QLineEdit*>(f));
    // A name is tidied only if it changed since loading, so saving a stored order does not rewrite
    // a name the user never touched.
    if (f == A1 && mudouDesdeACarga(A1)) saiuDe(f);
    return true;
}

// Checks the right, the box being typed in, the required fields and the dates before it writes;
// the first that fails ends the save with the screen kept as typed.
void ordemdeservico_grava::gravaOrdem() {
    if (!direito(area(), QStringLiteral("GRAVAR"))) return;
    if (!aplicaPendente()) return;
    switch (os::confereGravacao(S23->currentText(), A1->text())) {
    case os::Recusa::Status:
        SSTab1->setCurrentIndex(3);
        // With an empty list the user has no status to choose, so the message differs from the one
        // for a status merely left blank.
        recusaCampo(S23, S23->count() == 0 ? os::kMsgSemStatus : os::kMsgStatusVazio);
        return;
    case os::Recusa::Nome:
        SSTab1->setCurrentIndex(0);
        recusaCampo(A1, os::kMsgNomeVazio);
        return;
    case os::Recusa::Nenhuma: break;
    }
    // A date box still being typed in gets its leaving rule first.
    if (!confereDatas({data, S20, S21})) return;
    if (!tenta(QStringLiteral("A ordem de serviço não foi gravada; nada foi alterado."), [&] {
        // The number returned goes into NR, which imprime and recebe take as the sign of a saved
        // order. The stamp goes by address, so the next save starts from whatever this one leaves
        // in it. If the write fails, NR is not changed.
        NR->setText(os::gravaOrdem(NR->text(), camposDaTela(), linhas(), &carimbo_));
    })) return;
    // Gets the editor after the write and before a possible limpa, while number, totals and stamp
    // on screen are still those of the saved order.
    pagamentoSegueEditorOS(*this);
    msg(os::kMsgSucesso);
    if (confirma(os::kPerguntaLimpar)) limpa();
}

// Searches the clients by one column, named by the caller, for the text of its box. An empty box
// is answered with a message, as there is nothing to look for; when no client matches, the boxes
// stay as they are.
void ordemdeservico_grava::procuraCliente(QLineEdit* caixa, const QString& coluna) {
    if (caixa->text().isEmpty()) {
        msg(caixa == A14 ? os::kMsgCpfVazio : os::kMsgFoneVazio);
        return;
    }
    tenta(QStringLiteral("Não foi possível pesquisar."), [&] {
        if (const auto r = os::clientePor(coluna, caixa->text())) poeCliente(*r);
    });
}

// Overwrites the twelve client boxes with the record's columns, including empty ones, so nothing
// of a client shown before is mixed into the new one. Both the searches here and the client picker
// end in this method.
void ordemdeservico_grava::poeCliente(const Row& r) {
    const std::pair<QLineEdit*, const char*> campos[] = {
        {A1, "a1"}, {A2, "a2"}, {A3, "a3"}, {A4, "a4"}, {A5, "a5"},   {A6, "a6"},
        {A7, "a7"}, {A8, "a8"}, {A9, "a9"}, {A10, "a10"}, {A11, "a11"}, {A14, "a14"}};
    for (const auto& [box, coluna] : campos) box->setText(r.text(QString::fromLatin1(coluna)));
}

// Switches the item entry to services. The mode is set before the read, so a failed read leaves an
// empty list in the right mode; the text is cleared again after addItems, which selects the first
// entry by itself.
void ordemdeservico_grava::verServicos() {
    D2->clear();
    D2->setEditText(QString());
    Label20->setText(os::kModoServico);
    tenta([&] { D2->addItems(os::nomesServicos()); });
    D2->setEditText(QString());
    D2->setFocus(Qt::OtherFocusReason);
}

void ordemdeservico_grava::verProdutos() {
    // The name typed for the other list goes too: saiItem looks a name up in the current mode, and
    // a service left in the box would be sought among the products.
    D2->clear();
    D2->setEditText(QString());
    Label20->setText(os::kModoProduto);
    tenta([&] { D2->addItems(os::nomesProdutos()); });
    D2->setEditText(QString());
    D2->setFocus(Qt::OtherFocusReason);
}

// Runs when the user leaves D2 and fetches price and code by the item's name. The price is only a
// proposal, since D3 can still be typed over before the row is posted; the code waits in codix.
void ordemdeservico_grava::saiItem() {
    const QString modo = Label20->text();
    if (modo != os::kModoProduto && modo != os::kModoServico) return;
    tenta([&] {
        const auto p = modo == os::kModoProduto ? os::precoProduto(D2->currentText()) : os::precoServico(D2->currentText());
        if (!p) return;
        D3->setText(Money::fromText(p->valor).format(u"#,##0.00"));
        codix->setText(p->codigo);
    });
}

void ordemdeservico_grava::saiValor() {
    if (D3->text().trimmed().isEmpty()) D3->setText(QStringLiteral("0,00"));
    // Without an item or with a value of zero there is no row to offer, so tabbing through the
    // empty entry brings up no question.
    if (D2->currentText().isEmpty() || Money::fromText(D3->text()).isZero()) return;
    lancaLinha();
}

// Turns the entry boxes into a grid row and adds it to the totals. It is reached from the picture
// and from leaving D3, and asks for confirmation either way.
void ordemdeservico_grava::lancaLinha() {
    const QString modo = Label20->text();
    if (modo != os::kModoProduto && modo != os::kModoServico) {
        msg(os::kMsgSemLista);
        return;
    }
    if (!confirma(os::kPerguntaLanca)) return;
    if (D2->currentText().isEmpty()) {
        recusaCampo(D2, os::kMsgSemItem);
        return;
    }
    // novaLinha gives no line when it cannot use the figures; then neither grid nor totals change,
    // and the keyboard goes to the quantity.
    const auto l = os::novaLinha(D1->text(), codix->text(), D2->currentText(), D3->text(),
                                 modo == os::kModoProduto ? os::kProduto : os::kServico);
    if (!l) {
        recusaCampo(D1, os::kMsgNumeroInvalido);
        return;
    }
    adicionaNaGrade(*l);
    // The totals are read from their boxes, raised by this one line and written back, so they must
    // already agree with the rows before it.
    os::Totais t = totais();
    os::somaLinha(t, *l);
    poeTotais(t);
    Grid1->listra();
    D1->setText(QStringLiteral("1"));
    D2->setEditText(QString());
    // Emptied together with the item's name; a next item whose lookup finds nothing would
    // otherwise carry this one's code.
    codix->clear();
    D3->setText(QStringLiteral("0,00"));
    // The quantity "1" wholly selected, so a typed 2 sells 2, never 12 (also when the box kept the
    // focus behind the picture and the question).
    focaSelecionado(D1);
}

// The reverse of lancaLinha. The row's texts are copied before the row goes, since tiraLinha works
// from them; the unit value is left out of this copy, which serves the totals alone.
void ordemdeservico_grava::removeLinha(int linha) {
    if (linha < 0 || linha >= Grid1->rowCount()) return;
    const os::LinhaOS l{Grid1->texto(linha, 0), Grid1->texto(linha, 1), Grid1->texto(linha, 2),
                        Grid1->texto(linha, 3), Grid1->texto(linha, 4), Grid1->texto(linha, 5)};
    os::Totais t = totais();
    os::tiraLinha(t, l);
    poeTotais(t);
    Grid1->removeRow(linha);
    // Erased at the row's own index, so the rest stay paired: with rows 0, 1 and 2, removing row 1
    // moves row 2 and its unit value to 1 together.
    if (size_t(linha) < unitarios_.size()) unitarios_.erase(unitarios_.begin() + linha);
    Grid1->listra();
}

// Applies the typed discount to a copy of the totals; an empty text from aplicaDesconto means
// accepted. On a refusal nothing has been written, so only VV4 needs its old text back: if it held
// 10,00 and a typed 500,00 is refused, it shows 10,00 again and VV5 never moved. The result tells
// aplicaPendente whether its caller may go on.
bool ordemdeservico_grava::saiDesconto() {
    os::Totais t = totais();
    const QString recusa = os::aplicaDesconto(t);
    const bool ok = recusa.isEmpty();
    if (!ok) {
        // Refused: the discount and the total stay as they were before the typing.
        VV4->setText(descontoAntes_.isEmpty() ? QStringLiteral("0,00") : descontoAntes_);
        recusaCampo(VV4, recusa);
        return false;
    }
    poeTotais(t);
    return true;
}

// Only informs the user that the serial is on an order and shows that order's code; nothing on the
// screen changes.
void ordemdeservico_grava::serial() {
    if (S24->text().isEmpty()) return;
    tenta([&] {
        const QString cd = os::ordemComSerial(S24->text());
        if (!cd.isEmpty()) msg(os::kMsgMesmoSerial + cd);
    });
}

void ordemdeservico_grava::atualizaSite() {
    QString m;
    // The text is shown only when the call succeeded; after a failure m would have nothing to say.
    if (comAmpulheta([&] { m = os::atualizaSite(A1->text(), A5->text(), NR->text()); })) msg(m);
}

void ordemdeservico_grava::statusRegistro() { abreStatusOS(this); }

// Fills the status list again while the editor stays open. The status on screen is cleared as well
// and has to be chosen again, as gravaOrdem stops on an empty one.
void ordemdeservico_grava::recarregaStatus() {
    S23->clear();
    S23->setEditText(QString());
    tenta([&] { S23->addItems(os::statuses()); });
    S23->setEditText(QString());
}

void ordemdeservico_grava::imprime() {
    if (!aplicaPendente()) return;
    if (NR->text().isEmpty()) {
        msg(os::kMsgNaoLocalizada);
        return;
    }
    abreSaidasOS(*this);
}

// A discount still being typed is applied first, so the payment opens with the total the user will
// see. An order without a number must be saved before, because payments are kept under that
// number.
void ordemdeservico_grava::recebe() {
    if (!aplicaPendente()) return;
    if (NR->text().isEmpty()) {
        msg(os::kMsgGraveAntes);
        return;
    }
    abrePagamentoOS(*this);
}

void ordemdeservico_grava::cliente() { abreClienteOS(); }

// The leaving rules of single boxes; aplicaPendente also calls it for a client name still being
// typed.
void ordemdeservico_grava::saiuDe(QWidget* w) {
    if (w == A1) {
        const QString limpo = limpaNome(A1->text());
        // Set only when it differs, since setText moves the cursor and resets the box's modified
        // flag.
        if (limpo != A1->text()) A1->setText(limpo);
    } else if (w == VV4) {
        saiDesconto();
    } else if (w == D3) {
        saiValor();
    }
}

bool ordemdeservico_grava::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        // The item, status and technician boxes complete what is typed from their lists.
        for (QComboBox* c : {D2, S23, S25})
            if (completaDigitado(o, e, c)) return true;
    } else if (e->type() == QEvent::FocusIn && focoDoUsuario(e)) {
        if (o == D1) {
            // The quantity starts at 1, ready to be typed over.
            D1->setText(QStringLiteral("1"));
            // Delayed until the event loop runs again: the mouse press that gave the focus would
            // place the cursor and undo a selection made now.
            QTimer::singleShot(0, D1, [this] { D1->selectAll(); });
        } else if (o == D3 || o == VV4 || o == data || o == S20 || o == S21) {
            // Kept before the first key is typed, as the value saiDesconto puts back when the new
            // discount is refused.
            if (o == VV4) descontoAntes_ = VV4->text();
            auto* le = static_cast<QLineEdit*>(o);
            QTimer::singleShot(0, le, [le] { le->selectAll(); });
        }
    } else if (e->type() == QEvent::FocusOut && focoDoUsuario(e) && o == D2) {
        saiItem();
    }
    return EditorCadastro::eventFilter(o, e);
}

// Handles Esc only and reports other keys as not handled. With the list open the editor is hidden,
// not unloaded, so what was typed is still there when it is shown again.
bool ordemdeservico_grava::teclaForm(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // Back to the list that opened the editor, when it is open; else to the main window.
        if (carregado<ordemdeservico>() && form<ordemdeservico>().isVisible()) {
            hide();
            poeNaFrente(&form<ordemdeservico>());
        } else {
            mostraPrincipal();
        }
        return true;
    }
    return false;
}

// Returns the editor it has just shown, so the caller can go on working with it, for instance to
// load an order.
ordemdeservico_grava& mostraOrdemGrava() {
    ordemdeservico_grava& g = form<ordemdeservico_grava>();
    g.mostra();
    return g;
}

}  // namespace cavoro
