/*
 * Lists, hands over and deletes the ordering app's orders, uploads products and clients, and keeps
 * the app's users, all over one connection member that each remote action asks for through
 * `conecta`. The constructor only builds and wires the widgets; `carrega` then reads the text of
 * `idage`, which goes with every remote call. Products, clients and orders are held in vectors
 * beside their grids: the show and list methods fill them, the uploads send them, and a double
 * click on an order picks from them by row. Remote failures arrive as exceptions; each action
 * catches them, tells the user and returns.
 */
#include "store/sms.h"

#include "common/clock.h"
#include "common/programfolder.h"
#include "common/dates.h"
#include "common/ui/regradata.h"
#include "common/ui/cadastro_telas.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/principal.h"
#include "common/ui/saidas.h"
#include "orders/pedido_grava.h"
#include "settings/configuracoes.h"
#include "store/config_remota.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace cavoro {

namespace {

QPushButton* botaoSms(const QString& nome, const QString& texto, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setMinimumHeight(36);
    b->setAutoDefault(true);  // Enter on the focused button presses it (the password's Enter leads here)
    return b;
}

QLineEdit* caixaSms(const QString& nome, QWidget* pai) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setFont(fonteCaixaCadastro());
    return e;
}

// With the mask set, the text of a blank box is "//" and not an empty string, so `isEmpty` cannot
// tell that no date was typed. `diaDe` parses the text instead and gets an invalid QDate from
// "//".
QLineEdit* caixaData(const QString& nome, QWidget* pai) {
    QLineEdit* e = caixaSms(nome, pai);
    e->setInputMask(QStringLiteral("99/99/9999"));
    e->setMaximumWidth(140);
    regraData(e, SeVazia::Fica);  // empty: no limit; a day that is no calendar day: refused
    return e;
}

// A date box's day; a box left at its empty mask (or not a date) limits nothing.
QDate diaDe(const QLineEdit* e) { return QDate::fromString(e->text(), QStringLiteral("dd/MM/yyyy")); }

Grade* grade(const QString& nome, const QStringList& titulos, QWidget* pai) {
    Grade* g = gradeCadastro(titulos, pai);
    g->setObjectName(nome);
    return g;
}

// The widths are measured from the cells, so the columns are resized after the rows are in.
void preencheGrade(Grade* g, const std::vector<QStringList>& linhas) {
    g->preenche(linhas, false, true);
    g->resizeColumnsToContents();
}

}  // namespace

