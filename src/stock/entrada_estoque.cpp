/*
 * Records a quick entry or exit of one product as a movement document of its own. abre fills the
 * boxes and shows the window, and the first focus on the quantity box offers 1. grava checks the
 * user's right and the quantity, then hands the values to gravaMovimentoRapido, which does the
 * file work in one transaction and returns the new code. After a saved movement the form closes
 * first, and then the callback given to abre runs.
 */
#include "stock/entrada_estoque.h"

#include "catalogue/caixavalor.h"
#include "common/ui/cadastro_telas.h"
#include "common/ui/erros.h"
#include "common/clock.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/ui/dialogs.h"
#include "common/ui/rights.h"
#include "stock/arquivos.h"

#include <QGridLayout>
#include <QTimer>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace cavoro {

QString gravaMovimentoRapido(const QString& codigo, const QString& descricao, const QString& quantidade, bool entrada) {
    Db db = Db::open(arq::cavoro17());
    // Begun before nextCode, so that choosing the code, clearing it and writing the row belong
    // together. An exception on the way leaves without reaching the commit.
    Transaction tx(db);
    const QString cd = db.nextCode(QStringLiteral("cada"), QStringLiteral("cd"));
    // Rows already standing under this code would count as further lines of the new document, so
    // they go first.
    db.exec(QStringLiteral("DELETE FROM cada WHERE cd = ?"), {cd});
    // Read once for both the document text and the date column, so the two agree even around
    // midnight.
    const QString hojeTexto = mostraData(hoje());
    // Product code 15 gives the document text "15 - " followed by today's date. The operation must
    // be spelt exactly "Entrada" or "Saída", because the sums per product in the file's layout
    // pick their rows by these words.
    db.insert(QStringLiteral("cada"),
              {{"CD", cd},
               {"documento", codigo + QStringLiteral(" - ") + hojeTexto},
               {"fornecedor", entrada ? QStringLiteral("Entrada pelo cadastro.") : QStringLiteral("Saída pelo cadastro.")},
               {"operacao", entrada ? QStringLiteral("Entrada") : QStringLiteral("Saída")},
               {"data", hojeTexto},
               {"vv1", "0"}, {"vv2", "0"}, {"vv3", "0"}, {"vv4", "0"}, {"vv5", "0"}, {"valor", "0"},
               {"qtda", quantidade},
               {"codigo", codigo},
               {"descricao", descricao}});
    tx.commit();
    return cd;
}

