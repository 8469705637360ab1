/*
 * Builds the frame the menus share and drives it from a table of commands and a table of counters.
 * montaComandos lays out the side pictures and tiles; their clicks, and the keys taken by
 * teclaForm, end in roda, which runs a command by its index. montaContadores registers for file
 * changes, which lead through recalcula to preenche, where the label is written and its font
 * fitted. Since the clicks hold indices into comandos_, that table must keep its order once the
 * menu is wired.
 */
#include "common/ui/menubase.h"

#include "common/ui/telas.h"

#include "common/ui/erros.h"
#include "common/ui/principal.h"
#include "common/ui/releitura.h"
#include "common/ui/rights.h"

#include <QFontMetrics>
#include <algorithm>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QMouseEvent>

namespace cavoro {

Rotulo::Rotulo(const QString& nome, const QString& texto, QWidget* parent) : QLabel(texto, parent) {
    setObjectName(nome);
}

// Accepting the press keeps it from going on to the parent. A counter label sits inside its tile,
// so pressing the counter emits only the counter's clicado, not the tile's as well.
void Rotulo::mousePressEvent(QMouseEvent* e) {
    e->accept();
    emit clicado();
}

// Measures the text at the design size and goes down a point at a time until it fits. With a
// design of 18pt, if 18 and 17 are too wide and 16 fits, the label gets 16.
void cabeNoRotulo(QLabel* l) {
    if (!l) return;
    static const QRegularExpression tamanho(QStringLiteral("(\\d+)pt"));
    const QString estilo = l->styleSheet();
    const QRegularExpressionMatch m = tamanho.match(estilo);
    // The size of the style sheet, or else of the label's own font.
    const int atual = m.hasMatch() ? m.captured(1).toInt() : l->font().pointSize();
    // A font set in pixels reports -1 as its point size, which leaves nothing to scale.
    if (atual <= 0) return;
    // The first size seen is kept on the label as a property, 0 meaning not recorded yet. Each
    // later call starts from it, so a label shrunk from 18pt to 14pt for a long figure grows back
    // for a short one.
    int maximo = l->property("ptDoDesenho").toInt();
    if (maximo == 0) {
        maximo = atual;
        l->setProperty("ptDoDesenho", maximo);
    }
    // Applies the style sheet to the widget first, so that the family and weight measured are
    // those drawn.
    l->ensurePolished();
    QFont f = l->font();
    // The margin counts on both sides and 2 pixels stay spare: a label 160 pixels wide with no
    // margin has 158 for text.
    const int largura = l->width() - 2 * l->margin() - 2;
    int pt = maximo;
    for (; pt > 7; --pt) {
        f.setPointSize(pt);
        if (QFontMetrics(f).horizontalAdvance(l->text()) <= largura) break;
    }
    // Leaves the label alone when the size stays the same, sparing it a new style sheet and the
    // restyling that goes with it.
    if (pt == atual) return;
    if (!m.hasMatch()) {
        l->setFont(f);
        return;
    }
    // A font in the style sheet wins over setFont, so the size is changed inside the sheet; only
    // the digits are replaced and the rest stays as it was.
    QString novo = estilo;
    novo.replace(m.capturedStart(1), m.capturedLength(1), QString::number(pt));
    l->setStyleSheet(novo);
}

namespace {

// Fits its label's text again whenever the label's width changes (a window laid out, maximised).
class CabeAoRedimensionar : public QObject {
public:
    using QObject::QObject;
    // The cast relies on the filter being installed on labels only. Returning false lets the label
    // handle the event too.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize) cabeNoRotulo(static_cast<QLabel*>(o));
        return false;
    }
};

}  // namespace

void cabeSempreNoRotulo(QLabel* rotulo) {
    // The filter is a child of the label and is deleted with it. Each call adds another filter, so
    // one call per label is enough.
    rotulo->installEventFilter(new CabeAoRedimensionar(rotulo));
    cabeNoRotulo(rotulo);
}

