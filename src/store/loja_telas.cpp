/*
 * Puts the online store's screens on the rules of `loja_regras.h`: the menu checks that a store is
 * set up and reachable by settings, then opens one of the modal store screens. `TelaLoja` gives
 * these screens their frame, one store connection and one way to end a run, so an action goes
 * `conecta`, the rule's call, then `conclui` with its `Resultado`. The publishing and sync screens
 * work on `listas`, loaded by `carrega` and changed by the run; their grids are only a picture of
 * it, matched by row number. The orders screen keeps the ids it may delete in `listados_`, beside
 * its grid. The configuration screen talks to no store and only saves the settings.
 */
#include "store/loja_telas.h"

#include "common/db.h"
#include "common/ui/cadastro_telas.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/principal.h"
#include "common/ui/rights.h"
#include "common/ui/telas.h"
#include "settings/administrador.h"
#include "settings/configuracoes.h"
#include "store/config_remota.h"
#include "store/envia_foto.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace cavoro {

namespace {

// Makes a text box with the registration screens' font. The parent owns it, so the screens keep
// plain pointers and delete nothing.
QLineEdit* caixa(const QString& nome, QWidget* pai) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setFont(fonteCaixaCadastro());
    return e;
}

}  // namespace

// ---------------------------------------------------------------- loja_inicial

