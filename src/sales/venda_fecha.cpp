#include "sales/venda_fecha.h"

#include "accounts/arquivos.h"
#include "accounts/receber_regras.h"
#include "cash/arquivos.h"
#include "cash/formas_regras.h"
#include "common/clock.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/regradata.h"
#include "common/ui/rights.h"
#include "sales/arquivos.h"
#include "sales/venda.h"
#include "sales/venda_impe.h"
#include "sales/venda_janelas.h"
#include "sales/venda_pesquisa.h"
#include "common/ui/cadastro_telas.h"
#include "settings/usuarios.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace cavoro {
namespace {


QFont fonteValor() {
    QFont f = verdana(14, true);
    return f;
}

QLineEdit* caixaValor(const QString& nome, QWidget* pai) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setFont(fonteValor());
    e->setAlignment(Qt::AlignRight);
    // Digits and one decimal comma: a typed "." is the decimal comma ("10.50" is ten reais and fifty).
    caixaNumerica(e);
    return e;
}

QLabel* rotuloValor(const QString& nome, QWidget* pai) {
    auto* l = new QLabel(pai);
    l->setObjectName(nome);
    l->setFont(fonteValor());
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

}  // namespace

venda_fecha::venda_fecha() : Form(QStringLiteral("venda_fecha")) {
    setWindowTitle(QStringLiteral("Pagamento"));
    janelaSemMoldura(this, Qt::white, 9600, 9000);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 8);
    Image7 = new Figura(QStringLiteral("Image7"), QStringLiteral("Pagamento                    Esc - volta"), this);
    Image7->setStyleSheet(QStringLiteral("QPushButton { background: #1f3a68; color: white; font: bold 13pt; "
                                         "border: none; padding: 8px; text-align: left }"));
    raiz->addWidget(Image7);

    auto* g = new QGridLayout;
    g->setContentsMargins(12, 4, 12, 4);
    raiz->addLayout(g, 1);
    int l = 0;
    g->addWidget(legendaVenda(QStringLiteral("Forma de pagamento"), this), l, 0);
    g->addWidget(legendaVenda(QStringLiteral("Valor"), this), l++, 1);
    A1 = new QComboBox(this);
    A1->setObjectName(QStringLiteral("A1"));
    A1->setEditable(true);
    A1->setInsertPolicy(QComboBox::NoInsert);
    A1->setFont(fonteValor());
    // A method typed is the method of that name; one the table lacks is refused on leaving the box.
    escolhaDaLista(A1, formas::kFormaNaoCadastrada, true);
    a2 = caixaValor(QStringLiteral("a2"), this);
    g->addWidget(A1, l, 0);
    g->addWidget(a2, l++, 1);
    Grid1 = new Grade(QStringLiteral("Grid1"), {QStringLiteral("Forma de pagamento"), QStringLiteral("Valor")}, this);
    Grid1->verticalHeader()->setMinimumSectionSize(px(350));
    Grid1->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    Grid1->setFocusPolicy(Qt::StrongFocus);
    g->addWidget(Grid1, l++, 0, 1, 2);

    g->addWidget(legendaVenda(QStringLiteral("Total"), this), l, 0);
    VLR = rotuloValor(QStringLiteral("VLR"), this);
    g->addWidget(VLR, l++, 1);
    auto* desc = new QHBoxLayout;
    desc->addWidget(legendaVenda(QStringLiteral("Desconto"), this));
    DD1 = caixaValor(QStringLiteral("DD1"), this);
    DD1->setMaxLength(2);
    DD1->setMaximumWidth(px(900));
    desc->addWidget(DD1);
    desc->addWidget(legendaVenda(QStringLiteral("%"), this));
    g->addLayout(desc, l, 0);
    DD2 = caixaValor(QStringLiteral("DD2"), this);
    g->addWidget(DD2, l++, 1);
    g->addWidget(legendaVenda(QStringLiteral("Total a pagar"), this), l, 0);
    tt = rotuloValor(QStringLiteral("tt"), this);
    g->addWidget(tt, l++, 1);
    g->addWidget(legendaVenda(QStringLiteral("Resta - R$"), this), l, 0);
    resta = rotuloValor(QStringLiteral("resta"), this);
    resta->setStyleSheet(QStringLiteral("color: #b00000"));
    g->addWidget(resta, l++, 1);
    g->addWidget(legendaVenda(QStringLiteral("Atendido por / Vendedor"), this), l++, 0, 1, 2);
    a7 = new QComboBox(this);
    a7->setObjectName(QStringLiteral("a7"));
    a7->setEditable(true);
    a7->setInsertPolicy(QComboBox::NoInsert);
    a7->setFont(fonteValor());
    // A new shop has no users yet: the seller's name may simply be typed.
    a7->lineEdit()->setPlaceholderText(kDicaVendedor);
    a7->setToolTip(kDicaVendedor);
    g->addWidget(a7, l++, 0, 1, 2);
    ddt = legendaVenda(QStringLiteral("Data Pagamento:"), this);
    ddt->setObjectName(QStringLiteral("ddt"));
    D1 = new QLineEdit(this);
    D1->setObjectName(QStringLiteral("D1"));
    D1->setInputMask(QStringLiteral("99/99/9999; "));
    D1->setFont(fonteValor());
    regraData(D1);
    g->addWidget(ddt, l, 0);
    g->addWidget(D1, l++, 1);

    Image2 = new Figura(QStringLiteral("Image2"), QStringLiteral("Finalizar  F2"), this);
    Image2->setMinimumHeight(px(800));
    Image2->setStyleSheet(estiloBotao(QColor(0x2e, 0x7d, 0x32), 13));
    raiz->addWidget(Image2);

    setTabOrder(A1, a2);
    setTabOrder(a2, Grid1);
    setTabOrder(Grid1, a7);
    setTabOrder(a7, D1);
    setTabOrder(D1, DD1);
    setTabOrder(DD1, DD2);
    setTabOrder(DD2, A1);
    for (QWidget* w : {static_cast<QWidget*>(A1->lineEdit()), static_cast<QWidget*>(a7->lineEdit()), static_cast<QWidget*>(a2), static_cast<QWidget*>(DD1),
                       static_cast<QWidget*>(DD2), static_cast<QWidget*>(D1)})
        w->installEventFilter(this);
    A1->installEventFilter(this);
    a7->installEventFilter(this);
    // The lists complete through autocompleta alone.
    A1->setCompleter(nullptr);
    a7->setCompleter(nullptr);

    connect(Image2, &QPushButton::clicked, this, &venda_fecha::finaliza);
    connect(Image7, &QPushButton::clicked, this, &venda_fecha::fecha);
    connect(Grid1, &Grade::duploClique, this, [this](int r, int) { removeLinha(r); });
}