sms::sms() : Form(QStringLiteral("sms")) {
    setWindowTitle(QStringLiteral("Aplicativo"));
    janelaSemMoldura(this, QColor(0xf0, 0xf0, 0xf0), 16590, 10755);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 8);
    QFont titulo = verdana(15.75, true);
    const Faixa f = montaFaixa(this, QStringLiteral("Aplicativo"),
                               {kCorFaixa, titulo, 0, 40, QStringLiteral("Esc - volta"), QStringLiteral("x")});
    Image1 = f.Image1;
    nome = f.nome;
    // Takes the first label found inside the band; `value(0)` gives a null pointer when there is
    // none, which is why the next line tests it.
    Label17 = Image1->findChildren<QLabel*>().value(0);
    if (Label17) Label17->setObjectName(QStringLiteral("Label17"));
    Command7 = botaoSms(QStringLiteral("Command7"), QStringLiteral("Acessar Aplicativo"), Image1);
    idage = caixaSms(QStringLiteral("idage"), Image1);
    // Shown but not editable: the text comes from the company record in `carrega` and is passed to
    // every call on the app database, so typing here would change whose data is read and written.
    idage->setEnabled(false);
    idage->setMaximumWidth(160);
    // Both widgets go in before the band's last two items. The count is taken anew each time,
    // which keeps their order: with 4 items `Command7` goes in at 2, the count becomes 5 and
    // `idage` goes in at 3, right after it.
    if (auto* faixa = qobject_cast<QHBoxLayout*>(Image1->layout())) {
        faixa->insertWidget(faixa->count() - 2, Command7);
        faixa->insertWidget(faixa->count() - 2, idage);
    }
    raiz->addWidget(Image1);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    raiz->addWidget(SSTab1, 1);

    // Tab 0: the app's orders.
    auto* t0 = new QWidget;
    auto* v0 = new QVBoxLayout(t0);
    auto* l0 = new QHBoxLayout;
    Command4 = botaoSms(QStringLiteral("Command4"), QStringLiteral("Atualiza Pedidos"), t0);
    D1 = caixaData(QStringLiteral("D1"), t0);
    D2 = caixaData(QStringLiteral("D2"), t0);
    auto* datas = new QVBoxLayout;
    datas->addWidget(new QLabel(QStringLiteral("DATA INICIAL        DATA FINAL:"), t0));
    auto* caixas = new QHBoxLayout;
    caixas->addWidget(D1);
    caixas->addWidget(D2);
    datas->addLayout(caixas);
    l0->addWidget(Command4);
    l0->addLayout(datas);
    l0->addStretch(1);
    v0->addLayout(l0);
    Grid8 = grade(QStringLiteral("Grid8"),
                  {QStringLiteral("Pedido"), QStringLiteral("Telefone"), QStringLiteral("Vendedor"), QStringLiteral("Valor"),
                   QStringLiteral("Cliente"), QStringLiteral("Data"), QStringLiteral("Obs"),
                   QStringLiteral("Forma de pagamento"), QStringLiteral("CNPJ / CPF"), QStringLiteral("Endereco"),
                   QStringLiteral("numero"), QStringLiteral("Cidade"), QStringLiteral("E-mail")},
                  t0);
    v0->addWidget(Grid8, 1);
    auto* aviso = new QLabel(QStringLiteral("PARA GERAR UM PEDIDO DE UM DUPLO CLIQUE SOBRE O PEDIDO ACIMA."), t0);
    aviso->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    v0->addWidget(aviso);
    auto* l0b = new QHBoxLayout;
    Text1 = caixaSms(QStringLiteral("Text1"), t0);
    Text1->setMaximumWidth(160);
    Command3 = botaoSms(QStringLiteral("Command3"), QStringLiteral("<<<  Apagar pedido"), t0);
    l0b->addWidget(Text1);
    l0b->addWidget(Command3);
    l0b->addStretch(1);
    v0->addLayout(l0b);
    SSTab1->addTab(t0, QStringLiteral("Pedidos do APP "));

    // Tabs 1 and 2: what the app offers.
    auto aba = [this](QPushButton*& mostra, const QString& nMostra, const QString& tMostra, QPushButton*& envia,
                      const QString& nEnvia, const QString& tEnvia, Grade*& g, const QString& nGrade,
                      const QStringList& titulos, const QString& legenda) {
        // The two buttons and the grid come in as references to the member pointers, so this call
        // is what sets them. The tab's index follows from the order of the calls: the products tab
        // is added before the clients tab.
        auto* t = new QWidget;
        auto* v = new QVBoxLayout(t);
        auto* l = new QHBoxLayout;
        mostra = botaoSms(nMostra, tMostra, t);
        envia = botaoSms(nEnvia, tEnvia, t);
        l->addWidget(mostra);
        l->addWidget(envia);
        l->addStretch(1);
        v->addLayout(l);
        g = grade(nGrade, titulos, t);
        v->addWidget(g, 1);
        SSTab1->addTab(t, legenda);
    };
    aba(Command8, QStringLiteral("Command8"), QStringLiteral("Mostrar  Produtos"), Command5, QStringLiteral("Command5"),
        QStringLiteral(" Atualiza App  Produtos"), Grid1, QStringLiteral("Grid1"),
        {QStringLiteral("Codigo"), QStringLiteral("Produto"), QStringLiteral("Estoque"), QStringLiteral("Valor 1"),
         QStringLiteral("Valor 2")},
        QStringLiteral("Atualizar Produtos  "));
    aba(Command9, QStringLiteral("Command9"), QStringLiteral("Mostrar  Clientes"), Command6, QStringLiteral("Command6"),
        QStringLiteral(" Atualiza App  Clientes"), grid2, QStringLiteral("grid2"),
        {QStringLiteral("Nome"), QStringLiteral("Telefone"), QStringLiteral("Endereço"), QStringLiteral("Codigo"),
         QStringLiteral("CNPJ / CPF")},
        QStringLiteral("Atualizar Clientes "));

    // Tab 3: the app's users.
    auto* t3 = new QWidget;
    auto* v3 = new QVBoxLayout(t3);
    auto* g3 = new QGridLayout;
    A1 = caixaSms(QStringLiteral("A1"), t3);
    a2 = caixaSms(QStringLiteral("a2"), t3);
    a2->setEchoMode(QLineEdit::Password);
    Command10 = botaoSms(QStringLiteral("Command10"), QStringLiteral("Grava"), t3);
    g3->addWidget(new QLabel(QStringLiteral("Nome:"), t3), 0, 0);
    g3->addWidget(new QLabel(QStringLiteral("Senha:"), t3), 0, 1);
    g3->addWidget(A1, 1, 0);
    g3->addWidget(a2, 1, 1);
    g3->addWidget(Command10, 1, 2);
    g3->setColumnStretch(0, 2);
    g3->setColumnStretch(1, 1);
    v3->addLayout(g3);
    Grid6 = grade(QStringLiteral("Grid6"), {QStringLiteral("Apaga"), QStringLiteral("Nome"), QStringLiteral("Senha"), QStringLiteral("Id")},
                  t3);
    // Column 1, the name, takes the width the other columns leave.
    Grid6->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    v3->addWidget(Grid6, 1);
    SSTab1->addTab(t3, QStringLiteral("Atualiza Vendedores"));

    // The connections come after all the tabs are built, since the member pointers have no value
    // until their widgets are created.
    connect(Command7, &QPushButton::clicked, this, &sms::acessaAplicativo);
    connect(Command4, &QPushButton::clicked, this, &sms::listaPedidos);
    connect(Command3, &QPushButton::clicked, this, &sms::apagaPedido);
    connect(Command8, &QPushButton::clicked, this, &sms::mostraProdutos);
    connect(Command9, &QPushButton::clicked, this, &sms::mostraClientes);
    connect(Command5, &QPushButton::clicked, this, &sms::enviaProdutos);
    connect(Command6, &QPushButton::clicked, this, &sms::enviaClientes);
    connect(Command10, &QPushButton::clicked, this, &sms::gravaUsuario);
    // The column of the double click is dropped: any cell of the row starts the deletion, not only
    // the picture in column 0. `apagaUsuario` asks before it deletes.
    connect(Grid6, &Grade::duploClique, this, [this](int l, int) { apagaUsuario(l); });
    connect(Grid8, &Grade::duploClique, this, [this](int l, int) { geraPedido(l); });
}

