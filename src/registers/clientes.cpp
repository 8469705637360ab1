/*
 * Builds the client and supplier screens from two shared classes, EditorPessoa and ListaPessoa,
 * whose cliente_ flag picks the data file, the area and several texts. The EditorPessoa
 * constructor makes the common boxes, look-ups and history tab; clientes_grava then adds its own
 * boxes and ties them to columns with liga. carrega applies the starting values after the base
 * load, and saiuDe tidies the text of the box it is given. The list classes supply titles and row
 * texts, which must stay in the same column order, and clientes_inicial names the editor that goes
 * with it.
 */
#include "registers/clientes.h"

#include "common/ui/rights.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/ui/dialogs.h"
#include "registers/arquivos.h"
#include "registers/cep.h"
#include "registers/historico.h"
#include "registers/pessoas.h"
#include "registers/registros.h"

#include <QFontMetrics>
#include <QVBoxLayout>

namespace cavoro {

namespace {
const QString kMsgTelefone = QStringLiteral("Para pesquisar digite o número do telefone antes.");
const QString kAbas[3] = {QStringLiteral("Dados      "), QStringLiteral("Outros      "), QStringLiteral("Histórico      ")};
}  // namespace

// --- editor

EditorPessoa::EditorPessoa(const QString& nomeForm, bool cliente)
    : EditorCadastro(nomeForm, cliente ? QStringLiteral("Clientes") : QStringLiteral("Fornecedores"),
                     {kAbas[0], kAbas[1], kAbas[2]}),
      cliente_(cliente) {
    // Tab "Dados": name and trade name; area codes and phones with their look-ups.
    A1 = caixa(0, 0, 0, QStringLiteral("A1"), QStringLiteral("Nome / Razão Social"), 0, false, 4);
    a2 = caixa(0, 0, 4, QStringLiteral("a2"), QStringLiteral("Nome fantasia"), 0, false, 3);
    // An area code takes its trunk zero too ("011"): the greeting link drops leading zeros.
    a16 = caixa(0, 1, 0, QStringLiteral("a16"), QStringLiteral("DDD"), 3);
    A3 = caixa(0, 1, 1, QStringLiteral("A3"), cliente ? QStringLiteral("Telefone 1") : QStringLiteral("Telefone"), 0, false, 2);
    Image10 = new Figura(QStringLiteral("Image10"), QStringLiteral("Busca"), aba(0));
    poe(0, 1, 3, Image10);
    a17 = caixa(0, 1, 4, QStringLiteral("a17"), QStringLiteral("DDD"), 3);
    A4 = caixa(0, 1, 5, QStringLiteral("A4"), cliente ? QStringLiteral("Telefone 2") : QStringLiteral("Celular"));
    Image11 = new Figura(QStringLiteral("Image11"), QStringLiteral("Busca"), aba(0));
    poe(0, 1, 6, Image11);
    // A phone takes a nine-digit mobile with its dash: it is never cut.
    const QFontMetrics fm(fonteCaixaCadastro());
    for (QLineEdit* e : {A3, A4}) e->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00000-00000")) + 16);
    // The street takes row 3 for a client and row 2 for a supplier. Row 2 of the client holds A11,
    // and clientes_grava puts Command19 beside it, so moving one means moving the other.
    const int lin = cliente ? 3 : 2;  // the client's CEP row comes before the street
    A6 = caixa(0, lin, 0, QStringLiteral("A6"), QStringLiteral("Endereço"), 0, false, 4);
    a7 = caixa(0, lin, 4, QStringLiteral("a7"), QStringLiteral("Número"));
    A8 = caixa(0, lin, 5, QStringLiteral("A8"), QStringLiteral("Bairro"), 0, false, 2);
    A9 = caixa(0, lin + 1, 0, QStringLiteral("A9"), QStringLiteral("Cidade"), 0, false, 3);
    A10 = caixa(0, lin + 1, 3, QStringLiteral("A10"), QStringLiteral("UF"), cliente ? 2 : 0);
    // Both branches must create A11 and A12: the pointers have no initial value, and
    // clientes_grava::cep and the liga lists use them.
    if (cliente) {
        A11 = caixa(0, 2, 0, QStringLiteral("A11"), QStringLiteral("CEP"), 8, false, 2);
        A12 = caixa(0, lin + 1, 4, QStringLiteral("A12"), QStringLiteral("Ponto de referência"), 0, false, 3);
    } else {
        A11 = caixa(0, lin + 1, 4, QStringLiteral("A11"), QStringLiteral("CEP"));
        A12 = caixa(0, lin + 1, 5, QStringLiteral("A12"), QStringLiteral("Ponto de referência"), 0, false, 2);
    }
    // Tab "Outros": document numbers with their look-ups, e-mail, (birth and price table), notes.
    A13 = caixa(1, 0, 0, QStringLiteral("A13"), QStringLiteral("CNPJ"), 0, true, 2);
    Image12 = new Figura(QStringLiteral("Image12"), QStringLiteral("Busca"), aba(1));
    poe(1, 0, 2, Image12);
    A14 = caixa(1, 0, 3, QStringLiteral("A14"), QStringLiteral("CPF"), 0, true, 2);
    // A whole formatted CPF shows, not scrolled past its first digit.
    A14->setMinimumWidth(A14->fontMetrics().horizontalAdvance(QStringLiteral("000.000.000-000")) + 12);
    Image13 = new Figura(QStringLiteral("Image13"), QStringLiteral("Busca"), aba(1));
    poe(1, 0, 5, Image13);
    // A formatted CNPJ or CPF is shown whole.
    A13->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("00.000.000/0000-000")) + 16);
    A14->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("000.000.000-000")) + 16);
    A5 = caixa(1, 1, 0, QStringLiteral("A5"), QStringLiteral("E-mail"), 0, false, 6);
    A15 = memo(1, 3, 0, QStringLiteral("A15"), QStringLiteral("Observações:"), 6);
    if (cliente) A15->setStyleSheet(QStringLiteral("color: #c00000"));
    // Tab "Histórico".
    Command1 = new QPushButton(QStringLiteral("Mostrar"), aba(2));
    Command1->setObjectName(QStringLiteral("Command1"));
    Grid1 = criaGradeHistorico(!cliente, aba(2));
    poe(2, 0, 0, Command1);
    poe(2, 1, 0, Grid1, 6);
    connect(Command1, &QPushButton::clicked, this, [this] { historico(); });

    connect(Image10, &QPushButton::clicked, this, [this] { procura(A3, QStringLiteral("A3"), kMsgTelefone); });
    connect(Image11, &QPushButton::clicked, this, [this] { procura(A4, QStringLiteral("A4"), kMsgTelefone); });
    connect(Image12, &QPushButton::clicked, this,
            [this] { procura(A13, QStringLiteral("A13"), QStringLiteral("Para pesquisar digite o CNPJ antes.")); });
    connect(Image13, &QPushButton::clicked, this,
            [this] { procura(A14, QStringLiteral("A14"), QStringLiteral("Para pesquisar digite o CPF antes.")); });
}