loja_inicial::loja_inicial()
    : MenuBase(QStringLiteral("loja_inicial"), QStringLiteral("Loja Virtual"), 16590, 10755) {
    // A side-column screen opens without waiting and the menu closes behind it; the four store
    // screens are modal over the menu, which stays (they read its host and database).
    const auto lado = [this](const QString& tela) {
        // `tela` is captured by copy because the command runs long after the constructor's
        // argument is gone. The menu closes only once the other screen has opened; when `abreTela`
        // refuses, it stays and the user is not left without a window.
        return [this, tela] {
            if (!abreTela(tela)) return false;
            descarrega();
            return true;
        };
    };
    const auto loja = [this](const QString& tela) {
        // `abreLoja` returns nothing and tells the user itself why it refused, so the command
        // gives true either way. There is no `descarrega` here: the menu must outlive the store
        // screen.
        return [this, tela] {
            abreLoja(tela);
            return true;
        };
    };
    // The key in each row also decides its place in the loop below: rows with a key go to the side
    // column in the order of the table, rows with 0 become tiles in that same order. Moving a row
    // here therefore moves its button on the screen.
    montaComandos(
        {
            {QStringLiteral("Image4"), QStringLiteral("Estoque"), Qt::Key_F1, area::Estoque, true,
             QStringLiteral("estoque_inicial"), {}, lado(QStringLiteral("estoque_inicial"))},
            {QStringLiteral("Image3"), QStringLiteral("Agenda"), Qt::Key_F2, area::Agenda, false,
             QStringLiteral("agenda_inicial"), {}, lado(QStringLiteral("agenda_inicial"))},
            // The app needs its account first; then its rights check.
            {QStringLiteral("Image5"), QStringLiteral("SMS"), Qt::Key_F3, {}, false, QStringLiteral("sms"), {},
             [this] {
                 // `x10` was filled by `carrega`; while it is empty the rights check is not even
                 // reached.
                 if (x10->text().isEmpty()) {
                     msg(kAppNaoConfigurado);
                     return false;
                 }
                 if (!abreComDireito(area::Sms, false, QStringLiteral("sms"))) return false;
                 descarrega();
                 return true;
             }},
            {QStringLiteral("Image7"), QStringLiteral("Loja Virtual"), Qt::Key_F4, {}, false, {}, {}, [] { return false; }},
            {QStringLiteral("Image9"), QStringLiteral("Relatórios"), Qt::Key_F5, area::Relatorios, false,
             QStringLiteral("relatorios"), {}, lado(QStringLiteral("relatorios"))},
            {QStringLiteral("Image11"), QStringLiteral("Suporte"), Qt::Key_F6, {}, false, QStringLiteral("suporte_menu"), {},
             lado(QStringLiteral("suporte_menu"))},
            {QStringLiteral("Image6"), QStringLiteral("Dados"), 0, {}, false, QStringLiteral("loja_dados"), {},
             loja(QStringLiteral("loja_dados"))},
            {QStringLiteral("Image14"), QStringLiteral("Atualizar"), 0, {}, false, QStringLiteral("loja_atualiza"), {},
             loja(QStringLiteral("loja_atualiza"))},
            {QStringLiteral("Image8"), QStringLiteral("Sincroniza Estoque"), 0, {}, false, QStringLiteral("loja_sincroniza"),
             {}, loja(QStringLiteral("loja_sincroniza"))},
            {QStringLiteral("Image12"), QStringLiteral("Vendas"), 0, {}, false, QStringLiteral("loja_vendas"), {},
             loja(QStringLiteral("loja_vendas"))},
            {QStringLiteral("Image15"), QStringLiteral("Configurar"), 0, {}, false, QStringLiteral("loja_configuracao"), {},
             [this] {
                 configurar();
                 return true;
             }},
        },
        {}, false);
    // The side column (the rows with a key) top to bottom; the store screens as large tiles right
    // of it; the installation settings under them.
    int linha = 0;
    // Tiles have a counter of their own, since `linha` counts only the side column and `i` counts
    // both kinds.
    int grande = 0;
    for (int i = 0; i < int(comandos().size()); ++i) {
        const Comando& c = comandos()[i];
        Figura* b = nullptr;
        if (c.tecla != 0) {
            // `linha` advances only here, so after the six rows with a key it is 6, the row where
            // `dicaEsc` then puts its hint.
            b = botao(c.figura, c.legenda, nomeDaTecla(c.tecla), linha++);
        } else if (c.figura == u"Image15") {
            // The settings button must be caught before the general case, or it would take a
            // tile's place and size. It starts at 7800 twips, below the second row of tiles, which
            // ends at 4560 + 2600 = 7160.
            b = new Figura(c.figura, c.legenda, this);
            b->setGeometry(px(4680), px(7800), px(3000), px(700));
            b->setStyleSheet(QStringLiteral("QPushButton { background: #7f8c8d; color: white; border: none;"
                                            " font: bold 10pt 'Verdana'; }"));
        } else {
            b = new Figura(c.figura, c.legenda, this);
            // Two tiles to a row, the remainder giving the column and the quotient the row. Tile 0
            // sits at (4680, 1560), tile 1 at (10440, 1560), tile 2 at (4680, 4560) and tile 3 at
            // (10440, 4560). With 5400 by 2600 twips each, 360 are left between columns and 400
            // between rows.
            b->setGeometry(px(4680 + 5760 * (grande % 2)), px(1560 + 3000 * (grande / 2)), px(5400), px(2600));
            b->setStyleSheet(QStringLiteral("QPushButton { background: #2e86c1; color: white; border: none;"
                                            " font: bold 16pt 'Verdana'; } QPushButton:hover { background: #f08a34; }"));
            ++grande;
        }
        // Tied by the index in `comandos()`, not by the place on the screen: `linha` or `grande`
        // here would make a button run another row's command.
        ligaFigura(b, i);
    }
    dicaEsc(linha);
    // The figures are looked up by name, so these lines have to come after the loop that creates
    // them.
    Image4 = figuraDe(QStringLiteral("Image4"));
    Image3 = figuraDe(QStringLiteral("Image3"));
    Image5 = figuraDe(QStringLiteral("Image5"));
    Image7 = figuraDe(QStringLiteral("Image7"));
    Image9 = figuraDe(QStringLiteral("Image9"));
    Image11 = figuraDe(QStringLiteral("Image11"));
    Image6 = figuraDe(QStringLiteral("Image6"));
    Image14 = figuraDe(QStringLiteral("Image14"));
    Image8 = figuraDe(QStringLiteral("Image8"));
    Image12 = figuraDe(QStringLiteral("Image12"));
    Image15 = figuraDe(QStringLiteral("Image15"));
    // The hidden boxes from here on are storage, not display: `carrega` and `abreLoja` write the
    // settings into them, and the commands read them back.
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->hide();
    login = new QLineEdit(this);
    login->setObjectName(QStringLiteral("login"));
    login->hide();
    tmp = new QLineEdit(this);
    tmp->setObjectName(QStringLiteral("tmp"));
    tmp->hide();
    x10 = new QLineEdit(this);
    x10->setObjectName(QStringLiteral("x10"));
    x10->hide();
}

