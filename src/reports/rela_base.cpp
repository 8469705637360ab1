/*
 * Gives the report forms their common window, their input widgets and the run that turns rows into
 * a preview or a spreadsheet. A derived constructor places widgets made by the helpers into grade,
 * and carrega later sets the dates and the company name. To print, a form gets its period from
 * periodo and its header from cabecalho, then calls executa. That call has two stages:
 * preparaRascunho stores the rows and reads them back, and mostra runs the layout over what was
 * read. An empty optional or false stops the run at the stage that failed.
 */
#include "reports/rela_base.h"

#include "common/ui/erros.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/ui/cadastro_telas.h"
#include "common/ui/cale.h"
#include "common/ui/principal.h"
#include "reports/rascunho.h"
#include "reports/relatorio.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace cavoro {

namespace {

}  // namespace

// --- the form

FormRelatorio::FormRelatorio(const QString& nome, const QString& titulo, int larguraTwips, int alturaTwips)
    : Form(nome) {
    setWindowTitle(titulo);
    janelaSemMoldura(this, QColor(0xe0, 0xe0, 0xe0), larguraTwips, alturaTwips);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    const Faixa f = montaFaixa(this, QString(),
                               {kCorFaixa, verdana(14, true), 0, 0, QStringLiteral("Esc - volta"),
                                QStringLiteral("x")});
    Image7 = f.Image1;
    Image7->setObjectName(QStringLiteral("Image7"));
    doc = f.nome;
    doc->setObjectName(QStringLiteral("doc"));
    doc->setText(titulo);
    // The heading's labels are searched by their text, so this literal must match the one given to
    // montaFaixa above. If they differ, Label1 stays null.
    Label1 = nullptr;
    for (QLabel* l : Image7->findChildren<QLabel*>())
        if (l->text() == u"Esc - volta") {
            Label1 = l;
            l->setObjectName(QStringLiteral("Label1"));
        }
    raiz->addWidget(Image7);
    corpo = new QWidget(this);
    raiz->addWidget(corpo, 1);
    grade = new QGridLayout(corpo);
    grade->setContentsMargins(24, 16, 24, 16);
    grade->setHorizontalSpacing(8);
    grade->setVerticalSpacing(6);
}

void FormRelatorio::carrega() {
    centraliza(this);
    // Finds the date boxes by type among the children, so boxes made in a derived constructor are
    // covered without being registered; a form without such boxes is simply skipped.
    for (CaixaData* c : findChildren<CaixaData*>()) c->defineData(hoje());
    // defineEmpresa writes the same field, so whichever of the two runs later decides the name in
    // the header.
    tenta(QStringLiteral("Não foi possível ler o nome da empresa."), [&] { empresa_ = nomeDoPrincipal(); });
    // The hourglass of the menu ends when the form is up.
    QTimer::singleShot(0, this, [] { cursorNormal(); });
}

bool FormRelatorio::teclaForm(QKeyEvent* e) {
    if (e->key() != Qt::Key_Escape) return false;
    descarrega();
    return true;
}

CaixaData* FormRelatorio::caixaData(const QString& nome) {
    auto* c = new CaixaData(nome, corpo);
    c->setMinimumWidth(150);
    c->setMaximumWidth(190);
    QFont f = c->font();
    f.setPointSizeF(14);
    c->setFont(f);
    return c;
}

// The cavoro:: prefix is needed to reach the free function, since the bare name would find this
// member. The calendar starts from the day in the box, and the box is rewritten only when GetDate
// returns true.
QPushButton* FormRelatorio::botaoCalendario(const QString& nome, CaixaData* caixa) {
    QPushButton* b = cavoro::botaoCalendario(nome, corpo);
    b->setFixedSize(32, 28);
    connect(b, &QPushButton::clicked, this, [caixa] {
        QDate d = leData(caixa->text());
        if (form<Cale>().GetDate(d, QStringLiteral("Data"), caixa)) caixa->defineData(d);
    });
    return b;
}

// Creates the widgets and returns them through the reference parameters, so the caller's pointers
// are unset until this has run. It takes two grid rows: with linha 0 the captions are on row 0 and
// the boxes on row 1, which leaves columns 0 to 3 free from row 2 down.
void FormRelatorio::linhaPeriodo(int linha, CaixaData*& D1, QPushButton*& Command25, CaixaData*& D2,
                                 QPushButton*& Command1) {
    grade->addWidget(legenda(QStringLiteral("Label3"), QStringLiteral("Data inical")), linha, 0, 1, 2);
    grade->addWidget(legenda({}, QStringLiteral("Data final")), linha, 2, 1, 2);
    D1 = caixaData(QStringLiteral("D1"));
    D2 = caixaData(QStringLiteral("D2"));
    Command25 = botaoCalendario(QStringLiteral("Command25"), D1);
    Command1 = botaoCalendario(QStringLiteral("Command1"), D2);
    grade->addWidget(D1, linha + 1, 0);
    grade->addWidget(Command25, linha + 1, 1);
    grade->addWidget(D2, linha + 1, 2);
    grade->addWidget(Command1, linha + 1, 3);
    setTabOrder(D1, D2);
}

