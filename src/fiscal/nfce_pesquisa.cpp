/*
 * Lists the stored notes of a period in a grid and opens one of them on a double click. carrega
 * puts today in both date boxes and runs pesquisa, which checks the dates and hands them to lista;
 * lista reads the rows through listaNotas and fills the grid and the total. The period last listed
 * is kept in listados_, so a change in the notes file reloads that period and not whatever is
 * being typed. abreNota relies on the grid's layout: an empty text in the picture cell and the
 * number in column 1.
 */
#include "fiscal/nfce_pesquisa.h"

#include "common/clock.h"
#include "common/dates.h"
#include "common/ui/regradata.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/releitura.h"
#include "common/programfolder.h"
#include "fiscal/arquivos.h"
#include "fiscal/nfce_cancela.h"
#include "fiscal/nfce_inutiliza.h"
#include "fiscal/nfce_regras.h"
#include "fiscal/nfce_ver.h"
#include "common/ui/cale.h"
#include "common/ui/principal.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace cavoro {

namespace {
QString dinheiro(const QString& t) { return Money::fromText(t).format(u"###,##0.00"); }

// Raises and activates as well as showing, so a window that is already open behind others comes to
// the front.
template <class F>
void mostra() {
    F& f = form<F>();
    f.show();
    f.raise();
    f.activateWindow();
}
}  // namespace

// Reads the period in one query and adds up the total in the same pass. Cancelled, voided and
// unauthorised notes are still listed; they are just not added. With d1 after d2 no row matches
// and the total stays "0".
ListaNotas listaNotas(const QDate& d1, const QDate& d2) {
    ListaNotas l;
    Money total;
    // Tells "no note counted" from a sum that happens to be zero: the first leaves the plain "0",
    // the second shows the formatted amount.
    bool algum = false;
    Db db = Db::open(arq::cavoro56());
    db.forEach(QStringLiteral("SELECT * FROM NF WHERE a7 >= ? AND a7 <= ? ORDER BY A1 DESC"), {d1, d2}, [&](const Row& r) {
        const auto t = [&](const char* c) { return r.text(QLatin1String(c)); };
        const QString a140 = t("a140");
        // The value shown and summed is net of the discount: a note of 100 with a discount of 10
        // counts as 90.
        const Money valor = Money::fromText(a140) - Money::fromText(t("desconto"));
        // The order must follow the headings of Grid1 from "Número" on, with A1 first because
        // abreNota reads the number back from there. A note without a140 gets a blank value
        // instead of a computed one.
        l.linhas.push_back({{t("A1"), mostraData(r.date(QStringLiteral("a7"))), a140.isEmpty() ? QString() : valor.format(u"###,##0.00"),
                             dinheiro(t("desconto")), t("NNN"), t("TP"), t("USU"), t("a6"), t("RNFE"), t("pg"),
                             t("MOTIVO") + QStringLiteral("  ") + t("NRMOTIVO")}});
        // TP must match exactly, capitals included, and the note needs both a total and a
        // protocol.
        if (t("TP") == u"Emitido" && !a140.isEmpty() && notaAutorizada(r)) {
            total += valor;
            algum = true;
        }
    });
    if (algum) l.total = total.format(u"###,##0.00");
    return l;
}