void loja_inicial::carrega() {
    centraliza(this);
    // The function given to `preencheNome` does two jobs: it returns the company's name and, from
    // the same read of the record, fills the hidden boxes that the commands test later.
    preencheNome([this] {
        const Registro e = leEmpresa();
        Label4->setText(e[QStringLiteral("x26")]);
        login->setText(e[QStringLiteral("x27")]);
        x10->setText(e[QStringLiteral("x10")]);
        return e[QStringLiteral("nome")];
    });
}

// Opens a store screen after three checks in turn: the settings are read again, the store's
// database must be filled in, and a destination must come out of the settings. Each refusal shows
// its own message and opens nothing.
void loja_inicial::abreLoja(const QString& tela) {
    // The settings are read again: the settings form may have changed them meanwhile.
    tenta([&] {
        // The record is read whole before a box is touched, and the result of `tenta` is not
        // tested: after a failed read the boxes keep their earlier values and the checks below go
        // on with those.
        const Registro e = leEmpresa();
        Label4->setText(e[QStringLiteral("x26")]);
        login->setText(e[QStringLiteral("x27")]);
    });
    if (login->text().isEmpty()) {
        msg(kSemLoja);
        return;
    }
    QString motivo;
    std::optional<remoto::Destino> d;
    // Two different failures: `tenta` gives false when the look-up itself raised an error, while
    // an empty `d` means that the settings give no destination, with the reason in `motivo`.
    if (!tenta([&] { d = destinoLoja(&motivo); })) return;
    if (!d) {
        msg(motivo);
        return;
    }
    // Has to be set before the screen opens, because the store screens read the host from this
    // menu.
    tmp->setText(d->servidor);
    abreTela(tela);
}

void loja_inicial::configurar() {
    // The administrator's code is asked on each opening; a refused code ends here and the settings
    // are not shown.
    if (!pedeCodigoAdministrador(QStringLiteral("Código do administrador:"), QStringLiteral("Cavoro"))) return;
    abreTela(QStringLiteral("loja_configuracao"));
}

// ---------------------------------------------------------------- TelaLoja

TelaLoja::TelaLoja(const QString& nome, const QString& titulo, const QColor& fundo, int larguraTwips, int alturaTwips)
    : Form(nome) {
    setWindowTitle(titulo);
    janelaSemMoldura(this, fundo, larguraTwips, alturaTwips);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 8);
    const Faixa f = montaFaixa(this, titulo,
                               {kCorFaixa, verdana(15.75, true), 0, 40, QStringLiteral("Esc - volta"),
                                QStringLiteral("x")});
    // The band's picture is handed out under the name `Image7`, replacing the object name it got
    // from `montaFaixa`.
    Image7 = f.Image1;
    Image7->setObjectName(QStringLiteral("Image7"));
    f.nome->hide();
    raiz->addWidget(Image7);
    // Derived screens put their layout on `corpo`, never on the form, whose own layout already
    // holds the band. The stretch of 1 gives `corpo` the height the band leaves.
    corpo = new QWidget(this);
    raiz->addWidget(corpo, 1);
}

// Esc closes the screen and counts as handled; any other key is answered with false.
bool TelaLoja::teclaForm(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        descarrega();
        return true;
    }
    return false;
}

// Opens the screen's own `conexao` on the store's database. Callers return at once on false,
// before the hourglass is set and before anything is sent.
bool TelaLoja::conecta() { return abreConexao(conexao, BancoRemoto::Loja); }

// The common end of a run, and where the hourglass set by the caller is taken off, before any
// message waits for the user. The order of the tests matters: a stopped run or one that met
// another copy is also not `ok()`, and would otherwise be told as a list of failures.
void TelaLoja::conclui(const loja::Resultado& r, const QString& sucesso) {
    cursorNormal();
    if (r.interrompido) {
        // Relies on the rule that a run with `interrompido` set also carries its `erro`; the
        // optional is read without a test. `desfeita` goes along so that the user learns which
        // step was undone.
        recuperaConexaoPerdida(conexao, *r.erro, BancoRemoto::Loja, r.desfeita);
        return;
    }
    if (r.outraCopia) {
        msg(loja::kOutraCopiaNaLoja);
        return;
    }
    if (r.ok()) msg(sucesso);
    else msg(loja::mensagemFalhas(QStringLiteral("A operação terminou"), r));
}

// ---------------------------------------------------------------- loja_dados

