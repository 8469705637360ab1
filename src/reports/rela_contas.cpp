/*
 * Serves both account books, payable and receivable, with one form whose captions, lists, title
 * and layout follow livro_. The constructor builds the boxes and four print buttons, and the
 * buttons call imprime with their filter. There the filter selects the box to read, an empty one
 * is refused, and the dates, header and rows go to the base form's executa as a preview. Typing in
 * the name and group boxes passes through eventFilter and teclaForm, which complete it from the
 * lists. The two small classes at the end just fix the form name and the book.
 */
#include "reports/rela_contas.h"

#include "common/ui/erros.h"
#include <QGridLayout>
#include <QLineEdit>

namespace cavoro {

namespace {

// Each choice between the two books goes through this test, so a further Livro value would be
// treated as receivable.
bool pagar(relat::Livro l) { return l == relat::Livro::Pagar; }

}  // namespace

// The base class is constructed before livro_ is set, so the title must be chosen from the
// parameter livro and not from the member.
RelatorioContas::RelatorioContas(const QString& nome, relat::Livro livro)
    : FormRelatorio(nome,
                    pagar(livro) ? QStringLiteral("Relatório - Contas a pagar / pagas")
                                 : QStringLiteral("Relatório - Contas a receber / recebidas"),
                    11430, 6885),
      livro_(livro) {
    linhaPeriodo(0, D1, Command25, D2, Command1);
    Label10 = legenda(QStringLiteral("Label10"), QStringLiteral("Status"));
    Label21 = legenda(QStringLiteral("Label21"), pagar(livro) ? QStringLiteral("Nome do fornecedor")
                                                             : QStringLiteral("Nome do cliente"));
    Label12 = legenda(QStringLiteral("Label12"), QStringLiteral("Grupo"));
    A2 = caixaNomes(QStringLiteral("A2"));
    escolhaDaLista(A2, ListaFixa{QStringLiteral("o status"), pagar(livro) ? QStringList{QStringLiteral("Pagar"), QStringLiteral("Paga")}
                                                                   : QStringList{QStringLiteral("Receber"), QStringLiteral("Recebido")}}, true);
    A5 = caixaNomes(QStringLiteral("A5"));
    A7 = caixaNomes(QStringLiteral("A7"));
    // The filter goes on the line edit as well as the box, because typed keys reach the inner
    // editor of an editable box. This loop has to follow the creation of A5 and A7, since
    // eventFilter reads both pointers.
    for (QComboBox* c : {A2, A5, A7}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
        c->setStyleSheet(QStringLiteral("color: #404040;"));
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
    }
    grade->addWidget(Label10, 2, 0, 1, 4);
    grade->addWidget(A2, 3, 0, 1, 4);
    grade->addWidget(Label21, 4, 0, 1, 4);
    grade->addWidget(A5, 5, 0, 1, 4);
    grade->addWidget(Label12, 6, 0, 1, 4);
    grade->addWidget(A7, 7, 0, 1, 4);
    Image1 = figura(QStringLiteral("Image1"), QStringLiteral("Impressão\nPor período"));
    Image2 = figura(QStringLiteral("Image2"), QStringLiteral("Impressão\nPeríodo e Status"));
    Image3 = figura(QStringLiteral("Image3"), pagar(livro) ? QStringLiteral("Impressão\nPeríodo e fornecedor")
                                                           : QStringLiteral("Impressão\nPeríodo e cliente"));
    Image6 = figura(QStringLiteral("Image6"), QStringLiteral("Impressão\nPeríodo e grupo"));
    // Each button spans two grid rows, so the four start at rows 0, 2, 4 and 6 and stand beside
    // the captions and boxes of rows 0 to 7. Row 8 takes the spare height; an added button or box
    // would need it moved down.
    int linha = 0;
    for (Figura* f : {Image1, Image2, Image3, Image6}) {
        f->setMinimumSize(230, 64);
        grade->addWidget(f, linha, 5, 2, 1);
        linha += 2;
    }
    grade->setColumnStretch(4, 1);
    grade->setRowStretch(8, 1);
    setTabOrder(D2, A2);
    setTabOrder(A2, A5);
    setTabOrder(A5, A7);
    connect(Image1, &QPushButton::clicked, this, [this] { imprime(relat::FiltroConta::Nenhum); });
    connect(Image2, &QPushButton::clicked, this, [this] { imprime(relat::FiltroConta::Status); });
    connect(Image3, &QPushButton::clicked, this, [this] { imprime(relat::FiltroConta::Nome); });
    connect(Image6, &QPushButton::clicked, this, [this] { imprime(relat::FiltroConta::Grupo); });
}

void RelatorioContas::carrega() {
    FormRelatorio::carrega();
    tenta(QStringLiteral("Não foi possível ler as listas do relatório."), [&] { A5->addItems(pagar(livro_) ? relat::nomesFornecedores() : relat::nomesClientes()); });
    // Filling the list selects its first name; the reset keeps imprime from taking that name as
    // the user's choice.
    A5->setCurrentIndex(-1);
    A5->setEditText(QString());
}

void RelatorioContas::imprime(relat::FiltroConta f) {
    // caixa stays null for Nenhum, so the period button prints without reading a box. For Grupo it
    // is A7, and recusa holds the message used if that box is empty.
    QComboBox* caixa = nullptr;
    QString recusa;
    switch (f) {
    case relat::FiltroConta::Nenhum: break;
    case relat::FiltroConta::Status:
        caixa = A2;
        recusa = QStringLiteral("Selecione o status antes.");
        break;
    case relat::FiltroConta::Nome:
        caixa = A5;
        recusa = pagar(livro_) ? QStringLiteral("Selecione o fornecedor antes.") : QStringLiteral("Selecione o cliente antes.");
        break;
    case relat::FiltroConta::Grupo:
        caixa = A7;
        recusa = QStringLiteral("Selecione o grupo antes.");
        break;
    }
    const QString texto = caixa ? caixa->currentText() : QString();
    // The box is checked before the period, so a missing choice is reported ahead of a wrong date.
    if (caixa && texto.isEmpty()) {
        recusaCampo(caixa, recusa);
        return;
    }
    const auto lido = periodo(D1, D2);
    if (!lido) return;
    const relat::Periodo p = *lido;
    const relat::Cabecalho c = cabecalho(relat::tituloContas(livro_), relat::textoPeriodo(p));
    // The layout numbers do not follow the form names: form rela7 (payable) runs rela6.rpt, and
    // form rela8 (receivable) runs rela7.rpt.
    executa(pagar(livro_) ? QStringLiteral("rela6.rpt") : QStringLiteral("rela7.rpt"), c,
            [&] { return relat::contas(livro_, c, p, f, texto); }, false);
}

// Completion comes first and does not end the key's handling. The result is the base form's, which
// is true for Esc and false for Enter.
bool RelatorioContas::teclaForm(QKeyEvent* e) {
    completaAoEnter(e, {A5, A7});
    return FormRelatorio::teclaForm(e);
}

bool RelatorioContas::eventFilter(QObject* o, QEvent* e) {
    // The name and group boxes complete what is typed from their lists.
    for (QComboBox* c : {A5, A7})
        if (completaDigitado(o, e, c)) return true;
    return FormRelatorio::eventFilter(o, e);
}

rela7::rela7() : RelatorioContas(QStringLiteral("rela7"), relat::Livro::Pagar) {}
rela8::rela8() : RelatorioContas(QStringLiteral("rela8"), relat::Livro::Receber) {}

}  // namespace cavoro