nfce_pesquisa::nfce_pesquisa() : MenuBase(QStringLiteral("nfce_pesquisa"), QStringLiteral("NFC-e"), 16605, 10815) {
    escDescarrega = true;
    const auto faz = [this](void (nfce_pesquisa::*f)()) {
        return [this, f] {
            (this->*f)();
            return true;
        };
    };
    montaComandos({
        // This form's own entry: its picture and key do nothing.
        {QStringLiteral("Image4"), QStringLiteral("Consulta NFC-e"), Qt::Key_F1, {}, false, {}, {}, [] { return false; }},
        {QStringLiteral("Image9"), QStringLiteral("Cancela NFC-e"), Qt::Key_F2, {}, false, QStringLiteral("nfce_cancela"), {},
         faz(&nfce_pesquisa::cancela)},
        {QStringLiteral("Image8"), QStringLiteral("Inutiliza NFC-e"), Qt::Key_F3, {}, false, QStringLiteral("nfce_inutiliza"),
         {}, faz(&nfce_pesquisa::inutiliza)},
        {QStringLiteral("Image5"), QStringLiteral("Status Serviço NFC-e"), Qt::Key_F4, {}, false, {}, {},
         faz(&nfce_pesquisa::status)},
    });
    Image4 = figuraDe(QStringLiteral("Image4"));
    Image9 = figuraDe(QStringLiteral("Image9"));
    Image8 = figuraDe(QStringLiteral("Image8"));
    Image5 = figuraDe(QStringLiteral("Image5"));

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Off the window on purpose: it holds the focus after showing, so neither date box starts out
    // being edited.
    Text1->setGeometry(-px(3000), -px(3000), px(1200), px(300));

    auto* Label3 = new QLabel(QStringLiteral("Data inical                                     Data final"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(px(4680), px(1320), px(6000), px(300));
    const auto data = [this](const QString& nome, int x) {
        auto* d = new QLineEdit(this);
        d->setObjectName(nome);
        // The slashes are fixed by the mask, and digits not yet typed show as spaces.
        d->setInputMask(QStringLiteral("99/99/9999; "));
        d->setGeometry(px(x), px(1650), px(1500), px(400));
        return d;
    };
    D1 = data(QStringLiteral("D1"), 4680);
    D2 = data(QStringLiteral("D2"), 7200);
    const auto botaoCal = [this](const QString& nome, int x) {
        auto* b = new QPushButton(QStringLiteral("..."), this);
        b->setObjectName(nome);
        b->setGeometry(px(x), px(1650), px(450), px(400));
        return b;
    };
    Command25 = botaoCal(QStringLiteral("Command25"), 6200);
    Command1 = botaoCal(QStringLiteral("Command1"), 8720);
    connect(Command25, &QPushButton::clicked, this, [this] { calendario(D1); });
    connect(Command1, &QPushButton::clicked, this, [this] { calendario(D2); });
    regraData(D1);
    regraData(D2);
    // This picture is not in the command table, so it has no key there and its click is connected
    // by hand.
    Image10 = new Figura(QStringLiteral("Image10"), QStringLiteral("Pesquisa"), this);
    Image10->setGeometry(px(9480), px(1600), px(1800), px(500));
    connect(Image10, &QPushButton::clicked, this, &nfce_pesquisa::pesquisa);

    Grid1 = new Grade(QStringLiteral("Grid1"),
                      {QStringLiteral("Ver"), QStringLiteral("Número"), QStringLiteral("Data"), QStringLiteral("Valor"),
                       QStringLiteral("Desconto"), QStringLiteral("Autorização"), QStringLiteral("Posição"), QStringLiteral("Usuário"),
                       QStringLiteral("CPF/CNPJ"), QStringLiteral("XML"), QStringLiteral("Forma de Pagamento"), QStringLiteral("Motivo")},
                      this);
    Grid1->setGeometry(px(4680), px(2250), width() - px(4680) - px(240), height() - px(2250) - px(900));
    // With the minimum equal to the default height, a row can be dragged taller but not lower.
    Grid1->verticalHeader()->setMinimumSectionSize(px(850));
    Grid1->verticalHeader()->setDefaultSectionSize(px(850));
    Grid1->setStyleSheet(QStringLiteral("QTableView { background: #FFE0C0; }"));
    connect(Grid1, &Grade::duploClique, this, &nfce_pesquisa::abreNota);
    acompanhaArquivos(this, {&arq::cavoro56()}, [this] {
        // Both dates are invalid until the first listing, so a file change before that is ignored.
        if (listados_.first.isValid()) lista(listados_.first, listados_.second);
    });
    t1 = new QLabel(QStringLiteral("0"), this);
    t1->setObjectName(QStringLiteral("t1"));
    t1->setGeometry(width() - px(4000), height() - px(750), px(3700), px(500));
    t1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t1->setStyleSheet(QStringLiteral("font: bold 14pt 'Verdana';"));
}

void nfce_pesquisa::carrega() {
    preencheNome([] { return nomeDoPrincipal(); });
    centraliza(this);
    // The boxes must be filled before pesquisa, which takes the period from their text.
    D1->setText(mostraData(hoje()));
    D2->setText(mostraData(hoje()));
    pesquisa();
}

void nfce_pesquisa::showEvent(QShowEvent* e) {
    MenuBase::showEvent(e);
    Text1->setFocus();
    cursorNormal();
}

void nfce_pesquisa::pesquisa() {
    // Refused dates leave the previous list, its total and listados_ untouched.
    if (!confereDatas({D1, D2})) return;
    lista(leData(D1->text()), leData(D2->text()));
}

void nfce_pesquisa::lista(const QDate& de, const QDate& ate) {
    // Stored before the read, so that after a failed read the next file change tries the same
    // period again. The grid and total are cleared first too, so a failure leaves an empty list
    // and "0", not the notes of another period.
    listados_ = {de, ate};
    Grid1->limpa();
    t1->setText(QStringLiteral("0"));
    ListaNotas l;
    if (!tenta([&] { l = listaNotas(de, ate); })) return;
    const QIcon ver(caminho(QStringLiteral("v.jpg")));
    for (const LinhaNotaLista& n : l.linhas) {
        // Column 0 gets an empty text and then its picture; that empty text is what abreNota tests
        // for.
        const int r = Grid1->adiciona(QStringList{QString()} + n.celulas);
        Grid1->defineFigura(r, 0, ver);
    }
    Grid1->listra();
    t1->setText(l.total);
}

void nfce_pesquisa::calendario(QLineEdit* caixa) {
    QDate d = leData(caixa->text());
    // GetDate works on d, and the box is rewritten only when it answers true, so otherwise the
    // typed date stays.
    if (form<Cale>().GetDate(d, QStringLiteral("Data"), caixa)) caixa->setText(mostraData(d));
}

void nfce_pesquisa::abreNota(int linha, int coluna) {
    nfce_ver& v = form<nfce_ver>();
    // Reset before the cell is tested, so it happens even when the double click opens nothing.
    v.tri->setText(QStringLiteral("0"));
    if (!Grid1->texto(linha, coluna).isEmpty()) return;
    const QString numero = Grid1->texto(linha, 1);
    // The window is filled before it is shown; if reading the note fails, it does not open.
    if (!tenta([&] { v.preenche(leNotaGuardada(numero), numero); })) return;
    dialogs().modal(&v);
}

void nfce_pesquisa::cancela() { mostra<nfce_cancela>(); }
void nfce_pesquisa::inutiliza() { mostra<nfce_inutiliza>(); }
void nfce_pesquisa::status() { consultaStatusServico(campos); }

}  // namespace cavoro