loja_dados::loja_dados()
    : TelaLoja(QStringLiteral("loja_dados"), QStringLiteral("Dados Loja Virtual"), QColor(0xe0, 0xe0, 0xe0), 11835, 7500) {
    // The grid has six columns and the spans of each row of boxes add up to six: 3 + 3, 5 + 1, 2 +
    // 3 + 1 and 2 + 4. A wider box needs its neighbour made narrower.
    auto* g = new QGridLayout(corpo);
    g->setContentsMargins(16, 12, 16, 12);
    A1 = caixa(QStringLiteral("A1"), corpo);
    a2 = caixa(QStringLiteral("a2"), corpo);
    A3 = caixa(QStringLiteral("A3"), corpo);
    A4 = caixa(QStringLiteral("A4"), corpo);
    A5 = caixa(QStringLiteral("A5"), corpo);
    A6 = caixa(QStringLiteral("A6"), corpo);
    a7 = caixa(QStringLiteral("a7"), corpo);
    A8 = caixa(QStringLiteral("A8"), corpo);
    A9 = caixa(QStringLiteral("A9"), corpo);
    A9->setMaxLength(2);
    A10 = caixa(QStringLiteral("A10"), corpo);
    A11 = caixa(QStringLiteral("A11"), corpo);
    g->addWidget(comLegenda(QStringLiteral("Nome"), A1, corpo), 0, 0, 1, 3);
    g->addWidget(comLegenda(QStringLiteral("Descrição"), a2, corpo), 0, 3, 1, 3);
    g->addWidget(comLegenda(QStringLiteral("Telefone 1"), A3, corpo), 1, 0, 1, 3);
    g->addWidget(comLegenda(QStringLiteral("Telefone 2"), A4, corpo), 1, 3, 1, 3);
    g->addWidget(comLegenda(QStringLiteral("Endereço"), A5, corpo), 2, 0, 1, 5);
    g->addWidget(comLegenda(QStringLiteral("Número"), A6, corpo), 2, 5);
    g->addWidget(comLegenda(QStringLiteral("Bairro"), a7, corpo), 3, 0, 1, 2);
    g->addWidget(comLegenda(QStringLiteral("Cidade"), A8, corpo), 3, 2, 1, 3);
    g->addWidget(comLegenda(QStringLiteral("UF"), A9, corpo), 3, 5);
    g->addWidget(comLegenda(QStringLiteral("CEP:"), A10, corpo), 4, 0, 1, 2);
    g->addWidget(comLegenda(QStringLiteral("E-mail"), A11, corpo), 4, 2, 1, 4);
    Image2 = new Figura(QStringLiteral("Image2"), QStringLiteral("Atualizar"), corpo);
    Image2->setMinimumHeight(44);
    g->addWidget(Image2, 5, 4, 1, 2);
    connect(Image2, &QPushButton::clicked, this, &loja_dados::grava);
}

void loja_dados::carrega() {
    centraliza(this);
    // The data are read whole into `d` first, so a failed read leaves the boxes as they were, not
    // half filled.
    tenta([&] {
        const loja::DadosSite d = loja::leDadosSite();
        A1->setText(d.A1); a2->setText(d.a2); A3->setText(d.A3); A4->setText(d.A4); A5->setText(d.A5);
        A6->setText(d.A6); a7->setText(d.a7); A8->setText(d.A8); A9->setText(d.A9); A10->setText(d.A10);
        A11->setText(d.A11);
    });
}

void loja_dados::grava() {
    // Filled by position: the values must follow the order in which `DadosSite` declares its
    // fields, since two swapped boxes would still compile and save a phone as an address.
    const loja::DadosSite d{A1->text(), a2->text(), A3->text(), A4->text(), A5->text(), A6->text(),
                            a7->text(), A8->text(), A9->text(), A10->text(), A11->text()};
    // The local record is saved first and a failure there ends the action, so the store does not
    // get data that the program itself lacks. If the connection then fails, the local save stays,
    // and clicking again repeats both steps.
    if (!tenta(QStringLiteral("Os dados do site não foram gravados."), [&] { loja::gravaDadosSiteLocal(d); })) return;
    if (!conecta()) return;
    conclui(loja::gravaDadosSiteRemoto(conexao, d), QStringLiteral("Operação realizada com sucesso."));
}

// ---------------------------------------------------------------- publishing and sync