// Runs again after a user is saved or deleted, not only on opening. It then empties the orders,
// products and clients too and sets both dates back to today, so products or clients have to be
// shown again before they can be uploaded.
void sms::carrega() {
    centraliza(this);
    // The result is not looked at here: after a false the grids are still cleared and the users
    // still asked for, with `idage` holding whatever text it has.
    tenta([&] {
        const Registro e = leEmpresa();
        nome->setText(nomeDoPrincipal());
        idage->setText(e[QStringLiteral("x10")]);
    });
    // Grids and vectors are emptied together. A row of `Grid8` is an index into `pedidos_`, and
    // the uploads send the vectors and not the cells, so one left full would act on data the user
    // no longer sees.
    Grid8->limpa();
    Grid1->limpa();
    grid2->limpa();
    Grid6->limpa();
    pedidos_.clear();
    produtos_.clear();
    clientes_.clear();
    D1->setText(mostraData(hoje()));
    D2->setText(mostraData(hoje()));
    // Has to follow the reading of the company record, because the users are asked for with the
    // text of `idage`.
    listaUsuarios();
}

// Esc unloads nothing here, so the lists and the typed text stay in the form behind the main
// window.
bool sms::teclaForm(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        mostraPrincipal();
        return true;
    }
    return false;
}

bool sms::conecta() { return abreConexao(conexao, BancoRemoto::App); }

