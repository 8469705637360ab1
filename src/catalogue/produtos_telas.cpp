/*
 * Builds the product editor and the product list, and wires their boxes, buttons and focus events
 * to the code that reads and writes the files. In the editor, the boxes bound to columns are
 * filled by a load, gathered into one Produto on saving, and corrected as the focus leaves them;
 * the stock figures are worked out apart. In the list, the buttons, and the focus entering the
 * name box, choose a view that enche remembers, so that reenche can repeat it when the files
 * change. Views are filled at once from listaProdutos, except the full one, which is read by pages
 * while it scrolls. Two counters, preenchimentos_ and listagem_, tell whether a focus change
 * already filled the grid and whether a late stock total still belongs to what is shown.
 */
#include "catalogue/produtos_telas.h"

#include <algorithm>

#include "catalogue/arquivos.h"
#include "catalogue/caixavalor.h"
#include "catalogue/categorias.h"
#include "catalogue/estoque.h"
#include "catalogue/fotos.h"
#include "common/figuras.h"
#include "orders/arquivos.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"
#include "stock/arquivos.h"
#include "catalogue/produtos_categoria.h"
#include "catalogue/servicos_telas.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/ui/estilo.h"
#include "common/ui/icones.h"
#include "common/ui/releitura.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/programfolder.h"
#include "common/ui/rights.h"
#include "registers/registros.h"
#include "common/ui/telas.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPixmap>
#include <QScrollBar>
#include <QVBoxLayout>