TelaPublicacao::TelaPublicacao(const QString& nome, const QString& titulo, const QColor& fundo, bool publicacao)
    : TelaLoja(nome, titulo, fundo, 13395, 7875), publicacao_(publicacao) {
    // Builds what publishing and sync share. `Image2` is not connected here, because each derived
    // screen ties it to an `atualiza` of its own.
    auto* v = new QVBoxLayout(corpo);
    v->setContentsMargins(10, 6, 10, 6);
    // The nine columns follow the field order of `LinhaProduto`, numbered 0 to 8 there; `carrega`
    // and `mostraIds` depend on these positions.
    Grid3 = gradeCadastro({QStringLiteral("Categorias"), QStringLiteral("Id"), QStringLiteral("Sub Categoria"),
                           QStringLiteral("Id"), QStringLiteral("Produto"), QStringLiteral("Estoque"),
                           QStringLiteral("Valor"), QStringLiteral("Id"), QStringLiteral("Foto")},
                          corpo);
    Grid3->setObjectName(QStringLiteral("Grid3"));
    v->addWidget(Grid3, 1);
    // The two work lists stay out of sight.
    Grid1 = new Grade(QStringLiteral("Grid1"), {QStringLiteral("Categorias"), QStringLiteral("Sub Categorias"), QStringLiteral("Id")}, this);
    Grid2 = new Grade(QStringLiteral("Grid2"), {QStringLiteral("Categorias"), QStringLiteral("Id")}, this);
    Grid1->hide();
    Grid2->hide();
    nr = new QLabel(corpo);
    nr->setObjectName(QStringLiteral("nr"));
    nr->setFont(verdana(10, true));
    v->addWidget(nr);
    auto* linha = new QHBoxLayout;
    Image2 = new Figura(QStringLiteral("Image2"), QStringLiteral("Atualizar"), corpo);
    Image2->setMinimumSize(200, 44);
    linha->addWidget(Image2);
    linha->addStretch(1);
    v->addLayout(linha);
}

void TelaPublicacao::carrega() {
    centraliza(this);
    nr->setText(QStringLiteral("0"));
    // `publicacao_` is passed as `leHost`: the upload host is read for the publishing screen
    // alone, as the sync sends no photos.
    comAmpulheta([&] { listas = loja::carregaListas(publicacao_); });
    // Plain text copies for the grids, made in the order of the vectors. `mostraIds` later finds a
    // product by its row number alone, so the rows must not be filtered or reordered here.
    std::vector<QStringList> subs, cats, prods;
    for (const auto& s : listas.subcategorias) subs.push_back({s.categoria, s.sub, s.categoriaId});
    for (const auto& c : listas.categorias) cats.push_back({c, QString()});
    for (const auto& p : listas.produtos)
        prods.push_back({p.categoria, p.categoriaId, p.sub, p.subId, p.produto, p.estoque, p.valor, p.itemId, p.foto});
    Grid1->preenche(subs, false, true);
    Grid2->preenche(cats);
    Grid3->preenche(prods, false, true);
    Grid3->resizeColumnsToContents();  // the names and prices whole, not cut at the titles' width
    nr->setText(QStringLiteral("Total de produtos para a loja virtual: %1").arg(listas.produtos.size()));
}

// Copies the ids that a run has written into `listas` back to the grids. Row i is taken to be
// element i, so the product at index 2 fills columns 1, 3 and 7 of row 2; a sorted grid or a
// removed row would show ids beside the wrong product.
void TelaPublicacao::mostraIds() {
    for (size_t i = 0; i < listas.produtos.size(); ++i) {
        const auto& p = listas.produtos[i];
        Grid3->defineTexto(int(i), 1, p.categoriaId);
        Grid3->defineTexto(int(i), 3, p.subId);
        Grid3->defineTexto(int(i), 7, p.itemId);
    }
    for (size_t i = 0; i < listas.subcategorias.size(); ++i)
        Grid1->defineTexto(int(i), 2, listas.subcategorias[i].categoriaId);
    // Ids that have just arrived can be wider than what the columns held before.
    Grid3->resizeColumnsToContents();
}