// valoresIniciais is virtual: for a client it writes today's date and price table 1 over whatever
// the base load left in those boxes. The grid is emptied so that the history of a person shown
// before does not stay under the new name.
void EditorPessoa::carrega() {
    EditorCadastro::carrega();
    valoresIniciais();
    Grid1->limpa();
}

const FileLayout& EditorPessoa::arquivo() const { return cliente_ ? arq::cavoro2() : arq::cavoro3(); }

QString EditorPessoa::area() const { return cliente_ ? area::Clientes : area::Fornecedores; }

// The history tab has no entry box, so index 2 gives null.
QWidget* EditorPessoa::focoDaAba(int i) const {
    if (i == 0) return A1;
    if (i == 1) return A13;
    return nullptr;
}

// A client's name goes through limpaNome, a supplier's stays as typed; A13 and A14 are formatted,
// or reported and emptied when the formatter gives no value. Text is written back only when it
// differs, because setText drops the selection and the undo history.
void EditorPessoa::saiuDe(QWidget* w) {
    if (w == A1 && cliente_) {
        const QString limpo = limpaNome(A1->text());
        if (limpo != A1->text()) A1->setText(limpo);
    } else if (w == A13 || w == A14) {
        auto* c = static_cast<QLineEdit*>(w);
        const auto f = (w == A13) ? formataCnpj(c->text()) : formataCpf(c->text());
        if (!f) {
            msg(w == A13 ? kMsgCnpjErrado : kMsgCpfErrado);
            c->clear();
        } else if (*f != c->text()) {
            c->setText(*f);
        }
    }
}

// Only a supplier's history includes the stock movements, hence the reversed flag.
void EditorPessoa::historico() { mostraHistorico(A1, Grid1, !cliente_); }

// --- client editor

clientes_grava::clientes_grava() : EditorPessoa(QStringLiteral("clientes_grava"), true) {
    // The base constructor has already made A1 to A15. The remaining boxes are made before liga is
    // called, because it takes the pointers themselves.
    D1 = dataNoCabecalho();
    Command19 = new QPushButton(QStringLiteral("Busca CEP"), aba(0));
    Command19->setObjectName(QStringLiteral("Command19"));
    // Tab skips the button, and a click leaves the focus in the box being edited.
    Command19->setFocusPolicy(Qt::NoFocus);
    poe(0, 2, 2, Command19);
    connect(Command19, &QPushButton::clicked, this, [this] { cep(); });
    d = caixa(1, 2, 0, QStringLiteral("d"), QStringLiteral("Dia/mês nasc."), 2, true);
    m = caixa(1, 2, 1, QStringLiteral("m"), QString(), 2, true);
    tb = caixa(1, 2, 2, QStringLiteral("tb"), QStringLiteral("Tabela 1 ou 2"), 1, true);

    // Enter and Tab move through the boxes in this order; each box saves into its column.
    liga({{"A1", A1}, {"A2", a2}, {"A16", a16}, {"A3", A3}, {"A17", a17}, {"A4", A4},
          {"A11", A11}, {"A6", A6}, {"A7", a7}, {"A8", A8}, {"A9", A9}, {"A10", A10},
          {"A12", A12}, {"A13", A13}, {"A14", A14}, {"A5", A5}, {"d", d}, {"m", m},
          {"TB", tb}, {"A15", A15}});
    liga(QStringLiteral("data"), D1, false);

    // The side menu: F1 closes the editor; the others open their register and close it.
    menu->defineVariante(MenuLateral::clientesGrava());
}