namespace cavoro {
namespace {

// Divides sizes given in twips to get pixels, in whole numbers: 3735 / 15 is 249 for the category
// box, and 850 / 15 is cut from 56.67 to 56 for the row height.
constexpr int kTwips = 15;
// The hex form holds blue, green and red in that order, so its last pair FF is the red 255 given
// first here.
const QColor kCorEstoqueBaixo = QColor(255, 128, 128);  // &H8080FF

QComboBox* combo(const QString& nome, QWidget* pai) { return comboEditavel(nome, 14.25, pai); }

// The box is disabled, so its text changes only through code; it starts at "0", the same text
// zeraEstoque puts back.
QLineEdit* figura(const QString& nome, QWidget* pai, bool centro = false) {
    auto* e = new QLineEdit(QStringLiteral("0"), pai);
    e->setObjectName(nome);
    e->setEnabled(false);
    if (centro) e->setAlignment(Qt::AlignCenter);
    return e;
}

const QString kFalhaLeitura = QStringLiteral("Não foi possível ler o cadastro.");

// Where the photo dialog opens next: the program folder and the name last chosen.
QString& ultimaFoto() {
    // Being static, the name outlives the editor form and is shared by each later opening of it;
    // it is empty until a first photo is chosen and is gone when the program ends.
    static QString nome;
    return nome;
}

}  // namespace

// --- editor

produtos_grava::produtos_grava()
    : EditorCadastro(QStringLiteral("produtos_grava"), QStringLiteral("Produtos"),
                     {QStringLiteral("Dados      "), QStringLiteral("Outros      "), QStringLiteral("Foto       ")}) {
    D1 = dataNoCabecalho();

    // "Dados"
    A3 = caixa(0, 0, 0, QStringLiteral("A3"), QStringLiteral("Nome do produto"), 0, false, 4);
    A4 = caixa(0, 0, 4, QStringLiteral("A4"), QStringLiteral("Unidade"), 2);
    A1 = caixa(0, 1, 0, QStringLiteral("A1"), QStringLiteral("Código interno"), 0, false, 2);
    Image10 = new Figura(QStringLiteral("Image10"), QStringLiteral("Busca"), aba(0));
    poe(0, 1, 2, Image10);
    A10 = new CaixaValor(QStringLiteral("A10"), QStringLiteral("0,00"), true);
    A11 = new CaixaValor(QStringLiteral("A11"), QStringLiteral("0"), false);
    A12 = new CaixaValor(QStringLiteral("A12"), QStringLiteral("0,00"), true);
    A13 = new CaixaValor(QStringLiteral("A13"), QStringLiteral("0,00"), true);
    a16 = new CaixaValor(QStringLiteral("a16"), QStringLiteral("0"), false);
    poe(0, 2, 0, comLegenda(QStringLiteral("Valor de Custo"), A10, aba(0)));
    poe(0, 2, 1, comLegenda(QStringLiteral("Margem (%)"), A11, aba(0)));
    poe(0, 2, 2, comLegenda(QStringLiteral("Valor de Venda 1"), A12, aba(0)));
    poe(0, 2, 3, comLegenda(QStringLiteral("Valor de Venda 2"), A13, aba(0)));
    estoque = figura(QStringLiteral("estoque"), aba(0));
    Image14 = new Figura(QStringLiteral("Image14"), QString(), aba(0));
    poeIcone(Image14, iconeLupa(), QStringLiteral("Calcula o estoque"));
    esto1 = figura(QStringLiteral("esto1"), aba(0), true);
    esto2 = figura(QStringLiteral("esto2"), aba(0), true);
    esto3 = figura(QStringLiteral("esto3"), aba(0), true);
    Image17 = new Figura(QStringLiteral("Image17"), QStringLiteral("Estoque"), aba(0));
    auto* linhaEstoque = new QWidget(aba(0));
    auto* he = new QHBoxLayout(linhaEstoque);
    he->setContentsMargins(0, 0, 0, 0);
    he->addWidget(comLegenda(QStringLiteral("Estoque atual"), estoque, linhaEstoque));
    he->addWidget(Image14, 0, Qt::AlignBottom);
    auto* tres = new QWidget(linhaEstoque);
    auto* ht = new QHBoxLayout(tres);
    ht->setContentsMargins(0, 0, 0, 0);
    ht->setSpacing(4);
    for (QLineEdit* e : {esto1, esto2, esto3}) {
        e->setParent(tres);
        ht->addWidget(e);
    }
    // Takes up the spare width, so the three fixed boxes stay at the left under their words
    // instead of spreading out.
    ht->addStretch();
    // One caption over the three figures: each box as wide as its word with the blanks after it,
    // so that every figure stands under its own word.
    const QFontMetrics fl(fonteLegendaCadastro());
    // The gap that the layout adds after a box is taken off its width, so box and gap together
    // measure the word with its blanks. If "Vendas     " measured 60 pixels, the box would be 56
    // and, after the gap of 4, the next one would start at 60, where "Entradas" starts. Changing
    // the caption text means changing these strings too.
    esto1->setFixedWidth(fl.horizontalAdvance(QStringLiteral("Vendas     ")) - ht->spacing());
    esto2->setFixedWidth(fl.horizontalAdvance(QStringLiteral("Entradas  ")) - ht->spacing());
    // The last word has no blanks after it to give room, so the box is at least as wide as the one
    // before it.
    esto3->setFixedWidth(std::max(fl.horizontalAdvance(QStringLiteral("Saídas")), esto2->width()));
    he->addWidget(comLegenda(QStringLiteral("Vendas     Entradas  Saídas"), tres, linhaEstoque), 1);
    he->addWidget(Image17, 0, Qt::AlignBottom);
    poe(0, 3, 0, linhaEstoque, 4);
    poe(0, 3, 4, comLegenda(QStringLiteral("Estoque ideal"), a16, aba(0)));

    // "Outros"
    a2 = caixa(1, 0, 0, QStringLiteral("a2"), QStringLiteral("Código de barra "), 0, false, 2);
    Image12 = new Figura(QStringLiteral("Image12"), QStringLiteral("Busca"), aba(1));
    poe(1, 0, 2, Image12);
    A14 = caixa(1, 0, 3, QStringLiteral("A14"), QStringLiteral("NCM"));
    A9 = combo(QStringLiteral("A9"), aba(1));
    A9->addItems({QStringLiteral("Ativo"), QStringLiteral("Bloqueado")});
    poe(1, 0, 4, comLegenda(QStringLiteral("Status"), A9, aba(1)));
    A5 = combo(QStringLiteral("A5"), aba(1));
    Image13 = new Figura(QStringLiteral("Image13"), QString(), aba(1));
    poeIcone(Image13, iconePasta(), QStringLiteral("Cadastro de categorias"));
    A6 = combo(QStringLiteral("A6"), aba(1));
    Image15 = new Figura(QStringLiteral("Image15"), QString(), aba(1));
    poeIcone(Image15, iconePasta(), QStringLiteral("Cadastro de subcategorias"));
    a7 = combo(QStringLiteral("a7"), aba(1));
    a7->addItems({QStringLiteral("Não"), QStringLiteral("Sim")});
    poe(1, 1, 0, comLegenda(QStringLiteral("Categoria"), A5, aba(1)), 2);
    poe(1, 1, 2, Image13);
    poe(1, 1, 3, comLegenda(QStringLiteral("Sub categoria"), A6, aba(1)));
    poe(1, 1, 4, Image15);
    poe(1, 2, 0, comLegenda(QStringLiteral("Mostrar no site"), a7, aba(1)));
    Check1 = new QCheckBox(QStringLiteral("Produto em promoção"), aba(1));
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = new QCheckBox(QStringLiteral("Não mostrar em vendas"), aba(1));
    Check2->setObjectName(QStringLiteral("Check2"));
    poe(1, 2, 2, Check1);
    poe(1, 2, 3, Check2);
    A15 = memo(1, 3, 0, QStringLiteral("A15"), QStringLiteral("Observações:"), 5);

    // "Foto"
    IMG1 = new QLabel(aba(2));
    IMG1->setObjectName(QStringLiteral("IMG1"));
    IMG1->setFrameStyle(QFrame::Box | QFrame::Plain);
    // A picture of another size is stretched to the fixed 250 x 280 without keeping its
    // proportions, which is why the tab states the size to use.
    IMG1->setScaledContents(true);
    IMG1->setFixedSize(250, 280);
    poe(2, 0, 0, IMG1, 1);
    F1 = new QLineEdit(aba(2));
    F1->setObjectName(QStringLiteral("F1"));
    // The name is not typed: it comes from a load, from buscaFoto or from tiraFoto.
    F1->setEnabled(false);
    Command20 = new QPushButton(QStringLiteral("Busca"), aba(2));
    Command20->setObjectName(QStringLiteral("Command20"));
    Command20->setToolTip(QStringLiteral("Localiza foto"));
    Command20->setFocusPolicy(Qt::NoFocus);
    Command44 = new QPushButton(aba(2));
    Command44->setObjectName(QStringLiteral("Command44"));
    Command44->setFixedWidth(24);
    Command44->setToolTip(QStringLiteral("Remove a foto"));
    Command44->setFocusPolicy(Qt::NoFocus);
    auto* lado = new QWidget(aba(2));
    auto* vf = new QGridLayout(lado);
    vf->addWidget(comLegenda(QStringLiteral("Nome da foto"), F1, lado), 0, 0);
    vf->addWidget(Command44, 0, 1, Qt::AlignBottom);
    Command44->setParent(lado);
    Command20->setParent(lado);
    vf->addWidget(Command20, 1, 0);
    vf->addWidget(new QLabel(QStringLiteral("Use formato:  JPG"), lado), 2, 0);
    vf->addWidget(new QLabel(QStringLiteral("Tamanho: 250 x  280 px"), lado), 3, 0);
    // A hidden box that carries column A8 from the load to the save: it is bound below with the
    // other columns and read back in produtoDaTela.
    A8 = new QLineEdit(lado);
    A8->setObjectName(QStringLiteral("A8"));
    A8->hide();
    poe(2, 0, 1, lado);

    // The columns of the boxes, in the order of Enter and Tab from the first tab into the second;
    // the stock figures are worked out, never loaded.
    liga({{"A3", A3}, {"A4", A4}, {"A1", A1}, {"A10", A10}, {"A11", A11}, {"A12", A12}, {"A13", A13}, {"A16", a16},
          {"A2", a2}, {"A14", A14}, {"A9", A9}, {"A5", A5}, {"A6", A6}, {"A7", a7}, {"A15", A15}});
    liga({{"data", D1}, {"A8", A8}, {"f1", F1}, {"Check1", Check1}, {"Check2", Check2}}, false);
    // The inner line edits send their events through eventFilter, where completaDigitado gets them
    // first. The focus steps in that method compare with the combo boxes themselves, not with
    // these line edits.
    for (QComboBox* c : {A9, A5, A6, a7}) c->lineEdit()->installEventFilter(this);

    connect(Image10, &QPushButton::clicked, this, [this] { procuraInterno(); });
    connect(Image12, &QPushButton::clicked, this, [this] { procuraBarras(); });
    connect(Image14, &QPushButton::clicked, this, [this] { veresto(); });
    connect(Image17, &QPushButton::clicked, this, [this] { movimentoRapido(); });
    connect(Image13, &QPushButton::clicked, this, [this] { abreCategorias(); });
    connect(Image15, &QPushButton::clicked, this, [this] { abreSubcategorias(); });
    connect(Command20, &QPushButton::clicked, this, [this] { buscaFoto(); });
    connect(Command44, &QPushButton::clicked, this, [this] { tiraFoto(); });

    menu->defineVariante(MenuLateral::produtosGrava());
}

// The index is set to -1 after the items are in because a combo box that was empty selects its
// first item when items are added. Without it a new product would open as "Ativo", "Não" and the
// first category, though nobody chose them.
void produtos_grava::carrega() {
    EditorCadastro::carrega();
    valoresIniciais();
    A9->setCurrentIndex(-1);
    a7->setCurrentIndex(-1);
    // When the read fails the category list stays empty and the form goes on loading, so a
    // category can still be typed.
    tenta(kFalhaLeitura, [&] { A5->addItems(categorias()); });
    A5->setCurrentIndex(-1);
}

const FileLayout& produtos_grava::arquivo() const { return arq::cavoro6(); }

// The photo tab gives null because it has no box to type in: F1 is disabled and A8 is hidden.
QWidget* produtos_grava::focoDaAba(int aba) const {
    if (aba == 0) return A3;
    if (aba == 1) return a2;
    return nullptr;
}

// Zero here also stands for "not worked out yet"; the figures come when veresto runs.
void produtos_grava::zeraEstoque() {
    for (QLineEdit* e : {esto1, esto2, esto3, estoque}) e->setText(QStringLiteral("0"));
}

// An empty path, or a file that QPixmap cannot load, leaves the label as it was. A caller that
// must not show the former picture clears the label first, as aposCarregar does.
void produtos_grava::mostraFoto(const QString& caminho) {
    QPixmap p;
    if (!caminho.isEmpty() && p.load(caminho)) IMG1->setPixmap(p);
}

// Sets the values that do not depend on any file. Amounts of money start with two decimals, the
// margin and the ideal stock as whole numbers; the combo boxes are left to carrega.
void produtos_grava::valoresIniciais() {
    IMG1->clear();
    D1->setText(mostraData(hoje()));
    zeraEstoque();
    A10->setText(QStringLiteral("0,00"));
    A12->setText(QStringLiteral("0,00"));
    A13->setText(QStringLiteral("0,00"));
    A11->setText(QStringLiteral("0"));
    a16->setText(QStringLiteral("0"));
}

// Clears what belongs to the product shown before and is not plain box text: the two marks, the
// picture and the stock figures. The figures are not bound to columns, so without this they would
// stay on screen beside another product.
void produtos_grava::antesDeCarregar() {
    Check1->setChecked(false);
    Check2->setChecked(false);
    IMG1->clear();
    zeraEstoque();
}

// The photo named in F1, when the load found one (or kept the one on screen).
void produtos_grava::aposCarregar() {
    IMG1->clear();
    if (!F1->text().isEmpty()) mostraFoto(caminhoFoto(F1->text()));
}

// Gathers the screen into one record without changing it. The code comes from NR, which is empty
// while the product has not been saved; movimentoRapido and buscaFoto test the same thing. The
// stock goes along as the box shows it, worked out or not.
Produto produtos_grava::produtoDaTela() const {
    Produto p;
    p.cd = NR->text();
    p.a1 = guardado(A1);
    p.a2 = guardado(a2);
    p.a3 = guardado(A3);
    p.a4 = guardado(A4);
    p.a5 = guardado(A5);
    p.a6 = guardado(A6);
    p.a7 = guardado(a7);
    p.a8 = guardado(A8);
    p.a9 = guardado(A9);
    p.a10 = guardado(A10);
    p.a11 = guardado(A11);
    p.a12 = guardado(A12);
    p.a13 = guardado(A13);
    p.a14 = guardado(A14);
    p.a15 = guardado(A15);
    p.a16 = guardado(a16);
    p.f1 = guardado(F1);
    p.data = guardado(D1);
    p.estoque = guardado(estoque);
    p.check1 = Check1->isChecked();
    p.check2 = Check2->isChecked();
    return p;
}

QString produtos_grava::gravaNoArquivo() {
    // Must come before produtoDaTela reads the boxes, so that an empty status is saved as "Ativo";
    // it is written into the box itself, so the screen shows what was sent to the file.
    if (A9->currentText().isEmpty()) A9->setEditText(QStringLiteral("Ativo"));
    Produto p = produtoDaTela();
    return gravaProduto(p, &carimbo_);
}

// The four figures come from a single call, so they belong to the same reading of the files. The
// boxes are written only after it returns: if it fails, they all keep their former texts.
void produtos_grava::veresto() {
    if (!comAmpulheta(QStringLiteral("Não foi possível calcular o estoque."), [&] {
        const FigurasEstoque f = figurasEstoque(NR->text());
        esto1->setText(f.vendas);
        esto2->setText(f.entradas);
        esto3->setText(f.saidas);
        estoque->setText(f.atual);
    })) return;
}

void produtos_grava::procuraInterno() {
    procura(A1, QStringLiteral("A1"), QStringLiteral("Para pesquisar digite o código interno."));
}

void produtos_grava::procuraBarras() {
    procura(a2, QStringLiteral("A2"), QStringLiteral("Para pesquisar digite o código de barras."));
}

void produtos_grava::movimentoRapido() {
    if (NR->text().isEmpty()) {
        msg(QStringLiteral("Primeiro grave o produto."));
        return;
    }
    // Runs after the stock entry is saved, when this editor may already be closed. It therefore
    // captures no pointer to the editor and asks carregado first; if the form is no longer loaded,
    // nothing happens.
    const std::function<void()> depois = [] {
        if (carregado<produtos_grava>()) form<produtos_grava>().veresto();
    };
    abreTela(QStringLiteral("entrada_estoque"), {{QStringLiteral("codigo"), NR->text()},
                                                 {QStringLiteral("descricao"), A3->text()},
                                                 {QStringLiteral("aoGravar"), QVariant::fromValue(depois)}});
}

void produtos_grava::abreCategorias() {
    produtos_categoria& f = form<produtos_categoria>();
    // The target must be set before the modal call, because the register rewrites this box and
    // hands it the name while it is closing, that is, before the call returns.
    f.alvo = A5;
    dialogs().modal(&f);
}

void produtos_grava::abreSubcategorias() {
    produtos_subcategoria& f = form<produtos_subcategoria>();
    f.alvo = A6;
    dialogs().modal(&f);
}

// Needs a saved product, since both the storing and the final photo name start from its code. F1
// first shows the name of the chosen file and, once the copy is stored, the name that
// nomeFotoProduto gives for the code.
void produtos_grava::buscaFoto() {
    if (NR->text().isEmpty()) {
        msg(QStringLiteral("Antes de adicionar a foto grave o produto."));
        return;
    }
    // A dialog closed without a choice changes nothing.
    const std::optional<QString> escolhido = escolheFoto()(pastaPrograma(), ultimaFoto());
    if (!escolhido) return;
    F1->clear();
    const QFileInfo fi(*escolhido);
    const ResultadoFoto r = armazenaFotoProduto(NR->text(), *escolhido);
    if (r == ResultadoFoto::Grande) {
        dialogs().mensagem(QStringLiteral("Atenção a foto não pode ser maior que 1 mb, verifique."), Icone::Exclamacao);
        return;
    }
    F1->setText(fi.fileName().trimmed());
    if (!F1->text().isEmpty()) mostraFoto(fi.absoluteFilePath());
    // Only the file name is kept, as the folder offered is always the program's. A photo refused
    // for its size returns earlier, so its name is not remembered.
    ultimaFoto() = fi.fileName();
    if (r == ResultadoFoto::ErroCopia) {
        dialogs().mensagem(QStringLiteral("Erro armazenando arquivo"), Icone::Exclamacao);
        return;
    }
    // This is the name a save writes in column f1, and the one aposCarregar later turns into a
    // path with caminhoFoto.
    F1->setText(nomeFotoProduto(NR->text()));
}

// Touches the screen alone: the product's row keeps the photo name until the next save, and the
// picture file is not deleted here.
void produtos_grava::tiraFoto() {
    F1->clear();
    IMG1->clear();
}

// Applies the rule of the box just left: the name is put in its stored form, the margin gives the
// first sale price, and the category decides which subcategories are offered. Other boxes pass
// through with no effect.
void produtos_grava::saiuDe(QWidget* w) {
    if (w == A3) {
        const QString limpo = regraNomeProduto(A3->text());
        // The text is set again only when the rule changed it, because setText moves the cursor to
        // the end and drops the undo history.
        if (limpo != A3->text()) A3->setText(limpo);
    } else if (w == A11) {
        // An empty margin counts as zero, and must be filled in before the price is worked out
        // from it.
        if (A11->text().isEmpty()) A11->setText(QStringLiteral("0"));
        // When no price comes out, the one in A12 stays. When one does, it replaces a price typed
        // by hand, even if the margin itself was not changed.
        if (const auto preco = precoPorMargem(A10->text(), A11->text())) A12->setText(*preco);
    } else if (w == A5) {
        const QString cat = A5->currentText();
        // With no category there is nothing to look up, so the subcategory and its list stay as
        // they are.
        if (cat.isEmpty()) return;
        // The list follows the category; a subcategory typed or loaded stays while the category
        // is the one the box held when it was entered.
        const QString sub = A6->currentText();
        // For example, a box entered with "Bebidas" and left with "Bebidas" keeps the subcategory,
        // while one left with "Doces" empties it. The comparison is exact, so a change of case
        // alone counts as another category. The subcategory is read beforehand because clear()
        // empties the text as well.
        const bool mesma = cat == A5->property("aoEntrar").toString();
        A6->clear();
        tenta(kFalhaLeitura, [&] { A6->addItems(subcategoriasDe(cat)); });
        // Adding items to the emptied box selected the first of them; this undoes it before the
        // kept text, or an empty one, is put in.
        A6->setCurrentIndex(-1);
        A6->setEditText(mesma ? sub : QString());
    }
}

// Each combo box is offered the event for completing the typed text first; an event taken there
// reaches neither the focus steps below nor the base class.
bool produtos_grava::eventFilter(QObject* o, QEvent* e) {
    for (QComboBox* c : {A9, A5, A6, a7})
        if (completaDigitado(o, e, c)) return true;
    if (e->type() == QEvent::FocusIn && focoDoUsuario(e)) {
        if (o == A9 && A9->currentText().isEmpty()) A9->setEditText(QStringLiteral("Ativo"));
        // Records the category before it can be edited; saiuDe compares with it when the focus
        // leaves.
        if (o == A5) A5->setProperty("aoEntrar", A5->currentText());
    }
    return EditorCadastro::eventFilter(o, e);
}

// --- list

namespace {

// The files the list's rows and totals come from: the products and the files of the stock rule.
std::vector<const FileLayout*> arquivosDaLista() {
    // Both the kept total in mostraTotalDoEstoque and the new reading set up in acompanha rest on
    // this list. If the stock rule came to read one more file, it would have to be added here, or
    // a change in that file would go unnoticed by both.
    return {&arq::cavoro6(), &arq::cavoro13(), &arq::cavoro14(), &arq::cavoro74(), &arq::cavoro17()};
}

}  // namespace

produtos_inicial::produtos_inicial() : TelaCadastro(QStringLiteral("produtos_inicial"), QStringLiteral("Produtos"), false) {
    auto* topo = new QGridLayout;
    auto legenda = [this](const QString& t) { return legendaCadastro(t, this); };
    A1 = new QLineEdit(this);
    A1->setObjectName(QStringLiteral("A1"));
    A1->setFont(fonteCaixaCadastro());
    A1->setStyleSheet(corTexto(kCorLegenda));
    A1->installEventFilter(this);
    Image10 = new Figura(QStringLiteral("Image10"), QStringLiteral("Pesquisa"), this);
    A5 = combo(QStringLiteral("A5"), this);
    // The filter is put on the combo box and on its line edit because eventFilter tests for both
    // when it colours the box that lost the focus.
    A5->lineEdit()->installEventFilter(this);
    A5->installEventFilter(this);
    Image6 = new Figura(QStringLiteral("Image6"), QString(), this);
    poeIcone(Image6, iconeLupa(), QStringLiteral("Pesquisa por categoria"));
    A5->setMinimumWidth(3735 / kTwips);
    Image14 = new Figura(QStringLiteral("Image14"), QStringLiteral("Novo produto"), this);
    Image12 = new Figura(QStringLiteral("Image12"), QStringLiteral("Ver todos"), this);
    Image11 = new Figura(QStringLiteral("Image11"), QStringLiteral("Sem estoque"), this);
    topo->addWidget(legenda(QStringLiteral("Digite uma parte do nome e clique em pesquisa")), 0, 0, 1, 2);
    topo->addWidget(legenda(QStringLiteral("Selecione a categoria")), 0, 2, 1, 2);
    topo->addWidget(A1, 1, 0);
    topo->addWidget(Image10, 1, 1);
    topo->addWidget(A5, 1, 2);
    topo->addWidget(Image6, 1, 3);
    topo->addWidget(Image14, 1, 4);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(Image12);
    botoes->addWidget(Image11);
    botoes->addStretch();
    topo->addLayout(botoes, 2, 0, 1, 5);
    corpo->addLayout(topo);

    // The first two columns hold the edit and delete pictures, so the eight texts of a row start
    // at column 2: name in 2, stock in 3. duploClique reads columns 0, 1 and 2 by number and the
    // low-stock colour uses 3; a change of order here must be carried there and to both places
    // that build the rows.
    const QStringList titulos{pad(QStringLiteral("Edita"), 8, 2),    pad(QStringLiteral("Apaga"), 7, 1),     pad(QStringLiteral("Nome"), 64, 1),
                              pad(QStringLiteral("Estoque"), 8, 0),  pad(QStringLiteral("Custo"), 16, 1),    pad(QStringLiteral("Venda"), 14, 1),
                              pad(QStringLiteral("Controle"), 9, 1), pad(QStringLiteral("Cod. Interno"), 13, 1), pad(QStringLiteral("Categoria"), 25, 1),
                              pad(QStringLiteral("Cod. Barra"), 28, 1)};
    Grid1 = gradeCadastro(titulos, this);
    corpo->addWidget(Grid1, 1);
    NR = legenda(QStringLiteral("0000"));
    NR->setObjectName(QStringLiteral("NR"));
    corpo->addWidget(NR);
    setTabOrder(A1, A5);
    setTabOrder(A5, Grid1);

    connect(Image10, &QPushButton::clicked, this, [this] { pesquisa(); });
    connect(Image6, &QPushButton::clicked, this, [this] { porCategoria(); });
    connect(Image14, &QPushButton::clicked, this, [this] { novoProduto(); });
    connect(Image12, &QPushButton::clicked, this, [this] { verTodos(); });
    connect(Image11, &QPushButton::clicked, this, [this] { semEstoque(); });
    connect(Grid1, &Grade::duploClique, this, [this](int r, int c) { duploClique(r, c); });
}

// Prepares only the categories; the grid gets its first rows from abre.
void produtos_inicial::carrega() {
    TelaCadastro::carrega();
    tenta(kFalhaLeitura, [&] { A5->addItems(categorias()); });
    A5->setCurrentIndex(-1);
}

void produtos_inicial::abre() {
    // Tells whether setFocus filled the list by itself: entering A1 runs primeirosDez through
    // eventFilter, which raises the counter. If it was 4 and is now 5, the rows are there; if it
    // is still 4, the list must be filled by hand. Filling without this test would read the files
    // twice.
    const int antes = preenchimentos_;
    A1->setFocus(Qt::OtherFocusReason);
    // An inactive window gets no focus event: the fill that the focus would run runs here.
    if (preenchimentos_ == antes) primeirosDez();
    // In front of the main window with the keyboard, as every list a menu brings back (the menu
    // that opened it unloading hands the keyboard to it); the fill above read the files as they
    // are, so bringing it back reads nothing twice.
    poeNaFrente(this);
    cursorNormal();
}

void produtos_inicial::mostra(const ListaProdutos& l, bool listrada) {
    // Painting is held until rows, stripes and colours are all in place, so the half-built states
    // do not show.
    Grid1->setUpdatesEnabled(false);
    // One model fill: the edit and delete pictures, then the texts.
    std::vector<Grade::Linha> linhas;
    linhas.reserve(l.linhas.size());
    for (const LinhaProduto& lp : l.linhas)
        linhas.push_back({{lp.nome, lp.estoque, lp.custo, lp.venda, lp.cd, lp.interno, lp.categoria, lp.barras}, true, -1, {}, lp.carimbo});
    Grid1->preenche(std::move(linhas));
    if (listrada) Grid1->listra();
    // The low-stock colour stays over the stripes.
    int i = 0;
    // The grid rows were filled in the order of l.linhas, so the running index names the same
    // product in both.
    for (const LinhaProduto& lp : l.linhas) {
        if (lp.abaixoDoIdeal) Grid1->defineFundo(i, 3, kCorEstoqueBaixo);
        ++i;
    }
    Grid1->scrollToTop();
    Grid1->horizontalScrollBar()->setValue(0);
    Grid1->setUpdatesEnabled(true);
    NR->setText(l.totais);
    // Makes any total still being worked out for the former listing out of date, so it cannot
    // overwrite the line just written.
    ++listagem_;
    // The first ten stand for the whole catalogue: its count and the value of its whole stock.
    if (ultima_.visao == VisaoProdutos::Primeiros) mostraTotalDoEstoque(l.contagem, QString());
}

// Writes the count at once and the value when it is known. An empty `conhecido` means the value
// must still be worked out: the line shows "…" until it arrives.
void produtos_inicial::mostraTotalDoEstoque(qint64 contagem, const QString& conhecido) {
    // The number works as a ticket. If the full list took 7 and a search is shown before its total
    // is ready, mostra raises the counter to 8; the answer holding 7 then finds 8 and leaves the
    // line of the search alone.
    const int listagem = ++listagem_;
    NR->setText(linhaDeTotais(contagem, conhecido.isEmpty() ? QStringLiteral("…") : conhecido));
    if (!conhecido.isEmpty()) return;
    // It reads the history of the stock files: it comes when ready, kept while they stay the same.
    pedeFigura({QStringLiteral("produtos_inicial.total"), arquivosDaLista(), [] { return totalEmEstoque(); }},
               this,
               [this, listagem, contagem](const QString& total) {
                   if (listagem_ == listagem) NR->setText(linhaDeTotais(contagem, total));
               },
               [this, listagem](const QString& erro) {
                   // The failure of a total nobody is waiting for any longer is dropped without a
                   // message.
                   if (listagem_ != listagem) return;
                   mostraErro(kFalhaLeitura, erro);
               });
}

void produtos_inicial::enche(VisaoProdutos v, const QString& texto, bool listrada, bool comAmpulheta) {
    // Recorded before anything is read: mostra looks at the view to decide whether the total comes
    // apart, and reenche can repeat the request even if this reading fails.
    ultima_ = {v, texto, listrada};
    if (!observacao_)
        observacao_ = std::make_unique<Observacao>(QStringList{arq::cavoro6().fileName}, [this](const QString&) { reenche(); });
    // The full list is filled by pages and takes neither of the two flags, so it leaves before
    // they are used.
    if (v == VisaoProdutos::Todos) {
        mostraTodos();
        return;
    }
    if (comAmpulheta) ampulheta();
    acompanha();
    // The rows are read in full before mostra begins, so a failed reading leaves the former rows
    // in the grid. The `true` asks for the first ten without their total, which would hold the
    // screen while the stock history is read.
    if (!tenta(kFalhaLeitura, [&] { mostra(listaProdutos(v, texto, true), listrada); })) return;
    cursorNormal();
}

// Repeats the last view with the text it was asked with, not with what the name box holds now, so
// a word typed but not yet searched does not alter the list.
void produtos_inicial::reenche() {
    if (ultima_.visao == VisaoProdutos::Todos) return mostraTodos();
    acompanha();
    tenta(kFalhaLeitura, [&] { mostra(listaProdutos(ultima_.visao, ultima_.texto, true), ultima_.listrada); });
}

void produtos_inicial::acompanha() {
    // The products and their stock as another copy of the program left them: the list brought
    // back (from a menu, or by its editor closing) reads its view again when they changed.
    acompanhaArquivos(this, arquivosDaLista(), [this] { reenche(); });
}

void produtos_inicial::mostraTodos() {
    // Rows as they scroll into view, each page with its own stock; the count now and the value of
    // the whole stock when ready (kept while the stock files stay the same).
    acompanha();
    qint64 contagem = 0;
    // The count comes first, so that a failure here leaves the grid as it was.
    if (!tenta(kFalhaLeitura, [&] { contagem = contaProdutosCadastrados(); })) return;
    // The reader remembers where the last page ended, so the same one must serve each page. The
    // function given to the grid shares its ownership and keeps it alive after this method
    // returns.
    auto paginas = std::make_shared<PaginasDeProdutos>();
    Grid1->setUpdatesEnabled(false);
    Grid1->preenchePaginado(
        [paginas](int n) {
            std::vector<Grade::Linha> out;
            // The low-stock colour travels inside the row, as column 3 and its colour, because
            // later pages arrive when this method is long over and no pass over the grid could
            // mark them. Column -1 goes with the rows that have no mark.
            for (const LinhaProduto& lp : paginas->proxima(n))
                out.push_back({{lp.nome, lp.estoque, lp.custo, lp.venda, lp.cd, lp.interno, lp.categoria, lp.barras},
                               true, lp.abaixoDoIdeal ? 3 : -1, lp.abaixoDoIdeal ? kCorEstoqueBaixo : QColor(), lp.carimbo});
            return out;
        },
        true, 100);  // each page reads its products' stock: pages of a hundred keep the wait short
    Grid1->horizontalScrollBar()->setValue(0);
    Grid1->setUpdatesEnabled(true);
    // With no products the total is already known to be "0", the text listaProdutos also gives for
    // an empty list, so the stock history is not read.
    mostraTotalDoEstoque(contagem, contagem == 0 ? QStringLiteral("0") : QString());
}

void produtos_inicial::primeirosDez() {
    // Counted before the filling starts: abre, pesquisa and duploClique compare this number around
    // setFocus to learn whether the focus event already came through here.
    ++preenchimentos_;
    A1->selectAll();
    Grid1->verticalHeader()->setDefaultSectionSize(850 / kTwips);
    enche(VisaoProdutos::Primeiros, QString(), true, false);
}

void produtos_inicial::pesquisa() {
    if (A1->text().isEmpty()) {
        msg(QStringLiteral("Digite uma parte do nome antes de pesquisar."));
        // An empty search sends the focus to the name box. If it was elsewhere, the list should
        // return to the first ten: normally the focus event does it, and the test below does it
        // when the window is active but no event filled the grid. If the box already had the
        // focus, the rows stay as they are.
        const bool tinha = A1->hasFocus();
        const int antes = preenchimentos_;
        A1->setFocus(Qt::OtherFocusReason);
        if (!tinha && preenchimentos_ == antes && isActiveWindow()) primeirosDez();
        return;
    }
    enche(VisaoProdutos::Nome, A1->text(), false, true);
}

void produtos_inicial::verTodos() { enche(VisaoProdutos::Todos, QString(), true, true); }

void produtos_inicial::semEstoque() { enche(VisaoProdutos::SemEstoque, QString(), true, true); }

void produtos_inicial::porCategoria() {
    if (A5->currentText().isEmpty()) {
        recusaCampo(A5, QStringLiteral("Selecione a categoria antes de pesquisar."));
        return;
    }
    enche(VisaoProdutos::Categoria, A5->currentText(), true, true);
}

void produtos_inicial::duploClique(int linha, int coluna) {
    // Guards against a double click that falls on no existing row, since the name and the stamp
    // are read by row number.
    if (linha < 0 || linha >= Grid1->rowCount()) return;
    // The name goes to the search box whichever column was clicked; the question before a deletion
    // takes its text from there.
    A1->setText(Grid1->texto(linha, 2));
    // The row as listed: an old file may hold one code on two rows, each a product of its own.
    const Carimbo listado = Grid1->carimbo(linha);
    // From here on the copied stamp stands for the product, not the row number: the grid may be
    // filled again while a message is open, and the same number could then belong to another
    // product.
    if (coluna == 0) {
        if (!direito(area::Produtos, operacao::Editar)) return;
        produtos_grava& e = form<produtos_grava>();
        e.buscaLinha(listado);
        e.mostra();
    } else if (coluna == 1) {
        if (!direito(area::Produtos, operacao::Apagar)) return;
        dialogs().mensagem(QStringLiteral("ATENÇÃO - AVISO DE  EXCLUSÃO."), Icone::Informacao);
        if (!confirma(QStringLiteral("Confirma EXCLUSÃO do produto? ") + A1->text())) return;
        // The stamp makes the deletion refuse a row that changed after it was listed. On failure
        // the method ends here, with the name still in the box and the list not read again.
        if (!tenta(QStringLiteral("Não foi possível excluir o produto."), [&] { apagaRegistro(arq::cavoro6(), listado); })) return;
        A1->clear();
        // The same test as in abre: the focus going to the emptied box normally reads the list
        // again without the deleted product, and the direct call covers the case where no event
        // came.
        const int antes = preenchimentos_;
        A1->setFocus(Qt::OtherFocusReason);
        if (preenchimentos_ == antes) primeirosDez();
    }
}

void produtos_inicial::novoProduto() { form<produtos_grava>().novo(); }

bool produtos_inicial::eventFilter(QObject* o, QEvent* e) {
    if (completaDigitado(o, e, A5)) return true;
    // The two boxes of this list keep their light yellow once they have had the focus.
    if (e->type() == QEvent::FocusOut && (o == A1 || o == A5 || o == A5->lineEdit())) {
        auto* w = static_cast<QWidget*>(o);
        QPalette p = w->palette();
        p.setColor(QPalette::Base, kCorFoco);
        w->setPalette(p);
    }
    if (e->type() == QEvent::FocusIn && focoDoUsuario(e)) {
        // Returning to the name box replaces whatever view was shown, a search result included,
        // with the first ten.
        if (o == A1) primeirosDez();
        else if (o == A5) A5->lineEdit()->selectAll();
    }
    return TelaCadastro::eventFilter(o, e);
}

// --- ways in

bool abreProdutos() {
    // The right is checked before form<produtos_inicial>() is reached, so a refused user causes no
    // reading of the files; false tells the caller that nothing was opened.
    if (!direito(area::Produtos, operacao::Acesso)) return false;
    // The hourglass put up here is taken down by cursorNormal at the end of abre.
    ampulheta();
    form<produtos_inicial>().abre();
    return true;
}

// The registers menu counts the products again (n4).

}  // namespace cavoro