namespace {
const QString kEstiloBotao = QStringLiteral(
    "QPushButton { background: #e8741c; color: white; border: none; text-align: left; padding-left: 14px;"
    " font: bold 12pt 'Verdana'; }"
    "QPushButton:hover { background: #f08a34; }");
}  // namespace

MenuBase::MenuBase(const QString& nomeForm, const QString& titulo, int larguraTwips, int alturaTwips,
                   const QString& nomeBarra)
    : Form(nomeForm) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(px(larguraTwips), px(alturaTwips));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // Siblings created later are drawn above earlier ones: the bar comes first so that the heading
    // and the name lie over it, and the side panel comes before the hint and the buttons.
    barra = new Rotulo(nomeBarra, QStringLiteral("  x"), this);
    barra->setGeometry(0, 0, width(), px(1155));
    barra->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    barra->setStyleSheet(QStringLiteral("background: #1f3b63; color: white; font: bold 14pt 'Verdana';"));
    barra->setCursor(Qt::PointingHandCursor);
    connect(barra, &Rotulo::clicado, this, [this] { descarrega(); });

    Label17 = new QLabel(titulo, this);
    Label17->setObjectName(QStringLiteral("Label17"));
    Label17->setGeometry(px(360), px(420), px(3900), px(500));
    Label17->setStyleSheet(QStringLiteral("color: white; font: bold 15pt 'Verdana';"));
    // Lets a press on the heading reach the bar beneath, so it closes the menu too.
    Label17->setAttribute(Qt::WA_TransparentForMouseEvents);

    nome = new QLabel(this);
    nome->setObjectName(QStringLiteral("nome"));
    // Starts at 4560 and is 4800 narrower than the window, which leaves 240 twips free at the
    // right.
    nome->setGeometry(px(4560), px(420), width() - px(4800), px(500));
    nome->setStyleSheet(QStringLiteral("color: white; font: bold 15pt 'Verdana';"));
    nome->setAttribute(Qt::WA_TransparentForMouseEvents);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(0, px(1155), px(4365), height() - px(1155));
    Image2->setStyleSheet(QStringLiteral("background: #d9d9d9;"));

    Label1 = new QLabel(QStringLiteral("Esc - volta"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: #404040; font: 9.75pt 'Verdana';"));
    // A provisional place, under six buttons, until montaComandos knows how many there are.
    dicaEsc(6);
}

// Uses the same 960-twip step as botao, so the hint stands where the next button would start:
// after 3 buttons it is at 4200, while the last one begins at 3240 and ends at 4110.
void MenuBase::dicaEsc(int linhas) { Label1->setGeometry(px(240), px(1320 + 960 * linhas), px(3885), px(300)); }

Figura* MenuBase::botao(const QString& objeto, const QString& legenda, const QString& tecla, int linha) {
    auto* b = new Figura(objeto, legenda + QStringLiteral("   |  ") + tecla, this);
    b->setGeometry(px(240), px(1320 + 960 * linha), px(3885), px(870));
    b->setStyleSheet(kEstiloBotao);
    return b;
}

// Tiles are 2760 twips wide on a step of 2940, which leaves gaps of 180. The counter is a child of
// the tile, so its position is relative to the tile; rotulo may be null when the caller does not
// need it.
Rotulo* MenuBase::ladrilho(const QString& objeto, const QString& legenda, const QColor& cor, int coluna,
                           const QString& contador, Rotulo** rotulo, const QString& sob) {
    auto* t = new Rotulo(objeto, legenda, this);
    t->setGeometry(px(4680 + 2940 * coluna), px(1560), px(2760), px(2265));
    t->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    t->setMargin(10);
    t->setCursor(Qt::PointingHandCursor);
    t->setStyleSheet(QStringLiteral("background: %1; color: white; font: bold 13pt 'Verdana';").arg(cor.name()));
    auto* n = new Rotulo(contador, QStringLiteral("000"), t);
    n->setGeometry(px(240), px(120), px(2400), px(600));
    n->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The tile's style sheet has no selector and so reaches its children as well; the counter
    // states its own background and font to override it.
    n->setStyleSheet(QStringLiteral("background: transparent; color: white; font: bold 18pt 'Verdana';"));
    if (!sob.isEmpty()) {
        auto* s = new QLabel(sob, t);
        s->setGeometry(px(240), px(720), px(2400), px(300));
        s->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        s->setStyleSheet(QStringLiteral("background: transparent; color: white; font: 9pt 'Verdana';"));
        s->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (rotulo) *rotulo = n;
    return t;
}

// Writes every label that carries the name, whereas texto reads just the first one found.
void MenuBase::escreve(const QString& rotulo, const QString& texto) {
    for (QLabel* l : findChildren<QLabel*>(rotulo))
        if (l->objectName() == rotulo) {
            l->setText(texto);
            cabeNoRotulo(l);
        }
}

QString MenuBase::texto(const QString& rotulo) const {
    const QLabel* l = findChild<QLabel*>(rotulo);
    return l ? l->text() : QString();
}

void MenuBase::montaSuporte() {
    // The company name stands on the light band of the top bar, in dark grey.
    nome->setStyleSheet(QStringLiteral("color: #404040; font: bold 15.75pt 'Verdana'; background: #e6e6e6;"));
    // The two stops 0.001 apart give a hard edge between the dark part and the light band instead
    // of a fade.
    barra->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, x2:1, stop:0 #1f3b63, stop:0.263 #1f3b63,"
                                        " stop:0.264 #e6e6e6, stop:1 #e6e6e6); color: white; font: bold 14pt 'Verdana';"));
    barra->setText(QString());
    auto* fecha = new QLabel(QStringLiteral("x"), barra);
    fecha->setGeometry(px(3960), px(60), px(360), px(400));
    fecha->setStyleSheet(QStringLiteral("color: white; font: bold 14pt 'Verdana'; background: transparent;"));
    // A press on the "x" falls through to the bar, whose click already closes the menu.
    fecha->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Meant to run once per menu: it adds buttons and tiles without removing earlier ones.
void MenuBase::montaComandos(Comandos comandos, const std::vector<Ladrilho>& ladrilhos, bool colunaLateral) {
    comandos_ = std::move(comandos);
    int linha = 0;
    for (int i = 0; i < int(comandos_.size()); ++i) {
        const Comando& c = comandos_[i];
        if (c.figura.isEmpty() || !colunaLateral) continue;
        // linha counts only the rows shown, while i stays the command's index: if the second of
        // three commands has no picture, commands 0 and 2 take rows 0 and 1.
        ligaFigura(botao(c.figura, c.legenda, nomeDaTecla(c.tecla), linha++), i);
    }
    if (linha > 0) dicaEsc(linha);
    for (int coluna = 0; coluna < int(ladrilhos.size()); ++coluna) {
        const Ladrilho& l = ladrilhos[coluna];
        Rotulo* n = nullptr;
        Rotulo* t = ladrilho(l.objeto, l.legenda, l.cor, coluna, l.contador, &n, l.sob);
        const Comando* c = comandoDoContador(comandos_, l.contador);
        if (!c) continue;
        // The pointer must come from comandos_ itself for this subtraction to give an index; the
        // parameter has been moved from by now.
        const int i = int(c - comandos_.data());
        connect(t, &Rotulo::clicado, this, [this, i] { roda(i); });
        // The counter keeps its own presses, so without this connection a click on the number does
        // nothing.
        if (l.contadorRoda) connect(n, &Rotulo::clicado, this, [this, i] { roda(i); });
    }
}

void MenuBase::ligaFigura(Figura* f, int i) {
    connect(f, &QPushButton::clicked, this, [this, i] { roda(i); });
}

// Returns whether the command opened something. The menu unloads only in that case, and after the
// new screen is up; a refused command leaves it in place.
bool MenuBase::roda(int i) {
    if (i < 0 || i >= int(comandos_.size())) return false;
    const bool aberto = executa(comandos_[i]);
    if (aberto && descarregaAposAbrir) descarrega();
    return aberto;
}

// Esc is tested before the table, so a command given that key would never run. A key found in the
// table counts as taken even when its command opens nothing.
bool MenuBase::teclaForm(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        if (escDescarrega) descarrega();
        else mostraPrincipal();
        return true;
    }
    const Comando* c = comandoDaTecla(comandos_, e->key());
    if (!c) return false;
    roda(int(c - comandos_.data()));
    return true;
}