QComboBox* FormRelatorio::caixaNomes(const QString& nome) {
    QComboBox* c = comboEditavel(nome, 18, corpo);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(16);
    return c;
}

Figura* FormRelatorio::figura(const QString& nome, const QString& texto) {
    auto* f = new Figura(nome, texto, corpo);
    f->setMinimumSize(170, 52);
    f->setFont(verdana(11, true));
    f->setStyleSheet(QStringLiteral("QPushButton { background: white; color: #1f3b63; border: 1px solid #b0b0b0;"
                                    " padding: 4px 10px; }"
                                    "QPushButton:hover { background: #f4f4f4; }"));
    return f;
}

QLabel* FormRelatorio::legenda(const QString& nome, const QString& texto) {
    QLabel* l = legendaCadastro(texto, corpo);
    if (!nome.isEmpty()) l->setObjectName(nome);
    return l;
}

// Until this is called Check1 is null, which the three-argument executa reads as "no export".
QCheckBox* FormRelatorio::caixaPlanilha() {
    Check1 = new QCheckBox(QStringLiteral("Gerar arquivo para o Excel"), corpo);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setFont(verdana(11));
    return Check1;
}

// In an editable box the focus may be on the box or on its inner line edit, so both are compared.
// Nothing is returned and the event is not accepted, so the caller goes on handling the same
// Enter.
void FormRelatorio::completaAoEnter(QKeyEvent* e, std::initializer_list<QComboBox*> caixas) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return;
    QWidget* foco = QApplication::focusWidget();
    for (QComboBox* c : caixas)
        if (foco && (foco == c || foco == c->lineEdit())) {
            int tecla = 0;
            autocompleta(c, tecla);
        }
}

relat::Cabecalho FormRelatorio::cabecalho(const QString& titulo, const QString& periodo) const {
    return {empresa_, titulo, periodo};
}

std::optional<relat::Periodo> FormRelatorio::periodo(CaixaData* de, CaixaData* ate) {
    // The test stops at the first refused box, so the second is not checked and the user deals
    // with one date at a time.
    if (!de->confere() || !ate->confere()) return std::nullopt;
    return relat::Periodo{de->data(), ate->data()};
}

// linhas runs inside the guarded block, so a failed read and a failed write end in the same
// message. An empty vector is not a failure: a period without rows still goes on to the layout.
std::optional<std::vector<Row>> FormRelatorio::preparaRascunho(const std::function<std::vector<Fields>()>& linhas) {
    std::vector<Row> lidas;
    if (!comAmpulheta(QStringLiteral("Não foi possível preparar o relatório."),
                      [&] { lidas = relat::gravaRascunho(linhas()); }))
        return std::nullopt;
    return lidas;
}

bool FormRelatorio::mostra(const QString& layout, const relat::Cabecalho& c, std::vector<Row> lidas, bool planilha) {
    Relatorio r = relat::relatorio(layout, c, std::move(lidas));
    if (!planilha) return r.preview(this);
    // The report's error is checked before the file dialog, so the user is not asked for a file
    // that cannot be produced.
    if (!r.erro().isEmpty()) {
        msg(r.erro());
        return false;
    }
    // The proposed name is the window title plus today's date, written with dashes because a slash
    // would be taken as a folder separator.
    const auto alvo = arquivoSaida(QStringLiteral("Gerar arquivo para o Excel"), QStringLiteral("Planilha do Excel (*.xlsx)"),
                                   doc->text() + QStringLiteral(" ") + hoje().toString(QStringLiteral("dd-MM-yyyy")) +
                                       QStringLiteral(".xlsx"),
                                   QStringLiteral(".xlsx"));
    if (!alvo) return false;
    if (!r.xlsx(*alvo)) return false;
    msg(QStringLiteral("Planilha gravada em \"%1\".").arg(*alvo));
    return true;
}

bool FormRelatorio::executa(const QString& layout, const relat::Cabecalho& c,
                            const std::function<std::vector<Fields>()>& linhas, bool planilha) {
    auto lidas = preparaRascunho(linhas);
    if (!lidas) return false;
    return mostra(layout, c, std::move(*lidas), planilha);
}

}  // namespace cavoro
