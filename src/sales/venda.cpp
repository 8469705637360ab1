/*
 * Builds the point-of-sale window and links it to the sale held in venda_. Typing in the client
 * boxes is copied into venda_ at once; the other actions change venda_ through the sale functions
 * and then show it again with mostra, mostraGrade or mostraNovaLinha. Keys arrive through
 * teclaForm, and the rule of a box runs from eventFilter when the user leaves it. Reads go through
 * tenta with one common failure text. The pickers and side windows are shared forms that hand
 * their result back through callbacks set before each opening.
 */
#include "sales/venda.h"

#include "sales/arquivos.h"
#include "catalogue/fotos.h"
#include "common/ui/icones.h"
#include "common/ui/navegacao.h"
#include "common/ui/cadastro_telas.h"
#include "common/ui/erros.h"
#include "common/ui/dialogs.h"
#include "common/ui/principal.h"
#include "common/programfolder.h"
#include "common/ui/rights.h"
#include "sales/venda_fecha.h"
#include "sales/venda_pesquisa.h"
#include "sales/venda_janelas.h"
#include "sales/venda_pickers.h"

#include <QApplication>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

namespace cavoro {
namespace {

const QString kFalhaLeitura = QStringLiteral("Não foi possível ler os dados da venda.");

// Holder of the replaceable payment step. Being a function-local static, it is built on first use,
// so definePagamentoVenda can be called at any point of the start-up without depending on the
// initialization order of other files.
std::function<bool(venda&)>& pagamento() {
    static std::function<bool(venda&)> f;
    return f;
}

QLineEdit* caixaPdv(const QString& nome, QWidget* pai, double pontos = 18) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setFont(verdana(pontos, true));
    return e;
}

Figura* figuraPdv(const QString& nome, const QString& legenda, QWidget* pai, const QColor& cor = kCorFaixa) {
    auto* f = new Figura(nome, legenda, pai);
    // Four of them, the number and the total fit along the bottom of the screen's own width.
    f->setMinimumSize(px(1900), px(800));
    f->setStyleSheet(estiloBotao(cor, 12));
    return f;
}

// The magnifier drawn on the search pictures.
QIcon lupa() {
    QPixmap pm(28, 28);
    // A new QPixmap has undefined content, so it is made transparent before anything is drawn. The
    // ring has its centre at 10.5 and an outer radius of 7.5 + 1.5 = 9, which meets the diagonal
    // near 16.9; the handle therefore starts at 17.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1f, 0x3a, 0x68), 3));
    p.drawEllipse(QRectF(3, 3, 15, 15));
    p.setPen(QPen(QColor(0x1f, 0x3a, 0x68), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(17, 17), QPointF(25, 25));
    return QIcon(pm);
}

}  // namespace

// Runs the step set by definePagamentoVenda, or abreVendaFecha while none is set. Setting an empty
// function brings the default back, since an empty std::function tests false and is not called.
bool pagamentoVenda(venda& tela) { return pagamento() ? pagamento()(tela) : abreVendaFecha(tela); }
void definePagamentoVenda(std::function<bool(venda&)> f) { pagamento() = std::move(f); }

// Widgets are built first, then the tab order, the input filters and the signals. Each widget gets
// this window, or a panel inside it, as parent, and Qt deletes it with that parent. No sale data
// is read here; carrega does that.
venda::venda() : Form(QStringLiteral("venda")) {
    setWindowTitle(QStringLiteral("PDV"));
    janelaSemMoldura(this, Qt::white, 16575, 10785);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    // Header strip.
    auto* faixa = new QWidget(this);
    faixa->setAutoFillBackground(true);
    faixa->setStyleSheet(QStringLiteral("background: #1f3a68"));
    auto* hf = new QHBoxLayout(faixa);
    auto* titulo = new QLabel(QStringLiteral("PDV"), faixa);
    QFont ft = verdana(16, true);
    titulo->setFont(ft);
    titulo->setStyleSheet(corTexto(Qt::white));
    nome = new QLabel(faixa);
    nome->setObjectName(QStringLiteral("nome"));
    nome->setFont(ft);
    nome->setStyleSheet(corTexto(Qt::white));
    // A long company name is cut at the band's end, never widens the screen past the display.
    nome->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Image21 = new Figura(QStringLiteral("Image21"), QString(), faixa);
    poeIcone(Image21, iconeMaximiza(Qt::white), QStringLiteral("Maximizar ou restaurar"));
    Image21->setFlat(true);
    Image21->setStyleSheet(QStringLiteral("color: white; border: none; font: bold 14pt"));
    Image1 = new Figura(QStringLiteral("Image1"), QStringLiteral("x"), faixa);
    Image1->setFlat(true);
    Image1->setStyleSheet(QStringLiteral("color: white; border: none; font: bold 14pt"));
    hf->addWidget(titulo);
    hf->addSpacing(40);
    hf->addWidget(nome, 1);
    hf->addWidget(Image21);
    hf->addWidget(Image1);
    raiz->addWidget(faixa);

    auto* meio = new QHBoxLayout;
    meio->setContentsMargins(12, 8, 12, 8);
    raiz->addLayout(meio, 1);

    // Left column: the boxes of the entry and of the client.
    auto* esquerda = new QGridLayout;
    esquerda->setVerticalSpacing(2);
    meio->addLayout(esquerda, 0);
    // Current row of the left grid. The widget that closes a row advances it with l++, so the
    // order of the addWidget calls matters: "Telefone" uses l and "Tab", on the same row, moves
    // on. Swapping the two without moving the ++ would split the row.
    int l = 0;
    esquerda->addWidget(legendaVenda(QStringLiteral("Quant."), this), l, 0);
    esquerda->addWidget(legendaVenda(QStringLiteral("Código produto"), this), l++, 1);
    A1 = caixaPdv(QStringLiteral("A1"), this);
    A1->setMaximumWidth(px(1500));
    a2 = caixaPdv(QStringLiteral("a2"), this);
    Image7 = new Figura(QStringLiteral("Image7"), QString(), this);
    Image7->setIcon(lupa());
    Image7->setToolTip(QStringLiteral("Pesquisa"));
    auto* codigo = new QHBoxLayout;
    codigo->addWidget(a2, 1);
    codigo->addWidget(Image7);
    esquerda->addWidget(A1, l, 0);
    esquerda->addLayout(codigo, l++, 1);
    esquerda->addWidget(legendaVenda(QStringLiteral("Telefone"), this), l, 1);
    esquerda->addWidget(legendaVenda(QStringLiteral("Tab"), this), l++, 0);
    tb = caixaPdv(QStringLiteral("tb"), this, 14);
    tb->setMaxLength(1);
    tb->setMaximumWidth(px(1500));
    tel = caixaPdv(QStringLiteral("tel"), this, 14);
    Image2 = new Figura(QStringLiteral("Image2"), QString(), this);
    Image2->setIcon(lupa());
    Image2->setToolTip(QStringLiteral("Pesquisa cliente"));
    auto* fone = new QHBoxLayout;
    fone->addWidget(tel, 1);
    fone->addWidget(Image2);
    esquerda->addWidget(tb, l, 0);
    esquerda->addLayout(fone, l++, 1);
    esquerda->addWidget(legendaVenda(QStringLiteral("CPF / CNPJ"), this), l++, 1);
    cpf = caixaPdv(QStringLiteral("cpf"), this, 14);
    esquerda->addWidget(cpf, l++, 1);
    esquerda->addWidget(legendaVenda(QStringLiteral("Cliente"), this), l++, 0, 1, 2);
    cli = caixaPdv(QStringLiteral("cli"), this, 14);
    esquerda->addWidget(cli, l++, 0, 1, 2);
    auto* dicas = new QHBoxLayout;
    dicas->addWidget(legendaVenda(QStringLiteral("F5 - Busca produto"), this));
    dicas->addWidget(legendaVenda(QStringLiteral("F7 - Busca cliente"), this));
    esquerda->addLayout(dicas, l++, 0, 1, 2);
    IMG1 = new QLabel(this);
    IMG1->setObjectName(QStringLiteral("IMG1"));
    // Fixed sizes: a new photo or total repaints its own area, never the whole screen's layout.
    IMG1->setFixedSize(px(4800), px(3600));
    IMG1->setAlignment(Qt::AlignCenter);
    esquerda->addWidget(IMG1, l++, 0, 1, 2);
    // l now stands one past the photo's row. That empty row takes the spare height, which keeps
    // the boxes together at the top when the window grows.
    esquerda->setRowStretch(l, 1);
    esquerda->setColumnMinimumWidth(1, px(4500));

    // Right: the moves through saved sales and the line grid.
    auto* direita = new QVBoxLayout;
    meio->addLayout(direita, 1);
    auto* nav = new QHBoxLayout;
    const auto botao = [this](const char* n, const QString& t) {
        auto* b = new QPushButton(t, this);
        b->setObjectName(QString::fromLatin1(n));
        // These buttons do not take the focus when clicked. Otherwise a click would make the
        // current box lose it and run its leaving rule, for example entering the code still typed
        // in a2 before moving to another sale.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    Command9 = botao("Command9", QString());
    Command10 = botao("Command10", QString());
    Command1 = botao("Command1", QStringLiteral("Pesquisa"));
    Command11 = botao("Command11", QString());
    Command12 = botao("Command12", QString());
    poeIcone(Command9, iconePrimeiro(), QStringLiteral("Primeira venda"));
    poeIcone(Command10, iconeAnterior(), QStringLiteral("Venda anterior"));
    poeIcone(Command11, iconeProximo(), QStringLiteral("Próxima venda"));
    poeIcone(Command12, iconeUltimo(), QStringLiteral("Última venda"));
    nav->addStretch();
    for (QPushButton* b : {Command9, Command10, Command1, Command11, Command12}) nav->addWidget(b);
    direita->addLayout(nav);
    Grid1 = new Grade(QStringLiteral("Grid1"),
                      {QStringLiteral("Item"), QStringLiteral("Código"), QStringLiteral("Produto"), QStringLiteral("Qtda"),
                       QStringLiteral("Valor"), QStringLiteral("Sub Total"), QString()},
                      this);
    Grid1->setFocusPolicy(Qt::NoFocus);
    Grid1->setWordWrap(false);
    // The stripes follow the rows by themselves: a line inserted at the top repaints nothing else.
    Grid1->setAlternatingRowColors(true);
    {
        QPalette gp = Grid1->palette();
        gp.setColor(QPalette::AlternateBase, kCorZebra);
        Grid1->setPalette(gp);
    }
    Grid1->verticalHeader()->setMinimumSectionSize(px(550));
    Grid1->verticalHeader()->setDefaultSectionSize(px(550));
    {
        QFont f = verdana(11, true);
        Grid1->setFont(f);
        // The own-code column carries data only.
        Grid1->setColumnHidden(6, true);
    }
    direita->addWidget(Grid1, 1);

    // Bottom: the pictures, the number and the total.
    auto* baixo = new QHBoxLayout;
    baixo->setContentsMargins(12, 4, 12, 12);
    raiz->addLayout(baixo);
    baixo->addWidget(legendaVenda(QStringLiteral("Esc - volta"), this));
    baixo->addSpacing(8);
    Image4 = figuraPdv(QStringLiteral("Image4"), QStringLiteral("Novo"), this);
    Image10 = figuraPdv(QStringLiteral("Image10"), QStringLiteral("Ver"), this);
    Image6 = figuraPdv(QStringLiteral("Image6"), QStringLiteral("Entrega"), this);
    Image9 = figuraPdv(QStringLiteral("Image9"), QStringLiteral("F1 Avança"), this, kCorVerde);
    for (Figura* f : {Image4, Image10, Image6, Image9}) baixo->addWidget(f);
    baixo->addSpacing(8);
    orca = caixaPdv(QStringLiteral("orca"), this, 14);
    orca->setReadOnly(true);
    orca->setFocusPolicy(Qt::NoFocus);
    // The six-digit sale number shows whole, never "001".
    orca->setMinimumWidth(orca->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    baixo->addWidget(orca);
    baixo->addStretch();
    auto* painel = new QWidget(this);
    painel->setAutoFillBackground(true);
    {
        QPalette pp = painel->palette();
        pp.setColor(QPalette::Window, QColor(0x2e, 0x8b, 0x57));
        pp.setColor(QPalette::WindowText, Qt::white);
        painel->setPalette(pp);
    }
    painel->setMinimumSize(px(5400), px(1000));
    auto* hp = new QHBoxLayout(painel);
    hp->setContentsMargins(12, 4, 20, 4);
    auto* rs = new QLabel(QStringLiteral("R$"), painel);
    rs->setFont(verdana(20, true));
    VLR = new QLabel(QStringLiteral("0"), painel);
    VLR->setObjectName(QStringLiteral("VLR"));
    VLR->setFont(verdana(28, true));
    VLR->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    VLR->setFixedSize(px(4200), px(800));
    hp->addWidget(rs);
    hp->addWidget(VLR, 1);
    baixo->addWidget(painel);

    // The keyboard goes from quantity to code, then through phone, document and name, and reaches
    // the price table last, although tb stands beside the phone on the screen.
    setTabOrder(A1, a2);
    setTabOrder(a2, tel);
    setTabOrder(tel, cpf);
    setTabOrder(cpf, cli);
    setTabOrder(cli, tb);

    caixaNumerica(A1);
    caixaDigitos(cpf);
    caixaDigitos(tb);
    // The filter brings the focus events of these six boxes to eventFilter. A new box with a
    // leaving rule must be added here as well as there.
    for (QLineEdit* e : {A1, a2, tel, cpf, cli, tb}) e->installEventFilter(this);

    // textChanged also fires for setText and clear, unlike textEdited, so a box filled or emptied
    // by code updates venda_ too. A1 and a2 have no such link: their texts are read only when an
    // item is entered.
    connect(tel, &QLineEdit::textChanged, this, [this](const QString& t) { venda_.tel = t; });
    connect(cpf, &QLineEdit::textChanged, this, [this](const QString& t) { venda_.cpf = t; });
    connect(cli, &QLineEdit::textChanged, this, [this](const QString& t) { venda_.cli = t; });
    connect(tb, &QLineEdit::textChanged, this, [this](const QString& t) { venda_.tb = t; });

    connect(Image1, &QPushButton::clicked, this, [this] { descarrega(); });
    connect(Image21, &QPushButton::clicked, this, &venda::alternaMaximizado);
    connect(Image7, &QPushButton::clicked, this, [this] { abreProdutos(true); });
    connect(Image2, &QPushButton::clicked, this, &venda::abreClientes);
    connect(Command9, &QPushButton::clicked, this, [this] { navega(Movimento::Primeiro); });
    connect(Command10, &QPushButton::clicked, this, [this] { navega(Movimento::Anterior); });
    connect(Command11, &QPushButton::clicked, this, [this] { navega(Movimento::Proximo); });
    connect(Command12, &QPushButton::clicked, this, [this] { navega(Movimento::Ultimo); });
    connect(Command1, &QPushButton::clicked, this, &venda::pesquisa);
    connect(Image4, &QPushButton::clicked, this, &venda::novaVenda);
    connect(Image10, &QPushButton::clicked, this, &venda::historico);
    connect(Image6, &QPushButton::clicked, this, &venda::entrega);
    connect(Image9, &QPushButton::clicked, this, &venda::avanca);
    // The row number of the grid is used directly as the index in venda_.linhas, so both must keep
    // the same order.
    connect(Grid1, &Grade::duploClique, this, [this](int r, int) { editaLinha(r); });
}

void venda::resizeEvent(QResizeEvent* e) {
    Form::resizeEvent(e);
    ajustaColunas();
}

void venda::showEvent(QShowEvent* e) {
    Form::showEvent(e);
    ajustaColunas();
}

// The weights add up to 149, the divisor below. A viewport 1490 wide gives 70, 310, 560, 110, 220
// and 220; with other widths the integer division rounds down, so the columns never add up to more
// than the viewport.
void venda::ajustaColunas() {
    // Item, code, name, quantity, price and line total share the width as 7:31:56:11:22:22.
    static const int pesos[6] = {7, 31, 56, 11, 22, 22};
    const int largura = Grid1->viewport()->width();
    if (largura <= 0) return;
    for (int c = 0; c < 6; ++c) Grid1->setColumnWidth(c, largura * pesos[c] / 149);
}

// Reads the company data and shows venda_ as it stands, without clearing it. A failed read does
// not stop the rest: the quantity is still set to 1, the state shown and the focus given to A1.
void venda::carrega() {
    centraliza(this);
    tenta(kFalhaLeitura, [&] {
        const EmpresaVenda e = leEmpresaVenda();
        nome->setText(e.nome);
        x2 = e.x2;
        X16 = e.x16;
    });
    A1->setText(QStringLiteral("1"));
    mostra();
    A1->setFocus(Qt::OtherFocusReason);
}

// --- showing the state

void venda::mostraCaixas() {
    // Each setText can fire textChanged, which writes the same value back to the same field of
    // venda_. That is harmless because a box is linked only to its own field, so filling one
    // cannot overwrite another that is still to be shown.
    orca->setText(venda_.orca);
    cli->setText(venda_.cli);
    tel->setText(venda_.tel);
    cpf->setText(venda_.cpf);
    tb->setText(venda_.tb);
    VLR->setText(venda_.vlr);
}

// Rebuilds the grid from venda_.linhas in the same order, for changes that may touch more than one
// line. Painting is off meanwhile so that the cells appear together. The seventh value goes to the
// hidden column.
void venda::mostraGrade() {
    Grid1->setUpdatesEnabled(false);
    Grid1->setRowCount(int(venda_.linhas.size()));
    int r = 0;
    for (const LinhaVenda& l : venda_.linhas) {
        const QString c[7] = {l.item, l.codigo, l.produto, l.quantidade, l.unitario, l.total, l.cd};
        for (int i = 0; i < 7; ++i) Grid1->defineTexto(r, i, c[i]);
        ++r;
    }
    Grid1->setUpdatesEnabled(true);
    VLR->setText(venda_.vlr);
}

// Shows an added line without rewriting the others. It needs a non-empty list whose newest line is
// at the front, and a grid that already matches the remaining lines; otherwise rows and indexes
// drift apart and mostraGrade is needed.
void venda::mostraNovaLinha() {
    const LinhaVenda& l = venda_.linhas.front();
    Grid1->setUpdatesEnabled(false);
    Grid1->insertRow(0);
    const QString c[7] = {l.item, l.codigo, l.produto, l.quantidade, l.unitario, l.total, l.cd};
    for (int i = 0; i < 7; ++i) Grid1->defineTexto(0, i, c[i]);
    Grid1->setUpdatesEnabled(true);
    Grid1->scrollToTop();
    VLR->setText(venda_.vlr);
}

void venda::mostraFoto() {
    const QString p = caminhoFoto(venda_.ft1);
    if (p.isEmpty()) {
        // Clears only when a photo is shown, which saves a repaint for each product without one.
        if (!IMG1->pixmap().isNull()) IMG1->clear();
        return;
    }
    QPixmap foto(p);
    if (foto.isNull()) return;
    IMG1->setPixmap(foto.scaled(IMG1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void venda::mostra() {
    mostraCaixas();
    mostraGrade();
}

// --- procedures

void venda::busca() {
    // The sale to load is chosen beforehand through venda_.orca, as navega does. The screen is
    // refreshed even after a failed read, so that it shows whatever venda_ holds.
    tenta(kFalhaLeitura, [&] { buscaVenda(venda_); });
    A1->setText(QStringLiteral("1"));
    mostra();
}

// Empties the sale together with the photo; limpa1 leaves the photo in place.
void venda::limpa() {
    venda_.limpa();
    A1->setText(QStringLiteral("1"));
    IMG1->clear();
    mostra();
}

void venda::limpa1() {
    venda_.limpa1();
    A1->setText(QStringLiteral("1"));
    mostra();
}

void venda::entraItem() {
    // The code is copied first because the box is cleared further down. Both Enter and leaving a2
    // end up here. When the read fails, r keeps its defaults and the code is still cleared.
    const QString codigo = a2->text();
    ResultadoEntrada r;
    tenta(kFalhaLeitura, [&] { r = cavoro::entraItem(venda_, codigo, A1->text()); });
    // With an empty code only the photo is refreshed. Sending the focus back to a2 in that case
    // would trap the user, who could never leave the empty box with Tab.
    if (!codigo.isEmpty()) {
        // Entering an item can change the price table in venda_, so the box follows it.
        if (tb->text() != venda_.tb) tb->setText(venda_.tb);
        if (r.adicionada) mostraNovaLinha();
        if (!r.mensagem.isEmpty()) msg(r.mensagem);
        // A typed quantity serves one entry only: with 3 in A1 the next code is entered with 3,
        // and the one after it with 1 unless the user types again.
        if (A1->text() != u"1") A1->setText(QStringLiteral("1"));
        a2->clear();
        a2->setFocus(Qt::OtherFocusReason);
    }
    mostraFoto();
}

void venda::navega(Movimento m) {
    // Sales step by their number `doc`.
    navegaRegistro(arq::cavoro13(), m, venda_.orca, [this](const QString& doc) {
        // busca loads the sale named by venda_.orca, so the number found must be stored before the
        // call.
        venda_.orca = doc;
        busca();
    }, QStringLiteral("doc"), kFalhaLeitura);
}

// Opens a window over the sale and continues once it is closed. The visibility test matters
// because the sale screen itself may have been hidden in the meantime, and must not be raised
// then.
void venda::mostraModal(QWidget* janela) {
    dialogs().modal(janela);
    // Back to the sale with the keyboard: not every desktop gives the focus back to the window
    // under a closed one.
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

void venda::novaVenda() {
    if (confirma(QStringLiteral("Deseja iniciar uma nova VENDA?"))) limpa();
}

// Goes to payment only with the right to record sales and at least one line. The payment step is
// called directly instead of through mostraModal, so the window is brought back here, and only
// when the step returns true.
void venda::avanca() {
    if (!direito(area::Vendas, operacao::Gravar)) return;
    if (!venda_.temLinhas()) {
        msg(kMsgSemLinha);
        return;
    }
    if (pagamentoVenda(*this) && isVisible()) {
        // Back to the sale with the keyboard once the payment step closes.
        raise();
        activateWindow();
    }
}

// The search picture starts with an empty code, while F5 keeps what was typed. The chosen code is
// only placed in a2 with the focus; the item is entered when the user presses Enter or leaves the
// box.
void venda::abreProdutos(bool limpaCodigo) {
    if (limpaCodigo) a2->clear();
    venda_produto& p = form<venda_produto>();
    p.aoEscolher = [this](const QString& codigo) {
        a2->setText(codigo);
        a2->setFocus(Qt::OtherFocusReason);
    };
    p.aoFecharPelaFaixa = [this] { A1->setFocus(Qt::OtherFocusReason); };
    mostraModal(&p);
}

// The picker returns just name and phone. Focus goes to the phone box so that leaving it runs
// saiuTelefone, which looks the client up and applies the remaining data to the sale.
void venda::abreClientes() {
    venda_cliente& p = form<venda_cliente>();
    p.aoEscolher = [this](const QString& n, const QString& t) {
        venda_.tel = t;
        venda_.cli = n;
        tel->setText(t);
        cli->setText(n);
        tel->setFocus(Qt::OtherFocusReason);
    };
    p.aoFecharPelaFaixa = [this] { A1->setFocus(Qt::OtherFocusReason); };
    mostraModal(&p);
}

void venda::editaLinha(int linha) {
    // Guards the index, which comes from the grid and could point past the lines. The callback
    // repaints the whole grid and the total after an edit.
    if (linha < 0 || linha >= int(venda_.linhas.size())) return;
    venda_editar& e = form<venda_editar>();
    e.abre(venda_, linha, [this] { mostraGrade(); });
    mostraModal(&e);
}

// A failed read still opens the window, with a default-constructed address. The edited address
// reaches the sale only through the callback given to defineDestino, which must be set before the
// window opens.
void venda::entrega() {
    EntregaVenda endereco;
    tenta(kFalhaLeitura, [&] { endereco = enderecoParaEntrega(venda_); });
    venda_entrega& f = form<venda_entrega>();
    f.preenche(endereco);
    f.defineDestino([this](const EntregaVenda& e) { venda_.entrega = e; });
    mostraModal(&f);
}

void venda::historico() {
    ampulheta();
    std::vector<LinhaHistoricoVenda> linhas;
    // The rows are read before the window is filled, so a failed read opens nothing.
    if (!tenta(kFalhaLeitura, [&] { linhas = historicoVenda(venda_.cli); })) return;
    venda_ver& f = form<venda_ver>();
    f.preenche(venda_.cli, linhas);
    cursorNormal();
    mostraModal(&f);
}

void venda::pesquisa() { mostraVendaPesquisa(); }

void venda::sair() {
    if (confirma(QStringLiteral("Confirma saída?"))) mostraPrincipal();
}

void venda::alternaMaximizado() {
    // A minimized window can carry the maximized flag as well, so this case is left out first.
    if (windowState() & Qt::WindowMinimized) return;
    if (windowState() & Qt::WindowMaximized) showNormal();
    else showMaximized();
}

// Looks the client up when the phone box is left. An empty phone is not searched, and a phone
// without a match leaves the sale as it was.
void venda::saiuTelefone() {
    if (tel->text().isEmpty()) return;
    tenta(kFalhaLeitura, [&] {
        if (const auto c = clientePorTelefone(tel->text())) {
            aplicaClientePorTelefone(venda_, *c);
            mostraCaixas();
        }
    });
}

void venda::saiuDocumento() {
    // No value means the document was refused: the message is shown and the box emptied, which
    // empties venda_.cpf too. An empty text is a valid result and ends without a search. Otherwise
    // the search uses the formatted text, not the typed one.
    const auto f = formataDocumentoVenda(cpf->text());
    if (!f) {
        msg(kMsgDocumentoVenda);
        cpf->clear();
        return;
    }
    cpf->setText(*f);
    if (f->isEmpty()) return;
    tenta(kFalhaLeitura, [&] {
        if (const auto c = clientePorDocumento(*f)) {
            aplicaClientePorDocumento(venda_, *c);
            mostraCaixas();
        }
    });
}

// An invalid price table falls back to 1, and the textChanged link carries it into venda_.
void venda::saiuTabela() {
    if (tabelaValida(tb->text())) return;
    msg(kMsgTabelaPreco);
    tb->setText(QStringLiteral("1"));
}

// --- keys and focus

bool venda::teclaForm(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F1: avanca(); return true;
    case Qt::Key_F5: abreProdutos(false); return true;
    case Qt::Key_F7: abreClientes(); return true;
    case Qt::Key_Escape: sair(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A code and its Enter are handled at once, without waiting for the focus to move on and
        // come back: a scanner's next code may already follow.
        if (QApplication::focusWidget() == a2 && !a2->text().isEmpty() && e->modifiers() == Qt::NoModifier) {
            // a2 already has the focus, so the setFocus inside entraItem brings no new FocusIn.
            // Marking it here keeps its leaving rule active for the next code.
            focado_ = a2;
            entraItem();
            return true;
        }
        return false;
    default: return false;
    }
}

bool venda::eventFilter(QObject* o, QEvent* e) {
    auto* w = qobject_cast<QLineEdit*>(o);
    if (!w) return Form::eventFilter(o, e);
    if (e->type() == QEvent::FocusIn) {
        // Remembers which box the user is in; the FocusOut branch compares against it. The
        // document box is the one whose text is not selected on entry.
        focado_ = w;
        if (w != cpf) {
            w->selectAll();
            // A click places the cursor after the focus came: select once it is done, so typing
            // "2" in "Quant." showing 1 sells 2, not 12.
            if (static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason)
                QTimer::singleShot(0, w, [w] { w->selectAll(); });
        }
    } else if (e->type() == QEvent::FocusOut && focoDoUsuario(e) && w == focado_) {
        // Only a box that really had the focus runs its leaving rule.
        focado_ = nullptr;
        // focado_ is reset before these rules run, because they can open a message or move the
        // focus; a second FocusOut of the same box then no longer matches and the rule does not
        // run twice.
        if (w == a2) entraItem();
        else if (w == tel) saiuTelefone();
        else if (w == cpf) saiuDocumento();
        else if (w == tb) saiuTabela();
    }
    return Form::eventFilter(o, e);
}

venda& mostraVenda() {
    return mostraNaFrente<venda>();
}

}  // namespace cavoro
