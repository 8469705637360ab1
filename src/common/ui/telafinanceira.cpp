#include "common/ui/telafinanceira.h"

#include "common/clock.h"
#include "common/db.h"
#include "common/ui/dialogs.h"
#include "common/ui/principal.h"
#include "common/ui/rights.h"
#include "common/ui/telas.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace cavoro {
namespace {

using A = AcaoFinanceira;

const std::array<DestinoFinanceiro, 7> kDestinos{{
    {"F1", "Caixa", "caixa_inicial", "CAIXA", false},
    {"F2", "Fluxo de caixa", "fluxo", "FLUXO DE CAIXA", false},
    {"F3", "Contas a pagar", "pagar_inicial", "CONTAS A PAGAR", true},
    {"F4", "Contas a receber", "receber_inicial", "CONTAS A  RECEBER", true},
    {"F5", "Recibo avulso", "recibo_inicial", "RECIBO AVULSO", true},
    {"F6", "Resultados", "resultados", "RESULTADOS", false},
    {"F7", "Boleto bancário", "boleto", "BOLETO BANCÁRIO", false},
}};

const QString kFmtData = QStringLiteral("dd/MM/yyyy");

// A click anywhere on the header band closes the form.
class FechaAoClicar : public QObject {
public:
    FechaAoClicar(Form* form, QObject* parent) : QObject(parent), form_(form) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) {
            form_->descarrega();
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    Form* form_;
};

// The pictures of the three list forms, of the editors and of the bank slip, in key order.
constexpr std::array<const char*, 7> kNomesLista{"Image11", "Image4", "Image5", "Image7", "Image8", "Image9", "Image3"};
constexpr std::array<const char*, 7> kNomesEditor{"Image3", "Image4", "Image5", "Image7", "Image8", "Image9", "Image12"};
constexpr std::array<const char*, 7> kSemFiguras{};

}  // namespace

const std::array<DestinoFinanceiro, 7>& destinosFinanceiros() { return kDestinos; }

bool abreDestinoFinanceiro(int indice) {
    if (indice < 0 || indice >= int(kDestinos.size())) return false;
    const DestinoFinanceiro& d = kDestinos[size_t(indice)];
    return abreComDireito(QString::fromUtf8(d.area), d.ampulheta, QString::fromLatin1(d.tela));
}

VarianteFinanceira VarianteFinanceira::padrao(std::array<const char*, 7> nomes, int propria, AcaoFinanceira fig,
                                              AcaoFinanceira tec) {
    VarianteFinanceira v;
    v.figuras = nomes;
    v.figura.fill(A::Abre);
    v.tecla.fill(A::Abre);
    v.figura[size_t(propria)] = fig;
    v.tecla[size_t(propria)] = tec;
    return v;
}

VarianteFinanceira VarianteFinanceira::caixaInicial() { return padrao(kNomesLista, 0, A::Nada, A::Nada); }
VarianteFinanceira VarianteFinanceira::caixaGrava() { return padrao(kNomesEditor, 0, A::Fecha, A::Fecha); }
VarianteFinanceira VarianteFinanceira::reciboInicial() { return padrao(kNomesLista, 4, A::Nada, A::Nada); }
VarianteFinanceira VarianteFinanceira::reciboGrava() { return padrao(kNomesEditor, 4, A::Fecha, A::Nada); }
VarianteFinanceira VarianteFinanceira::receberInicial() { return padrao(kSemFiguras, 3, A::Nada, A::Nada); }
VarianteFinanceira VarianteFinanceira::receberGrava() { return padrao(kSemFiguras, 3, A::Nada, A::Fecha); }
VarianteFinanceira VarianteFinanceira::boleto() {
    return padrao({"Image4", "Image3", "Image5", "Image7", "Image8", "Image9", "Image10"}, 6, A::Nada, A::Nada);
}
VarianteFinanceira VarianteFinanceira::pagarInicial() { return padrao(kNomesLista, 2, A::Nada, A::Nada); }
VarianteFinanceira VarianteFinanceira::pagarGrava() { return padrao(kNomesEditor, 2, A::Fecha, A::Fecha); }
VarianteFinanceira VarianteFinanceira::fluxo() { return padrao(kNomesLista, 1, A::Nada, A::Nada); }

// --- the date box

CaixaData::CaixaData(const QString& nome, QWidget* parent) : QLineEdit(parent) {
    setObjectName(nome);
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

QDate CaixaData::aplicaRegra() {
    if (!data().isValid()) defineData(hoje());
    return data();
}

void CaixaData::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // The whole text selected once the click that gave the focus has placed its caret.
    if (focoDoUsuario(e))
        QTimer::singleShot(0, this, [this] {
            if (hasFocus()) selectAll();
        });
    emit recebeuFoco();
}

void CaixaData::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (focoDoUsuario(e)) aplicaRegra();
}

// --- the frame