loja_atualiza::loja_atualiza()
    : TelaPublicacao(QStringLiteral("loja_atualiza"), QStringLiteral("Atualiza Loja Virtual"), QColor(0xe0, 0xe0, 0xe0), true) {
    auto* linha = new QHBoxLayout;
    chkFotos = new QCheckBox(QStringLiteral("Reenviar todas as fotos"), corpo);
    chkFotos->setObjectName(QStringLiteral("chkFotos"));
    Text1 = new QLineEdit(corpo);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Shows the upload host without letting the user edit it; `atualiza` still takes the host from
    // this box.
    Text1->setEnabled(false);
    Text1->setAlignment(Qt::AlignCenter);
    Image3 = new Figura(QStringLiteral("Image3"), QStringLiteral("Apaga  tudo"), corpo);
    Image3->setMinimumSize(200, 44);
    linha->addWidget(chkFotos);
    linha->addStretch(1);
    linha->addWidget(Text1, 1);
    linha->addWidget(Image3);
    // The cast holds because the base constructor, which has already run, gave `corpo` a
    // `QVBoxLayout`. Changing the layout type there would break this line without a compiler
    // error.
    static_cast<QVBoxLayout*>(corpo->layout())->addLayout(linha);
    auto* nota = new QLabel(QStringLiteral("Produtos sem estoque não são enviados para loja virtual."), corpo);
    nota->hide();  // no step applies it: every listed product is sent
    connect(Image2, &QPushButton::clicked, this, &loja_atualiza::atualiza);
    connect(Image3, &QPushButton::clicked, this, &loja_atualiza::apagaTudo);
}

void loja_atualiza::carrega() {
    // Cleared at each load, so that sending every photo again is a choice made anew and not one
    // left from an earlier run.
    chkFotos->setChecked(false);
    TelaPublicacao::carrega();
    // Only after the base has loaded: until then `listas.hostUpload` does not hold the host of
    // this load.
    Text1->setText(listas.hostUpload);
}

void loja_atualiza::atualiza() {
    if (!conecta()) return;
    ampulheta();
    const QString host = Text1->text();
    // Adapts `enviaFoto` to what `publica` expects, where an empty text means sent and any other
    // text is the reason for the failure. `host` is captured by reference, which is fine because
    // the function is used only during this call.
    const loja::Resultado r = loja::publica(conexao, listas, chkFotos->isChecked(), [&](const QString& f) {
        const loja::ResultadoFoto e = loja::enviaFoto(f, host);
        return e.enviado ? QString() : e.status;
    });
    // Shown before `conclui` and whatever the outcome: a run that stopped halfway may already have
    // put ids into `listas`, and the grid should be up to date behind the message.
    mostraIds();
    conclui(r, loja::kLojaAtualizada);
}

void loja_atualiza::apagaTudo() {
    // Asked before connecting, so that a "no" costs no wait and leaves the store untouched.
    if (!confirma(QStringLiteral("Confirma operação?"))) return;
    if (!conecta()) return;
    ampulheta();
    conclui(loja::limpaLoja(conexao), QStringLiteral("Operação realizada."));
}

// Passes false for `publicacao`, which keeps the upload host out of the load, and adds only the
// click to the base screen.
loja_sincroniza::loja_sincroniza()
    : TelaPublicacao(QStringLiteral("loja_sincroniza"), QStringLiteral("Sincroniza Estoque Loja Virtual"),
                     QColor(0xc0, 0xc0, 0xc0), false) {
    connect(Image2, &QPushButton::clicked, this, &loja_sincroniza::atualiza);
}

// The same path as publishing, without photos: connect, run over `listas`, show the ids, report.
void loja_sincroniza::atualiza() {
    if (!conecta()) return;
    ampulheta();
    const loja::Resultado r = loja::sincroniza(conexao, listas);
    mostraIds();
    conclui(r, loja::kLojaAtualizada);
}

// ---------------------------------------------------------------- loja_vendas