void clientes_grava::valoresIniciais() {
    D1->setText(mostraData(hoje()));
    tb->setText(QStringLiteral("1"));
}

void clientes_grava::saiuDe(QWidget* w) {
    if (w == d || w == m) {
        auto* c = static_cast<QLineEdit*>(w);
        // d and m are text columns, where "5" and "05" are different values, so the text is
        // brought to one form before it is kept. The return skips the base, which has no rule for
        // these two.
        const QString t = doisDigitos(c->text());
        if (t != c->text()) c->setText(t);
        return;
    }
    EditorPessoa::saiuDe(w);
}

// The order is that of CaixasCep: CEP, street, district, city, state. All five have the same type,
// so a swap would compile and fill the wrong box. The house number a7 is not among them.
void clientes_grava::cep() { buscaCep({A11, A6, A8, A9, A10}); }

// --- lists

namespace {
// The titles fix the column numbers: Edita 0, Apaga 1, Nome 2, Telefone 3, Controle 4, then CNPJ 5
// and Fantasia 6 for clients. colunaCodigo returns 4 and linha gives its texts from Nome onwards,
// so a title added or moved before Controle means checking both.
QStringList titulos(bool cliente) {
    QStringList t{pad(QStringLiteral("Edita"), 8, 2), pad(QStringLiteral("Apaga"), 7, 1), pad(QStringLiteral("Nome"), 83, 1), pad(QStringLiteral("Telefone"), 35, 1),
                  pad(QStringLiteral("Controle"), 8 + (cliente ? 1 : 0), 1)};
    if (cliente) t << pad(QStringLiteral("CNPJ"), 29, 2) << pad(QStringLiteral("Fantasia"), 63, 1);
    return t;
}
}  // namespace

// The base is built before cliente_ is set, so its arguments use the parameter, and titulos takes
// the flag as an argument instead of reading the member.
ListaPessoa::ListaPessoa(const QString& nomeForm, bool cliente)
    : ListaCadastro(nomeForm, cliente ? QStringLiteral("Clientes") : QStringLiteral("Fornecedores"), !cliente,
                    titulos(cliente)),
      cliente_(cliente) {}

const FileLayout& ListaPessoa::arquivo() const { return cliente_ ? arq::cavoro2() : arq::cavoro3(); }

QString ListaPessoa::area() const { return cliente_ ? area::Clientes : area::Fornecedores; }

// Leaves out the Edita and Apaga columns. The phones share one column: "3333-1111" and "3333-2222"
// show as "3333-1111 3333-2222", and an empty one still leaves the blank between them.
QStringList ListaPessoa::linha(const Row& r) const {
    QStringList l{r.text(QStringLiteral("a1")), r.text(QStringLiteral("a3")) + u' ' + r.text(QStringLiteral("a4")),
                  r.text(QStringLiteral("cd"))};
    if (cliente_) l << r.text(QStringLiteral("a13")) << r.text(QStringLiteral("a2"));
    return l;
}

QString ListaPessoa::perguntaExclusao() const {
    return cliente_ ? QStringLiteral("Confirma EXCLUSÃO do cliente? ") : QStringLiteral("Confirma EXCLUSÃO do fornecedor? ");
}

clientes_inicial::clientes_inicial() : ListaPessoa(QStringLiteral("clientes_inicial"), true) {
    pesquisaPor(QStringLiteral("A1"), QStringLiteral("Digite uma parte do nome"), QStringLiteral("Image13"),
                QStringLiteral("Busca"), QStringLiteral("a1"), QStringLiteral("Digite uma parte do nome antes de pesquisar."));
    // The box named A2 searches column a6, the street, and not the trade name column a2.
    A2 = pesquisaPor(QStringLiteral("A2"), QStringLiteral("Digite uma parte do endereço"), QStringLiteral("Image11"),
                     QStringLiteral("Busca"), QStringLiteral("a6"),
                     QStringLiteral("Digite uma parte do endereço antes de pesquisar."));
    A3 = pesquisaPor(QStringLiteral("A3"), QStringLiteral("Digite uma parte do telefone"), QStringLiteral("Image6"),
                     QStringLiteral("Busca"), QStringLiteral("a3"),
                     QStringLiteral("Digite uma parte do telefone antes de pesquisar."));
    // findChild gives null for an unknown name, so these strings must match the ones handed to
    // pesquisaPor above.
    Image13 = findChild<Figura*>(QStringLiteral("Image13"));
    Image11 = findChild<Figura*>(QStringLiteral("Image11"));
    Image6 = findChild<Figura*>(QStringLiteral("Image6"));
    terminaLayout();
}

EditorCadastro& clientes_inicial::editor() { return form<clientes_grava>(); }

}  // namespace cavoro
