#include "common/ui/estilo.h"
#include "common/ui/erros.h"
#include "common/ui/telafinanceira.h"

#include "common/clock.h"
#include "common/db.h"
#include "common/ui/dialogs.h"
#include "common/ui/principal.h"
#include "common/ui/rights.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace cavoro {
namespace {

const QString kFmtData = QStringLiteral("dd/MM/yyyy");

}  // namespace

// --- the date box

CaixaData::CaixaData(const QString& nome, QWidget* parent, bool hojeAoSair) : QLineEdit(parent) {
    setObjectName(nome);
    regraData(this, hojeAoSair ? SeVazia::Hoje : SeVazia::Fica);
    setInputMask(QStringLiteral("99/99/9999; "));
    QFont f = font();
    f.setPointSizeF(12);
    setFont(f);
    setMinimumWidth(130);
    setMaximumWidth(160);
    // A style sheet, so the focus colour of the other boxes never replaces the orange.
    setStyleSheet(QStringLiteral("QLineEdit { background-color: #FFE0C0 }"));
}

QDate CaixaData::data() const { return QDate::fromString(text(), kFmtData); }

void CaixaData::defineData(const QDate& d) { setText(d.toString(kFmtData)); }

void CaixaData::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // The whole text selected once the click that gave the focus has placed its caret (also when
    // the focus comes with the window).
    if (e->reason() != Qt::PopupFocusReason)
        QTimer::singleShot(0, this, [this] {
            if (hasFocus()) selectAll();
        });
    emit recebeuFoco();
}

// --- the frame

TelaFinanceira::TelaFinanceira(const QString& nomeForm, const QString& tituloForm, const MenuFinanceiro::Variante& v,
                               int larguraTwips, int alturaTwips)
    : Form(nomeForm) {
    setWindowTitle(tituloForm);
    janelaSemMoldura(this, QColor(0xF0, 0xF0, 0xF0), larguraTwips, alturaTwips);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    // The header band: the dark blue part as wide as the side panel, with the close mark at its
    // right end; the title and the company name over the light grey rest.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedHeight(px(1155));
    Image1->setStyleSheet(QStringLiteral("background-color: #E1E1E1;"));
    Image1->setCursor(Qt::PointingHandCursor);
    auto* faixa = new QHBoxLayout(Image1);
    faixa->setContentsMargins(0, 0, 12, 0);
    faixa->setSpacing(0);
    // The dark blue part carries the title in white and the close mark at its right end.
    auto* azul = new QWidget(Image1);
    azul->setFixedWidth(px(4380));
    azul->setStyleSheet(QStringLiteral("background-color: #0F446C;"));
    auto* noAzul = new QHBoxLayout(azul);
    noAzul->setContentsMargins(px(240), 0, 10, 0);
    titulo = new QLabel(tituloForm, azul);
    titulo->setObjectName(QStringLiteral("titulo"));
    titulo->setStyleSheet(QStringLiteral("color: white; font: bold 15pt 'Verdana'; background: transparent;"));
    auto* x = new QLabel(QStringLiteral("x"), azul);
    x->setStyleSheet(QStringLiteral("color: white; font: bold 12pt 'Verdana'; background: transparent;"));
    noAzul->addWidget(titulo, 1);
    noAzul->addWidget(x, 0, Qt::AlignTop);
    faixa->addWidget(azul);
    faixa->addSpacing(px(180));
    nome = new QLabel(Image1);
    nome->setObjectName(QStringLiteral("nome"));
    nome->setStyleSheet(QStringLiteral("color: #404040; font: bold 15pt 'Verdana'; background: transparent;"));
    faixa->addWidget(nome, 1);
    azul->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QLabel* l : {titulo, x, nome}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
    fechaAoClicar(this, Image1);  // a click anywhere on the header band closes the form
    raiz->addWidget(Image1);

    auto* meio = new QHBoxLayout;
    meio->setContentsMargins(0, 0, 0, 0);
    meio->setSpacing(0);
    lado = new MenuFinanceiro(this, v);
    if (lado->Image2) {
        lado->setFixedWidth(px(4380));
        meio->addWidget(lado);
    }
    corpo = new QVBoxLayout;
    corpo->setContentsMargins(12, 8, 12, 8);
    meio->addLayout(corpo, 1);
    raiz->addLayout(meio, 1);
}

void TelaFinanceira::carrega() {
    centraliza(this);
    tenta([&] { nome->setText(nomeDoPrincipal()); });
}

void TelaFinanceira::mostra() {
    poeNaFrente(this);
    // Once the window is on the screen: it takes the keyboard, with the focus in its first field
    // (as the tab order gives it) unless a field of it already has it.
    QTimer::singleShot(50, this, [this] {
        activateWindow();
        focaAoAtivar(10);
    });
}

void TelaFinanceira::focaAoAtivar(int tentativas) {
    // The window system may make the window active a moment later; the focus and the selection
    // are set once it is, so its activation does not come after them.
    if (!isActiveWindow() && tentativas > 0) {
        QTimer::singleShot(50, this, [this, tentativas] { focaAoAtivar(tentativas - 1); });
        return;
    }
    QWidget* f = focusWidget();
    if (!f || !isAncestorOf(f) || !f->isVisible()) {
        if (primeiroCampo) primeiroCampo->setFocus(Qt::OtherFocusReason);
        else focusNextChild();
        f = focusWidget();
    }
    // The first field has its whole text selected, also when it took the focus as the window
    // became active: what is typed replaces it ("0,00" never becomes "0,00150").
    if (auto* l = qobject_cast<QLineEdit*>(f); l && f == primeiroCampo) l->selectAll();
}

bool TelaFinanceira::teclaForm(QKeyEvent* e) { return lado->tecla(e); }

// --- the finance editor

EditorFinanceiro::EditorFinanceiro(const QString& nomeForm, const QString& tituloForm, const MenuFinanceiro::Variante& v,
                                   int larguraTwips, int alturaTwips)
    : TelaFinanceira(nomeForm, tituloForm, v, larguraTwips, alturaTwips) {
    auto* cab = new QHBoxLayout;
    NR = new QLabel(this);
    NR->setObjectName(QStringLiteral("NR"));
    NR->setFont(fonteCaixaCadastro());
    NR->setMinimumWidth(110);
    cab->addWidget(NR);
    cab->addStretch(1);
    std::tie(Command9, Command10, Command11, Command12) =
        botoesNavegacao(this, [this](Movimento m) { navega(int(m)); }, QSize(44, 36), cab).botoes();
    corpo->addLayout(cab);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->tabBar()->setFocusPolicy(Qt::NoFocus);  // a click on a tab moves the focus itself
    corpo->addWidget(SSTab1, 1);
}

void EditorFinanceiro::novo() {
    if (!NR->text().isEmpty()) {
        limpa();
        // A new record starts on its first page, in its first field.
        SSTab1->setCurrentIndex(0);
        if (primeiroCampo) primeiroCampo->setFocus(Qt::OtherFocusReason);
    }
    mostra();
}

void EditorFinanceiro::navega(int movimento) {
    const qint64 linha = carimbo_.chave() == NR->text() ? carimbo_.linha() : 0;
    navegaLinhaRegistro(arquivo(), Movimento(movimento), NR->text(), linha, [this](const QString& cd, qint64 proxima) {
        NR->setText(cd);
        linhaPedida_ = proxima;
        busca();
        linhaPedida_ = 0;
    });
}

}  // namespace cavoro