// Stores the table and sets up two ways of noticing changes, but computes nothing. Only the files
// in arquivos go to the observer of this copy's commits; those in historia are followed by version
// alone. The callbacks read contadores_, so it is filled first.
void MenuBase::montaContadores(std::vector<Contador> contadores) {
    contadores_ = std::move(contadores);
    QStringList nomes;
    std::vector<const FileLayout*> arquivos;
    const auto junta = [&arquivos](const FileLayout* a) {
        if (std::find(arquivos.begin(), arquivos.end(), a) == arquivos.end()) arquivos.push_back(a);
    };
    for (const Contador& c : contadores_) {
        for (const FileLayout* a : c.arquivos) {
            nomes << a->fileName;
            junta(a);
        }
        for (const FileLayout* h : c.historia) junta(h);
    }
    // Another copy's commit, a file restored or put in place announce nothing here: the menu
    // brought back, or looking while it has the keyboard, finds their versions changed and
    // computes every counter again (a figure over a history is kept while its files stay the
    // same), so a menu never shows the figures of before.
    if (!arquivos.empty()) acompanhaArquivos(this, arquivos, [this] { recalculaTodos(); }, Seguimento::EnquantoAtiva);
    observacao_ = std::make_unique<Observacao>(nomes, [this](const QString& arquivo) {
        for (const Contador& c : contadores_)
            for (const FileLayout* a : c.arquivos)
                if (a->fileName.compare(arquivo, Qt::CaseInsensitive) == 0) {
                    recalcula(c.rotulo);
                    // One matching file is enough; going on could compute the same counter twice.
                    break;
                }
    });
}