entrada_estoque::entrada_estoque() : Form(QStringLiteral("entrada_estoque")) {
    janelaSemMoldura(this, QColor(0xFF, 0xE0, 0xC0), 9300, 5400);
    setWindowFlag(Qt::Tool);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    QFont ft = verdana(15, true);
    const Faixa faixa = montaFaixa(this, QStringLiteral("Entrada Estoque"),
                                   {kCorFaixa, ft, 60, 20, QStringLiteral("Esc - volta"), QStringLiteral("x")});
    Image7 = faixa.Image1;
    Image7->setObjectName(QStringLiteral("Image7"));
    doc = Image7->findChildren<QLabel*>().value(0);
    doc->setObjectName(QStringLiteral("doc"));
    raiz->addWidget(Image7);

    auto* g = new QGridLayout;
    g->setContentsMargins(30, 16, 30, 16);
    const QFont fonte = fonteCaixaCadastro();
    D4 = new QLineEdit(this);
    D4->setObjectName(QStringLiteral("D4"));
    D4->setEnabled(false);
    D2 = new QLineEdit(this);
    D2->setObjectName(QStringLiteral("D2"));
    D2->setEnabled(false);
    D1 = new CaixaValor(QStringLiteral("D1"), QString(), false, this);
    D1->defineTextoAoFocar(QStringLiteral("1"));
    // Unlike the other money boxes, this one turns light yellow while it has the focus.
    D1->setStyleSheet(QStringLiteral("QLineEdit { color: #404040; background-color: white }"
                                     "QLineEdit:focus { background-color: #FFFFC0 }"));
    for (QLineEdit* e : {D4, D2, static_cast<QLineEdit*>(D1)}) e->setFont(fonte);
    Option1 = new QRadioButton(QStringLiteral("ENTRADA"), this);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(QStringLiteral("SAÍDA"), this);
    Option2->setObjectName(QStringLiteral("Option2"));
    // Qt makes radio buttons of one parent exclude each other, so grava asks this one alone:
    // checked means an entry, unchecked an exit.
    Option1->setChecked(true);
    Image12 = new Figura(QStringLiteral("Image12"), QStringLiteral("Lança"), this);
    Image12->setMinimumSize(140, 44);
    nr = new QLineEdit(this);
    nr->setObjectName(QStringLiteral("nr"));
    nr->hide();
    connect(Image12, &QPushButton::clicked, this, [this] { grava(); });
    g->addWidget(comLegenda(QStringLiteral("Código"), D4, this), 0, 0);
    g->addWidget(comLegenda(QStringLiteral("Produto"), D2, this), 0, 1, 1, 2);
    g->addWidget(comLegenda(QStringLiteral("Quantidade"), D1, this), 1, 0);
    g->addWidget(Image12, 1, 1, Qt::AlignBottom | Qt::AlignLeft);
    g->addWidget(Option1, 2, 0);
    g->addWidget(Option2, 2, 1);
    g->setColumnStretch(2, 1);
    raiz->addLayout(g, 1);
    setTabOrder(D1, Option1);
}

void entrada_estoque::carrega() { centraliza(this); }

bool entrada_estoque::teclaForm(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        descarrega();
        return true;
    }
    return false;
}

void entrada_estoque::abre(const QString& codigo, const QString& descricao, std::function<void()> depois) {
    D4->setText(codigo);
    D2->setText(descricao);
    D1->setText(QStringLiteral("0"));
    aoGravar = std::move(depois);
    // The quantity box takes the focus as the window comes up, and with it the quantity offered, 1.
    primeiroFoco_ = true;
    // Installing the same filter again moves it instead of doubling it, so a repeated abre still
    // gets one call per event.
    D1->installEventFilter(this);
    dialogs().modal(this);
}

bool entrada_estoque::eventFilter(QObject* o, QEvent* e) {
    // Just the first focus after abre sets the 1; later ones leave the quantity typed.
    if (o == D1 && e->type() == QEvent::FocusIn && primeiroFoco_) {
        primeiroFoco_ = false;
        D1->setText(QStringLiteral("1"));
        // Put off until the focus event has been handled in full, as that handling can change the
        // selection.
        QTimer::singleShot(0, D1, [d = D1] { d->selectAll(); });
    }
    return Form::eventFilter(o, e);
}

void entrada_estoque::grava() {
    if (!direito(area::Estoque, operacao::Gravar)) return;
    // An empty quantity ends without a message; a text that does not parse is pointed out at the
    // box below.
    if (D1->text().isEmpty()) return;
    // A quantity that is no number would count as nothing in every stock figure.
    if (!Money::parse(D1->text())) {
        recusaCampo(D1, QStringLiteral("A quantidade digitada não é um número."));
        return;
    }
    // nr gets its code once the write has returned. After a failure the form stays open with what
    // was typed.
    if (!tenta(QStringLiteral("Não foi possível gravar o movimento; nada foi alterado."), [&] {
        nr->setText(gravaMovimentoRapido(D4->text(), D2->text(), D1->text(), Option1->isChecked()));
    })) return;
    msg(QStringLiteral("Operação realizada com sucesso."));
    // Copied before the form closes, since closing may destroy the form and aoGravar with it.
    // After descarrega no member may be used, just this local copy.
    const std::function<void()> depois = aoGravar;
    descarrega();
    if (depois) depois();
}

}  // namespace cavoro