void venda_fecha::carrega() {
    centraliza(this);
    D1->setText(hoje().addDays(30).toString(QStringLiteral("dd/MM/yyyy")));
    D1->hide();
    ddt->hide();
    QStringList nomes;
    tenta([&] {
        nomes = formas::nomesDasFormas();
        a7->addItems(nomesUsuarios());
    });
    A1->addItems(nomes);
    f_ = Fechamento::novo(QStringLiteral("0,00"), nomes);
    a7->setCurrentText(Sessao::atual().usuario());
    a2->setText(QStringLiteral("0,00"));
    mostra();
}

void venda_fecha::abrePara(venda& tela) {
    tela_ = &tela;
    const Venda& v = tela.estado();
    // A reopened sale comes back with its amounts per method and its discount.
    if (!v.orca.isEmpty()) {
        tenta([&] {
            const Db db = Db::open(arq::cavoro24());
            for (const Row& r : db.query(QStringLiteral("SELECT * FROM cada WHERE nrvenda = ? ORDER BY rowid"), {v.orca})) {
                const auto restaura = [&](const char* c) {
                    const QString t = r.text(QString::fromLatin1(c));
                    return t.isEmpty() ? QString() : Money::fromText(t).format(u"###,###.00");
                };
                f_.DD1 = r.text(QStringLiteral("dd1"));
                f_.DD2 = restaura("dd2");
                const int i = f_.linhaDa(r.text(QStringLiteral("forma")));
                if (i >= 0) f_.grade[size_t(i)].valor = restaura("valor");
            }
            // The credit keeps the due date it was given. The receivables are stamped before the due
            // date is read: one changed in between makes the finish refuse, never write it back.
            const Db contas = Db::open(arq::cavoro7());
            f_.contas = receber::carimboContasVenda(contas, v.orca);
            const QDate vencimento = receber::vencimentoContaVenda(contas, v.orca);
            if (vencimento.isValid()) D1->setText(vencimento.toString(QStringLiteral("dd/MM/yyyy")));
        });
        if (!v.vende.isEmpty()) a7->setCurrentText(v.vende);
    }
    f_.VLR = tela.VLR->text();
    // The lines of a reopened sale may have changed since its save: its kept discount applies to
    // the present total.
    f_.tt = (Money::fromText(f_.VLR) - Money::fromText(f_.DD2)).format(u"###,##0.00");
    f_.recalculaResta();
    f_.A1 = v.xa1;
    mostra();
}