loja_vendas::loja_vendas()
    : TelaLoja(QStringLiteral("loja_vendas"), QStringLiteral("Vendas Loja Virtual"), QColor(0xe0, 0xe0, 0xe0), 11835, 8000) {
    auto* v = new QVBoxLayout(corpo);
    v->setContentsMargins(10, 6, 10, 6);
    // The blanks in the captions are there for width: 77 of them make room for the customer's
    // name.
    Grid1 = gradeCadastro({QStringLiteral("Data                "), QStringLiteral("  Cliente") + QString(77, u' '),
                           QStringLiteral("  Valor           "), QStringLiteral(" Pedido   ")},
                          corpo);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    v->addWidget(Grid1, 1);
    NR = new QLabel(QStringLiteral("0"), corpo);
    NR->setObjectName(QStringLiteral("NR"));
    NR->setFont(verdana(10, true));
    v->addWidget(NR);
    auto* linha = new QHBoxLayout;
    Image2 = new Figura(QStringLiteral("Image2"), QStringLiteral("Atualizar"), corpo);
    Image3 = new Figura(QStringLiteral("Image3"), QStringLiteral("Apaga  tudo"), corpo);
    Image2->setMinimumSize(200, 44);
    Image3->setMinimumSize(200, 44);
    linha->addWidget(Image2);
    linha->addStretch(1);
    linha->addWidget(Image3);
    v->addLayout(linha);
    connect(Image2, &QPushButton::clicked, this, &loja_vendas::lista);
    connect(Image3, &QPushButton::clicked, this, &loja_vendas::apagaTudo);
    // Only the row counts; a double click on any column takes that order off the list.
    connect(Grid1, &Grade::duploClique, this, [this](int l, int) { tiraDaLista(l); });
}

// The screen opens with an empty list and without contacting the store; orders are fetched when
// the user clicks "Atualizar".
void loja_vendas::carrega() {
    centraliza(this);
    NR->setText(QStringLiteral("0"));
    Grid1->limpa();
}

void loja_vendas::lista() {
    Grid1->limpa();
    NR->setText(QStringLiteral("0"));
    // Emptied together with the grid and before connecting: if the connection or the read fails,
    // no ids of an earlier listing stay behind for "Apaga  tudo" to delete.
    listados_.clear();
    if (!conecta()) return;
    ampulheta();
    std::vector<loja::PedidoLoja> ps;
    try {
        ps = loja::listaPedidos(conexao);
    } catch (const remoto::ErroRemoto& e) {
        // The hourglass goes before either message. A lost connection takes the recovery path,
        // while any other refusal by the server is only told, with its description.
        cursorNormal();
        if (e.conexaoPerdida) recuperaConexaoPerdida(conexao, e, BancoRemoto::Loja);
        else msg(QStringLiteral("Não foi possível ler os pedidos da loja: ") + remoto::descreve(e));
        return;
    }
    std::vector<QStringList> linhas;
    for (const auto& p : ps) {
        // Grid and `listados_` are filled in the same pass so that they name the same orders. The
        // id goes in column 3, where `tiraDaLista` looks for it.
        linhas.push_back({p.data, p.cliente, p.valor, p.pedido});
        listados_ << p.pedido;
    }
    Grid1->preenche(linhas, false, true);
    NR->setText(QString::number(ps.size()));
    cursorNormal();
}

void loja_vendas::tiraDaLista(int linha) {
    // Works on the screen alone: the order stays in the store and comes back with the next
    // "Atualizar". A row outside the grid is ignored.
    if (linha < 0 || linha >= Grid1->rowCount()) return;
    // An order taken off the list is off "Apaga  tudo" too: only what the list shows is deleted.
    listados_.removeAll(Grid1->texto(linha, 3));
    // The row goes last, after its id was read; once it is removed, the same number stands for the
    // order that was below it.
    Grid1->removeRow(linha);
}

void loja_vendas::apagaTudo() {
    if (!confirma(QStringLiteral("Confirma operação?"))) return;
    // Without a listing there is nothing to delete, even if the store has orders: ids reach
    // `listados_` only through `lista`.
    if (listados_.isEmpty()) {
        msg(QStringLiteral("Nenhum pedido listado para apagar: clique em Atualizar primeiro."));
        return;
    }
    if (!conecta()) return;
    ampulheta();
    try {
        loja::apagaPedidos(conexao, listados_);
    } catch (const remoto::ErroRemoto& e) {
        cursorNormal();
        if (e.conexaoPerdida) recuperaConexaoPerdida(conexao, e, BancoRemoto::Loja);
        else msg(QStringLiteral("Os pedidos não foram apagados: ") + remoto::descreve(e));
        return;
    }
    // Reached only on success. After an error the ids are kept, so the user can try the same
    // deletion again; after a success a second click finds nothing to delete.
    listados_.clear();
    cursorNormal();
    msg(QStringLiteral("Operação realizada."));
}

// ---------------------------------------------------------------- loja_configuracao