void sms::falhaRemota(const QString& falha, const remoto::ErroRemoto& e) {
    // The cursor goes back before any message, since `listaPedidos` and `geraPedido` get here with
    // the hourglass on. `falha` is used only for a refused statement; a lost connection is left to
    // the recovery, which also gets the connection itself.
    cursorNormal();
    if (e.conexaoPerdida) recuperaConexaoPerdida(conexao, e, BancoRemoto::App);
    else mostraErro(falha, e.mensagem);
}

// ---------------------------------------------------------------- users

void sms::listaUsuarios() {
    // Cleared before connecting, so a failure leaves an empty grid and not users that may be gone.
    Grid6->limpa();
    if (!conecta()) return;
    std::vector<app::Usuario> us;
    try {
        us = app::listaUsuarios(conexao, idage->text());
    } catch (const remoto::ErroRemoto& e) {
        falhaRemota(QStringLiteral("Não foi possível ler os usuários do aplicativo."), e);
        return;
    }
    std::vector<QStringList> linhas;
    // The grid gets the fixed mask in place of the password. The id goes into column 3, where
    // `apagaUsuario` reads it back, so the order of these four texts must stay in step with the
    // titles and with that method.
    for (const auto& u : us) linhas.push_back({QString(), u.nome, kMascaraSenha, u.id});
    Grid6->preenche(linhas, false, true);
    const QIcon apagar(caminho(QStringLiteral("a.jpg")));
    // The pictures are set row by row after the filling, because the rows do not exist before it.
    for (int i = 0; i < Grid6->rowCount(); ++i)
        Grid6->defineFigura(i, 0, apagar);
}

void sms::gravaUsuario() {
    // Both boxes are checked before connecting, so an incomplete user costs no remote call.
    if (A1->text().isEmpty()) {
        recusaCampo(A1, QStringLiteral("Digite o nome."));
        return;
    }
    if (a2->text().isEmpty()) {
        recusaCampo(a2, QStringLiteral("Digite a senha."));
        return;
    }
    if (!conecta()) return;
    try {
        app::adicionaUsuario(conexao, idage->text(), A1->text(), a2->text());
    } catch (const remoto::ErroRemoto& e) {
        // Nothing was stored: the boxes keep their text, so the user can correct it and press the
        // button again.
        if (!e.ficouGravado) {
            falhaRemota(QStringLiteral("O usuário não foi cadastrado."), e);
            return;
        }
        // Tables without transactions kept the user the server took with warnings: say so, and
        // list it, so that it is not saved a second time.
        cursorNormal();
        mostraErro(QStringLiteral("O usuário foi cadastrado com avisos do servidor do aplicativo (as tabelas do "
                                  "aplicativo não guardam transações); confira-o na lista."),
                   e.mensagem);
        a2->clear();
        carrega();
        return;
    }
    a2->clear();  // the password is not left on the screen
    msg(QStringLiteral("Cadastro realizado."));
    carrega();
}

void sms::apagaUsuario(int linha) {
    // The row is checked against the grid as it is now, because the id and the name are read from
    // its cells.
    if (linha < 0 || linha >= Grid6->rowCount()) return;
    // The question shows the name, but the deletion goes by the id, read before the question
    // opens.
    const QString id = Grid6->texto(linha, 3);
    if (!confirma(QStringLiteral("Confirma exclusão do usuário: ") + Grid6->texto(linha, 1))) return;
    if (!conecta()) return;
    quint64 n = 0;
    try {
        n = app::apagaUsuario(conexao, idage->text(), id);
    } catch (const remoto::ErroRemoto& e) {
        falhaRemota(QStringLiteral("O usuário não foi excluído."), e);
        return;
    }
    // Zero rows is no failure: the user was already gone. The list is read again in both cases, so
    // the stale row disappears.
    msg(n > 0 ? QStringLiteral("Excluido.") : QStringLiteral("O usuário já não existia no aplicativo."));
    carrega();
}

void sms::acessaAplicativo() {
    QString endereco;
    // The address is read at each click, so a changed setting counts without reloading the form.
    // No database connection is opened for this.
    if (!tenta([&] { endereco = leConfigRemota().appEndereco; })) return;
    if (endereco.isEmpty()) {
        msg(QStringLiteral("O endereço web do aplicativo não está configurado (botão \"Configurar\" do menu Loja "
                           "Virtual, com o código do administrador)."));
        return;
    }
    abrePaginaConfirmada(endereco);
}