void venda_fecha::mostra() {
    A1->setCurrentText(f_.A1);
    VLR->setText(f_.VLR);
    tt->setText(f_.tt);
    DD1->setText(f_.DD1);
    DD2->setText(f_.DD2);
    resta->setText(f_.resta);
    Grid1->setRowCount(0);
    for (const LinhaPagamento& l : f_.grade) {
        const int r = Grid1->adiciona({l.forma, l.valor});
        Grid1->defineAlinhamento(r, 1, Qt::AlignRight | Qt::AlignVCenter);
    }
    Grid1->listra();
}

void venda_fecha::deControles() {
    // The discount boxes reach the payment only through their rules (saiPercentual, saiDesconto).
    f_.A1 = A1->currentText();
    f_.a7 = a7->currentText();
}

Fechamento venda_fecha::fechamento() const {
    Fechamento f = f_;
    f.A1 = A1->currentText();
    f.a7 = a7->currentText();
    f.vencimentoFiado = QDate::fromString(D1->text(), QStringLiteral("dd/MM/yyyy"));
    return f;
}

void venda_fecha::entraForma() {
    deControles();
    f_.recalculaResta();
    mostra();
    // The method shown (the one chosen before, or the last booked) is selected, as the box
    // selects on entry: typing the next method replaces it.
    A1->lineEdit()->selectAll();
}

void venda_fecha::saiForma() {
    if (A1->currentText() == kFiado) {
        ddt->show();
        D1->show();
    }
}

void venda_fecha::entraValor() {
    a2->setText(resta->text());
    a2->selectAll();
}

void venda_fecha::saiValor() {
    deControles();
    const QString cliente = tela_ ? tela_->estado().cli : kConsumidor;
    QString valor = a2->text();
    bool cadastrada = false;
    if (!tenta([&] {
        cadastrada = !f_.A1.isEmpty() && formas::formaCadastrada(Db::open(arq::cavoro10()), f_.A1);
    })) return;
    const ResultadoLancamento r = lancaValor(f_, valor, cliente, cadastrada);
    a2->setText(valor);
    mostra();
    if (!r.mensagem.isEmpty()) msg(r.mensagem);
    focaSelecionado(A1);
}

void venda_fecha::removeLinha(int linha) {
    deControles();
    removeValor(f_, linha);
    f_.recalculaResta();
    mostra();
    A1->setFocus(Qt::OtherFocusReason);
}

bool venda_fecha::saiPercentual() {
    deControles();
    // Refused, the box shows the discount accepted before, selected for another try.
    const QString erro = descontoPercentual(f_, DD1->text());
    mostra();
    if (!erro.isEmpty()) recusaCampo(DD1, erro);
    return erro.isEmpty();
}