void MenuBase::recalcula(const QString& rotulo) {
    for (const Contador& c : contadores_)
        if (c.rotulo == rotulo)
            if (QLabel* l = findChild<QLabel*>(rotulo)) preenche(l, c);
}

void MenuBase::recalculaTodos() {
    for (const Contador& c : contadores_) recalcula(c.rotulo);
}

void MenuBase::preenche(QLabel* rotulo, const std::function<QString()>& calcula) {
    // A count that cannot be read leaves its label empty; the error is shown the one way.
    QString texto;
    if (tenta([&] { texto = calcula(); })) rotulo->setText(texto);
    else rotulo->clear();
}

// Without a history the figure is computed at once. With one it is requested from pedeFigura and
// may be worked out off the screen's thread, so such a calcula must not touch widgets.
void MenuBase::preenche(QLabel* rotulo, const Contador& c) {
    if (c.historia.empty()) {
        preenche(rotulo, c.calcula);
        cabeNoRotulo(rotulo);
        return;
    }
    // Turns null if the label is deleted before the answer comes; atual tests it before reading
    // the property.
    QPointer<QLabel> l = rotulo;
    // Only the latest request writes the label: an earlier one still running may end after it.
    const int pedido = rotulo->property("pedidoDeFigura").toInt() + 1;
    // If request 5 is made while 4 is still running, the answer to 4 finds 5 here and is dropped,
    // errors included.
    rotulo->setProperty("pedidoDeFigura", pedido);
    const auto atual = [l, pedido] { return l && l->property("pedidoDeFigura").toInt() == pedido; };
    const bool pronta = pedeFigura(
        {objectName() + u'.' + c.rotulo, c.historia, c.calcula}, rotulo,
        [l, atual](const QString& texto) {
            if (!atual()) return;
            l->setText(texto);
            cabeNoRotulo(l);
        },
        [l, atual](const QString& erro) {
            if (!atual()) return;
            l->clear();
            mostraErro(QString(), erro);
        });
    // Shown only when the figure is not ready, so a value already written is not replaced by the
    // placeholder.
    if (!pronta) rotulo->setText(QStringLiteral("…"));
}

void MenuBase::preencheNome(const std::function<QString()>& le) { preenche(nome, le); }

}  // namespace cavoro