// ---------------------------------------------------------------- catalogue and clients

void sms::mostraProdutos() {
    // Grid and vector are emptied before the reading, so after a failed one `enviaProdutos` finds
    // nothing to send and says so. The list is read without the app connection; only the upload
    // needs that.
    Grid1->limpa();
    produtos_.clear();
    if (!comAmpulheta(QStringLiteral("Não foi possível ler os produtos."), [&] { produtos_ = app::listaProdutos(); }))
        return;
    std::vector<QStringList> linhas;
    for (const auto& p : produtos_) linhas.push_back({p.codigo, p.produto, p.estoque, p.valor1, p.valor2});
    preencheGrade(Grid1, linhas);
}

void sms::mostraClientes() {
    grid2->limpa();
    clientes_.clear();
    if (!comAmpulheta(QStringLiteral("Não foi possível ler os clientes."), [&] { clientes_ = app::listaClientes(); }))
        return;
    std::vector<QStringList> linhas;
    // The texts follow the titles given to `grid2` in the constructor, with the code in fourth
    // place and not first as in the products grid.
    for (const auto& c : clientes_) linhas.push_back({c.nome, c.telefone, c.endereco, c.codigo, c.documento});
    preencheGrade(grid2, linhas);
}

void sms::enviaProdutos() {
    // Sends what `mostraProdutos` last read, not a fresh reading: a stock or price changed since
    // then goes out only after the products are shown again.
    if (produtos_.empty()) {
        msg(app::kListaVazia);
        return;
    }
    ampulheta();
    if (!conecta()) return;
    try {
        app::enviaProdutos(conexao, idage->text(), produtos_);
    } catch (const remoto::OutraCopiaAtualizando&) {
        // This exception is no ErroRemoto, so it needs a handler of its own. Another copy holds
        // the turn and nothing was sent; the connection needs no recovery and the user can simply
        // try again later.
        cursorNormal();
        msg(app::kOutraCopiaNoApp);
        return;
    } catch (const app::ErroEnvio& e) {
        cursorNormal();
        // Built before the branch because both ways use it: unlike in `falhaRemota`, the recovery
        // of a lost connection also receives the text on the upload that failed.
        const QString oque = app::mensagemEnvioFalhou(QStringLiteral("Os produtos"), e);
        if (e.conexaoPerdida) recuperaConexaoPerdida(conexao, e, BancoRemoto::App, oque);
        else mostraErro(oque, e.mensagem);
        return;
    }
    cursorNormal();
    msg(QStringLiteral("Operação realizada."));
}

void sms::enviaClientes() {
    // The same steps as `enviaProdutos`, on the clients last read by `mostraClientes`. Listing the
    // orders does not empty this vector, as it does the products.
    if (clientes_.empty()) {
        msg(app::kListaVazia);
        return;
    }
    ampulheta();
    if (!conecta()) return;
    try {
        app::enviaClientes(conexao, idage->text(), clientes_);
    } catch (const remoto::OutraCopiaAtualizando&) {
        cursorNormal();
        msg(app::kOutraCopiaNoApp);
        return;
    } catch (const app::ErroEnvio& e) {
        cursorNormal();
        const QString oque = app::mensagemEnvioFalhou(QStringLiteral("Os clientes"), e);
        if (e.conexaoPerdida) recuperaConexaoPerdida(conexao, e, BancoRemoto::App, oque);
        else mostraErro(oque, e.mensagem);
        return;
    }
    cursorNormal();
    msg(QStringLiteral("Operação realizada."));
}

// ---------------------------------------------------------------- orders