bool venda_fecha::saiDesconto() {
    deControles();
    const QString erro = descontoValor(f_, DD2->text());
    mostra();
    if (!erro.isEmpty()) recusaCampo(DD2, erro);
    return erro.isEmpty();
}

void venda_fecha::finaliza() {
    // A method typed and not left (F2 from its box, the picture) names a registered method or the
    // sale is not finished.
    if (!confereEscolha(A1)) return;
    // A discount typed and not yet left (F2 from its box) applies first, as leaving the box does:
    // the total it gives is the one the amounts are checked against.
    if (DD1->text() != f_.DD1 && !saiPercentual()) return;
    if (DD2->text() != f_.DD2 && !saiDesconto()) return;
    deControles();
    switch (podeFinalizar(f_)) {
    case FaltaFinalizar::Vendedor:
        recusaCampo(a7, kMsgSemVendedor);
        return;
    case FaltaFinalizar::Pagamento:
        recusaCampo(A1, kMsgSemPagamento);
        return;
    case FaltaFinalizar::Excede:
        f_.recalculaResta();
        mostra();
        recusaCampo(A1, mensagemExcede(f_));
        return;
    case FaltaFinalizar::Nada:
        break;
    }
    // The credit's due date, when the sale has one, is a calendar date (never today in its place).
    if (!D1->isHidden() && !confereData(D1)) return;
    // Part of the total left unbooked is allowed, but never by surprise.
    if (const QString falta = perguntaFaltaLancar(f_); !falta.isEmpty() && !confirmaPadraoNao(falta)) {
        focaSelecionado(A1);
        return;
    }
    if (!tela_) return;
    if (!mostraVendaImpe(*tela_, fechamento())) return;  // not saved: the payment stays as it was
    descarrega();
}

void venda_fecha::fecha() {
    if (tela_) {
        tela_->estado().xa1 = A1->currentText();
        tela_->A1->setFocus(Qt::OtherFocusReason);
    }
    descarrega();
}

bool venda_fecha::teclaForm(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: finaliza(); return true;
    case Qt::Key_Escape: fecha(); return true;
    default: return Form::teclaForm(e);
    }
}

bool venda_fecha::eventFilter(QObject* o, QEvent* e) {
    // A box entered by a click selects its text as one entered by Tab: typing replaces it.
    if (e->type() == QEvent::FocusIn && static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason) {
        QLineEdit* le = qobject_cast<QLineEdit*>(o);
        if (auto* c = qobject_cast<QComboBox*>(o)) le = c->lineEdit();
        if (le) QTimer::singleShot(0, le, [le] { le->selectAll(); });
    }
    if (e->type() == QEvent::KeyPress && (o == A1 || o == A1->lineEdit() || o == a7 || o == a7->lineEdit())) {
        // Typing in the method and seller boxes completes from their lists.
        const QString t = static_cast<QKeyEvent*>(e)->text();
        if (t.size() == 1 && t.at(0).isPrint()) {
            int tecla = t.at(0).unicode();
            autocompleta(o == A1 || o == A1->lineEdit() ? A1 : a7, tecla);
            if (tecla == 0) return true;
        }
    }
    if ((e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut) && !descarregado() && isVisible()) {
        if (!focoDoUsuario(e)) return Form::eventFilter(o, e);
        const bool entra = e->type() == QEvent::FocusIn;
        if (o == A1) entra ? entraForma() : saiForma();
        else if (o == a2) entra ? entraValor() : saiValor();
        else if (o == DD1) entra ? DD1->selectAll() : void(saiPercentual());
        else if (o == DD2) entra ? DD2->selectAll() : void(saiDesconto());
        else if (o == D1 && entra) D1->selectAll();
    }
    return Form::eventFilter(o, e);
}


bool abreVendaFecha(venda& tela) {
    venda_fecha& f = form<venda_fecha>();
    f.abrePara(tela);
    f.A1->setFocus(Qt::OtherFocusReason);
    f.entraForma();
    dialogs().modal(&f);
    return true;
}

}  // namespace cavoro