TelaFinanceira::TelaFinanceira(const QString& nomeForm, const QString& tituloForm, const VarianteFinanceira& v,
                               bool comMenu, int larguraTwips, int alturaTwips)
    : Form(nomeForm), v_(v) {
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
    auto* azul = new QLabel(QStringLiteral("x  "), Image1);
    azul->setFixedWidth(px(4380));
    azul->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    azul->setStyleSheet(QStringLiteral("background-color: #0F446C; color: white; font: bold 14pt 'Verdana';"));
    faixa->addWidget(azul);
    faixa->addSpacing(16);
    titulo = new QLabel(tituloForm, Image1);
    titulo->setObjectName(QStringLiteral("titulo"));
    titulo->setStyleSheet(QStringLiteral("color: #0F446C; font: bold 18pt 'Verdana'; background: transparent;"));
    faixa->addWidget(titulo);
    faixa->addSpacing(40);
    nome = new QLabel(Image1);
    nome->setObjectName(QStringLiteral("nome"));
    nome->setStyleSheet(QStringLiteral("color: #404040; font: bold 12pt 'Verdana'; background: transparent;"));
    faixa->addWidget(nome, 1);
    for (QLabel* l : {azul, titulo, nome}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
    Image1->installEventFilter(new FechaAoClicar(this, Image1));
    raiz->addWidget(Image1);

    auto* meio = new QHBoxLayout;
    meio->setContentsMargins(0, 0, 0, 0);
    meio->setSpacing(0);
    if (comMenu) {
        Image2 = new QWidget(this);
        Image2->setObjectName(QStringLiteral("Image2"));
        Image2->setFixedWidth(px(4380));
        Image2->setAutoFillBackground(true);
        QPalette p = Image2->palette();
        p.setColor(QPalette::Window, QColor(0xC8, 0xC8, 0xC8));
        Image2->setPalette(p);
        for (size_t i = 0; i < kDestinos.size(); ++i) {
            if (!v_.figuras[i]) continue;
            const DestinoFinanceiro& d = kDestinos[i];
            auto* b = new Figura(QString::fromLatin1(v_.figuras[i]), QString(), Image2);
            b->setGeometry(px(240), px(120 + 960 * int(i)), px(3885), px(870));
            b->setStyleSheet(QStringLiteral("QPushButton { background: #7F65A2; border: none; }"));
            auto* bl = new QHBoxLayout(b);
            bl->setContentsMargins(14, 0, 14, 0);
            for (const QString& t : {QString::fromUtf8(d.legenda), QString::fromLatin1(d.tecla)}) {
                auto* l = new QLabel(t, b);
                l->setStyleSheet(QStringLiteral("color: white; font: bold 12pt 'Verdana'; background: transparent;"));
                l->setAttribute(Qt::WA_TransparentForMouseEvents);
                bl->addWidget(l);
                if (bl->count() == 1) bl->addStretch(1);
            }
            b->setAccessibleName(QString::fromUtf8(d.legenda));
            const int indice = int(i);
            connect(b, &QPushButton::clicked, this, [this, indice] { cliqueMenu(indice); });
            figuras_[i] = b;
        }
        dica = new QLabel(QStringLiteral("Esc - volta"), Image2);
        dica->setObjectName(QStringLiteral("Label1"));
        dica->setGeometry(px(240), px(120 + 960 * 7), px(3885), px(300));
        dica->setStyleSheet(QStringLiteral("color: #303030; font: bold 10pt 'Verdana';"));
        meio->addWidget(Image2);
    }
    corpo = new QVBoxLayout;
    corpo->setContentsMargins(12, 8, 12, 8);
    meio->addLayout(corpo, 1);
    raiz->addLayout(meio, 1);
}

void TelaFinanceira::carrega() {
    centraliza(this);
    try {
        nome->setText(nomeDoPrincipal());
    } catch (const DbError& e) {
        msg(e.mensagem);
    }
}

void TelaFinanceira::mostra() {
    show();
    raise();
    activateWindow();
}

void TelaFinanceira::age(int indice, AcaoFinanceira a) {
    switch (a) {
    case A::Nada: return;
    case A::Fecha: descarrega(); return;
    case A::Abre:
        // Only this form goes: a list left behind its editor stays loaded.
        if (abreDestinoFinanceiro(indice)) descarrega();
        return;
    }
}

void TelaFinanceira::cliqueMenu(int indice) { age(indice, v_.figura[size_t(indice)]); }
void TelaFinanceira::teclaMenu(int indice) { age(indice, v_.tecla[size_t(indice)]); }

bool TelaFinanceira::teclaForm(QKeyEvent* e) {
    const int k = e->key();
    if (k == Qt::Key_Escape) {
        mostraPrincipal();
        return true;
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F7) {
        teclaMenu(k - Qt::Key_F1);
        return true;
    }
    return false;
}

}  // namespace cavoro