void sms::listaPedidos() {
    // Checked before anything is cleared, so a refused date leaves the present list on the screen.
    if (!confereDatas({D1, D2})) return;
    Grid8->limpa();
    // The products go as well as the orders: after this `enviaProdutos` refuses until
    // `mostraProdutos` has run again.
    Grid1->limpa();
    produtos_.clear();
    pedidos_.clear();
    ampulheta();
    if (!conecta()) return;
    try {
        // Each date limits on its own: with 01/05/2024 and a blank second box, `diaDe` gives 1 May
        // and an invalid date, so the period has a start and no end.
        pedidos_ = app::listaPedidos(conexao, idage->text(), diaDe(D1), diaDe(D2));
    } catch (const remoto::ErroRemoto& e) {
        falhaRemota(QStringLiteral("Não foi possível ler os pedidos do aplicativo."), e);
        return;
    }
    std::vector<QStringList> linhas;
    // `colunas` has to give its texts in the order of the 13 titles of `Grid8`. The rows follow
    // the order of `pedidos_`, which `geraPedido` relies on to find the order by its row.
    for (const auto& p : pedidos_) linhas.push_back(p.colunas());
    preencheGrade(Grid8, linhas);
    cursorNormal();
}

void sms::geraPedido(int linha) {
    if (linha < 0 || linha >= int(pedidos_.size())) return;
    // A copy and not a reference: it stays valid even if `pedidos_` is refilled or emptied while
    // one of the questions below is open.
    const app::Pedido escolhido = pedidos_[size_t(linha)];
    // The number goes into the box before the question, so after a "no" it is ready for
    // `apagaPedido`.
    Text1->setText(escolhido.nros);
    if (!confirma(QStringLiteral("Deseja gerar o pedido?"))) return;
    // Handed over before (a saved local order carries its origin): asked again, so one app order
    // does not become two local orders and lower the stock twice by accident.
    QStringList gerados;
    if (!tenta(QStringLiteral("Não foi possível consultar os pedidos."), [&] { gerados = app::pedidosGerados(escolhido.nros); }))
        return;
    if (!gerados.isEmpty() &&
        !confirma(QStringLiteral("O pedido ") + escolhido.nros + QStringLiteral(" do aplicativo já foi gerado (pedido ") +
                  gerados.join(QStringLiteral(", ")) + QStringLiteral("). Deseja gerar outro pedido com ele?")))
        return;
    // The hourglass and the connection wait until the user has answered both questions.
    ampulheta();
    if (!conecta()) return;
    pedidos::Pedido p;
    try {
        p = app::paraEditor(conexao, idage->text(), escolhido);
    } catch (const remoto::ErroRemoto& e) {
        falhaRemota(QStringLiteral("Não foi possível ler os itens do pedido do aplicativo."), e);
        return;
    } catch (const app::PedidoInvalido& e) {
        // The order was read but cannot become a local one. The exception brings its own text for
        // the user, and nothing has reached the editor yet.
        cursorNormal();
        msg(e.mensagem);
        return;
    }
    cursorNormal();
    // Only into an empty editor: one that shows another order is cleared first when the user agrees.
    pedido_grava& g = form<pedido_grava>();
    // When the editor does not take the order, this form stays open with its list, and the same
    // row can be tried again.
    if (!g.recebePedido(p)) return;
    mostraPedidoGrava();
    // Kept as the last step: the form is unloaded only once the editor has the order, and no
    // member is used after it.
    descarrega();
}

void sms::apagaPedido() {
    // The typed text is reduced to an order number and written back, so the user sees the very
    // number the question is about. The test for empty and the deletion both use this result; a
    // text that gives no number stops here.
    Text1->setText(app::numeroPedido(Text1->text()));
    if (Text1->text().isEmpty()) {
        msg(QStringLiteral("Digite o número do pedido ao lado."));
        return;
    }
    if (!confirma(QStringLiteral("Confirma exclusão?"))) return;
    if (!conecta()) return;
    quint64 n = 0;
    try {
        n = app::apagaPedido(conexao, idage->text(), Text1->text());
    } catch (const remoto::ErroRemoto& e) {
        falhaRemota(QStringLiteral("O pedido do aplicativo não foi excluído."), e);
        return;
    }
    msg(n > 0 ? QStringLiteral("Pedido excluído do aplicativo.")
              : QStringLiteral("Nenhum pedido do aplicativo com este número."));
    // Read again with the dates now in the boxes. When no order had the number, the list is left
    // as it is.
    if (n > 0) listaPedidos();  // the deleted order leaves the list
}

}  // namespace cavoro