loja_configuracao::loja_configuracao()
    : TelaLoja(QStringLiteral("loja_configuracao"), QStringLiteral("Banco de dados remoto"), QColor(0xe0, 0xe0, 0xe0), 9000, 6900) {
    auto* g = new QGridLayout(corpo);
    g->setContentsMargins(16, 12, 16, 12);
    senha = caixa(QStringLiteral("senha"), corpo);
    // What is typed appears masked; the stored password is never put in this box.
    senha->setEchoMode(QLineEdit::Password);
    appServidor = caixa(QStringLiteral("appServidor"), corpo);
    appBanco = caixa(QStringLiteral("appBanco"), corpo);
    appUsuario = caixa(QStringLiteral("appUsuario"), corpo);
    appEndereco = caixa(QStringLiteral("appEndereco"), corpo);
    lojaServidor = caixa(QStringLiteral("lojaServidor"), corpo);
    g->addWidget(comLegenda(QStringLiteral("Senha dos bancos remotos (em branco: mantém a atual)"), senha, corpo), 0, 0, 1, 2);
    g->addWidget(comLegenda(QStringLiteral("Servidor do aplicativo"), appServidor, corpo), 1, 0);
    g->addWidget(comLegenda(QStringLiteral("Banco do aplicativo"), appBanco, corpo), 1, 1);
    g->addWidget(comLegenda(QStringLiteral("Usuário do aplicativo"), appUsuario, corpo), 2, 0);
    g->addWidget(comLegenda(QStringLiteral("Endereço web do aplicativo"), appEndereco, corpo), 2, 1);
    g->addWidget(comLegenda(QStringLiteral("Servidor da loja (em branco: mysql. + site da empresa)"), lojaServidor, corpo), 3, 0, 1, 2);
    Image2 = new Figura(QStringLiteral("Image2"), QStringLiteral("Gravar"), corpo);
    Image2->setMinimumHeight(44);
    g->addWidget(Image2, 4, 1);
    connect(Image2, &QPushButton::clicked, this, &loja_configuracao::grava);
}

void loja_configuracao::carrega() {
    centraliza(this);
    tenta([&] {
        const ConfigRemota c = leConfigRemota();
        senha->clear();  // never shown
        // Qt shows the placeholder only while the box is empty, hence the `clear` before it. It
        // tells whether a password is stored without showing it.
        senha->setPlaceholderText(c.senha.isEmpty() ? QStringLiteral("não definida") : QStringLiteral("definida"));
        appServidor->setText(c.appServidor);
        appBanco->setText(c.appBanco);
        appUsuario->setText(c.appUsuario);
        appEndereco->setText(c.appEndereco);
        lojaServidor->setText(c.lojaServidor);
    });
}

void loja_configuracao::grava() {
    // Both hosts are checked before anything is written, and the first bad one stops the save. An
    // empty box passes, since a blank store server stands for the default built from the company's
    // site. Blanks around the name are ignored here and cut off when saving.
    for (QLineEdit* e : {appServidor, lojaServidor})
        if (!e->text().trimmed().isEmpty() && !remoto::hostValido(e->text().trimmed())) {
            recusaCampo(e, QStringLiteral("Servidor inválido: use letras, números, \".\", \"-\" e, se preciso, \":porta\"."));
            return;
        }
    if (!tenta(QStringLiteral("A configuração não foi gravada."), [&] {
            // Starts from the stored settings and overwrites what the screen holds, so a value not
            // typed here, such as the password left blank, survives the save.
            ConfigRemota c = leConfigRemota();
            // An empty box means "keep", so the password can be replaced on this screen but not
            // removed. It is taken as typed, without `trimmed`, because a blank may be part of it.
            if (!senha->text().isEmpty()) c.senha = senha->text();
            c.appServidor = appServidor->text().trimmed();
            c.appBanco = appBanco->text();
            c.appUsuario = appUsuario->text();
            c.appEndereco = appEndereco->text().trimmed();
            c.lojaServidor = lojaServidor->text().trimmed();
            gravaConfigRemota(c);
        }))
        return;
    // The typed password does not stay in the box while the message is open.
    senha->clear();
    msg(QStringLiteral("Operação realizada com sucesso."));
    // Reads back what was stored, so the boxes show the trimmed values and the placeholder
    // reflects a password just defined.
    carrega();
}

}  // namespace cavoro
