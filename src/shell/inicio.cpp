/*
 * Builds the main window in code, fills it from the data files and runs the commands behind its
 * buttons, tiles and keys. The constructor lays out the widgets, then sets up the command table
 * that names them, the file watchers and the hooks through which other windows reach this one.
 * carrega() then reads the hidden values, the company record, the counters and the user, and stops
 * half-way when the system's short date is refused. Clicks and keys meet in roda(), which notes
 * the form asked for and hands the command on. The reads made while loading go through tenta(), so
 * a failed one leaves a default on the screen.
 */
#include "shell/inicio.h"

#include "common/clock.h"
#include "accounts/arquivos.h"
#include "agenda/arquivos.h"
#include "registers/arquivos.h"
#include "common/avisos.h"
#include "common/dates.h"
#include "common/db.h"
#include "common/ui/icones.h"
#include "common/ui/menubase.h"
#include "common/ui/estilo.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/ui/principal.h"
#include "common/programfolder.h"
#include "common/ui/rights.h"
#include "settings/configuracoes.h"
#include "shell/avisomsn.h"
#include "shell/inicio_regras.h"
#include "shell/menus.h"
#include "shell/totais.h"
#include "common/ui/comandos.h"
#include "common/ui/telas.h"
#include "common/ui/saidas.h"
#include "sales/arquivos.h"
#include "service_orders/arquivos.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

namespace cavoro {
namespace {

const QString kMensagemData = QStringLiteral(
    "Antes de iniciar o uso do software mude o formato da data. (Caminho: Iniciar - Configurações - Painel de "
    "Controle - Configurações Regionais - Data - Estilo de data abreviado = dd/MM/aaaa).");

// A picture of the program folder, or a text in its place when the file is missing.
void figuraOuTexto(QLabel* l, const QString& arquivo, const QString& texto) {
    // QPixmap is null both for a missing file and for one it can't decode, so an unreadable
    // picture also gives way to the text.
    const QPixmap p(caminho(arquivo));
    if (p.isNull()) l->setText(texto);
    else l->setPixmap(p);
}

// Opens the desktop's regional settings, where the desktop has them.
void abreConfiguracaoRegional() {
    // Tried in this order, GNOME first and then KDE. The first program found on the path is
    // started and the search ends; with neither installed nothing opens, and the caller goes on as
    // usual.
    const std::pair<const char*, QStringList> opcoes[] = {
        {"gnome-control-center", {QStringLiteral("region")}},
        {"systemsettings", {QStringLiteral("kcm_regionandlang")}},
    };
    for (const auto& [programa, args] : opcoes) {
        const QString exe = QStandardPaths::findExecutable(QString::fromLatin1(programa));
        if (!exe.isEmpty()) {
            iniciaExterno(exe, args);
            return;
        }
    }
}

// Builds one day tile and hands its counter label back through `contador`, so the caller's member
// points at the label inside the button. The counter shows 000 until recalcula() writes the first
// real value.
Figura* tile(const QString& nomeObj, const QString& titulo, Rotulo*& contador, const QString& nomeContador,
             QWidget* parent) {
    auto* b = new Figura(nomeObj, QString(), parent);
    b->setMinimumSize(170, 120);
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: #1d5fa8; border: none; border-radius: 6px; }"
                                    "QPushButton:hover { background-color: #2a72c4; }"
                                    "QLabel { color: white; background: transparent; }"));
    auto* l = new QVBoxLayout(b);
    auto* t = new QLabel(titulo, b);
    t->setFont(verdana(12, true));
    contador = new Rotulo(nomeContador, {}, b);
    contador->setText(QStringLiteral("000"));
    contador->setFont(verdana(20, true));
    contador->setCursor(Qt::PointingHandCursor);
    cabeSempreNoRotulo(contador);
    auto* h = new QLabel(QStringLiteral("hoje"), b);
    h->setFont(verdana(9, false));
    // The title and "hoje" let the mouse through, so a click on them counts as a click on the
    // tile. The counter keeps its own clicks, which is why the command table names it beside the
    // tile.
    for (QLabel* x : {t, h}) x->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->addWidget(t);
    l->addStretch();
    l->addWidget(contador);
    l->addWidget(h);
    return b;
}

// The key shown in the legend ("Vendas\nF1") is only text. The key itself is bound in comandos_,
// so a change of one needs the same change in the other.
Figura* botaoMenu(const QString& nomeObj, const QString& legenda, QWidget* parent) {
    auto* b = new Figura(nomeObj, legenda, parent);
    b->setMinimumSize(210, 70);
    b->setFont(verdana(13, true));
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: #0b2a5b; color: white; border: none;"
                                    " border-radius: 6px; text-align: left; padding-left: 16px; }"
                                    "QPushButton:hover { background-color: #15407f; }"));
    return b;
}

}  // namespace

// The widgets get a parent here, so Qt deletes them with the window and the raw pointers in the
// class own nothing. The texts set here are placeholders until carrega() runs. The command table
// and the watchers come last because they rely on the controls already existing under their object
// names.
inicio::inicio() : Form(QStringLiteral("inicio")) {
    setWindowTitle(QStringLiteral("Cavoro"));
    // Without a frame there is no title bar from the desktop; Image6, Image21 and Image5 in the
    // top bar do the minimising, maximising and closing.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    resize(1024, 700);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xf2, 0xf4, 0xf7));
    setPalette(pal);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    // Top bar.
    auto* topo = new QWidget(this);
    topo->setAutoFillBackground(true);
    topo->setStyleSheet(QStringLiteral("background-color: #0b2a5b; color: white;"));
    auto* lt = new QHBoxLayout(topo);
    lt->setContentsMargins(16, 8, 8, 8);
    auto* produto = new QLabel(QStringLiteral("Cavoro"), topo);
    produto->setFont(verdana(20, true));
    lt->addWidget(produto);
    lt->addSpacing(30);
    auto* cab = new QVBoxLayout;
    nome = new QLabel(QStringLiteral("Nome da empresa"), topo);
    nome->setObjectName(QStringLiteral("nome"));
    nome->setFont(verdana(15.75, true));
    // A long company name is cut at the marks on the right; it never widens the window past the
    // screen (the close and minimise marks would go with it).
    nome->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    usuario = new QLabel(topo);
    usuario->setObjectName(QStringLiteral("usuario"));
    usuario->setFont(verdana(8.25, true));
    cab->addWidget(nome);
    cab->addWidget(usuario);
    // The stretch of 1 gives the name and user column all the width left over, which the name's
    // Ignored policy needs: its own text asks for none.
    lt->addLayout(cab, 1);
    niver = new Rotulo(QStringLiteral("niver"), {}, topo);
    figuraOuTexto(niver, QStringLiteral("presente.png"), QStringLiteral("Aniversariantes hoje"));
    niver->setToolTip(QStringLiteral("Aniversariantes do dia"));
    niver->setCursor(Qt::PointingHandCursor);
    // Stays hidden until mostraAniversariantes() finds a birthday.
    niver->hide();
    lt->addWidget(niver);
    lt->addSpacing(20);
    Image6 = new Rotulo(QStringLiteral("Image6"), {}, topo);
    poeIcone(Image6, iconeMinimiza(Qt::white), QStringLiteral("Minimizar"), 24);
    Image21 = new Rotulo(QStringLiteral("Image21"), {}, topo);
    poeIcone(Image21, iconeMaximiza(Qt::white), QStringLiteral("Maximizar ou restaurar"), 24);
    Image5 = new Rotulo(QStringLiteral("Image5"), {}, topo);
    poeIcone(Image5, iconeFecha(Qt::white), QStringLiteral("Sair do sistema"), 24);
    for (Rotulo* c : {Image6, Image21, Image5}) {
        c->setCursor(Qt::PointingHandCursor);
        c->setContentsMargins(8, 0, 8, 0);
        lt->addWidget(c, 0, Qt::AlignTop);
    }
    raiz->addWidget(topo);

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->hide();
    raiz->addWidget(Line1);

    auto* corpo = new QHBoxLayout;
    corpo->setContentsMargins(0, 12, 16, 12);
    corpo->setSpacing(16);
    raiz->addLayout(corpo, 1);

    Image4 = new Rotulo(QStringLiteral("Image4"), {}, this);
    figuraOuTexto(Image4, QStringLiteral("whatsapp.png"), QStringLiteral("W\nh\na\nt\ns\nA\np\np"));
    Image4->setToolTip(QStringLiteral("WhatsApp"));
    Image4->setCursor(Qt::PointingHandCursor);
    corpo->addWidget(Image4, 0, Qt::AlignVCenter);

    auto* esquerda = new QVBoxLayout;
    esquerda->setSpacing(12);
    Command4 = botaoMenu(QStringLiteral("Command4"), QStringLiteral("Vendas\nF1"), this);
    Command3 = botaoMenu(QStringLiteral("Command3"), QStringLiteral("Financeiro\nF2"), this);
    Command2 = botaoMenu(QStringLiteral("Command2"), QStringLiteral("Cadastros\nF3"), this);
    Command1 = botaoMenu(QStringLiteral("Command1"), QStringLiteral("Operacional\nF4"), this);
    for (Figura* b : {Command4, Command3, Command2, Command1}) esquerda->addWidget(b);
    esquerda->addStretch();
    auto* ajuda = new QHBoxLayout;
    Image7 = new Rotulo(QStringLiteral("Image7"), {}, this);
    figuraOuTexto(Image7, QStringLiteral("ajuda.png"), QStringLiteral("?"));
    Image7->setToolTip(QStringLiteral("Suporte On-Line"));
    Image7->setCursor(Qt::PointingHandCursor);
    manual = new Rotulo(QStringLiteral("manual"), {}, this);
    manual->setText(QStringLiteral("F10 - MANUAL"));
    manual->setFont(verdana(9, true));
    manual->setCursor(Qt::PointingHandCursor);
    ajuda->addWidget(Image7);
    ajuda->addWidget(manual);
    ajuda->addStretch();
    esquerda->addLayout(ajuda);
    corpo->addLayout(esquerda);

    auto* direita = new QVBoxLayout;
    direita->setSpacing(16);
    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    // Each call also sets one of the pointers n1 to n4, which hold nothing usable before this
    // point. recalcula() writes through them, so it must not run earlier.
    Image8 = tile(QStringLiteral("Image8"), QStringLiteral("Agenda"), n1, QStringLiteral("n1"), this);
    Image13 = tile(QStringLiteral("Image13"), QStringLiteral("Pagar"), n2, QStringLiteral("n2"), this);
    Image10 = tile(QStringLiteral("Image10"), QStringLiteral("Serviço"), n3, QStringLiteral("n3"), this);
    Image12 = tile(QStringLiteral("Image12"), QStringLiteral("Resultados"), n4, QStringLiteral("n4"), this);
    for (Figura* t : {Image8, Image13, Image10, Image12}) tiles->addWidget(t);
    direita->addLayout(tiles);

    auto* centro = new QVBoxLayout;
    Image3 = new Rotulo(QStringLiteral("Image3"), {}, this);
    figuraOuTexto(Image3, QStringLiteral("inicial.jpg"),
                  QStringLiteral("Seja bem-vindo!\n\nAssista às vídeo aulas e aprenda a usar o sistema."));
    Image3->setAlignment(Qt::AlignCenter);
    Image3->setCursor(Qt::PointingHandCursor);
    Check1 = new QCheckBox(QStringLiteral("Não mostrar mais este aviso"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    IMG1 = new QLabel(this);
    IMG1->setObjectName(QStringLiteral("IMG1"));
    IMG1->setAlignment(Qt::AlignCenter);
    centro->addStretch();
    centro->addWidget(Image3, 0, Qt::AlignCenter);
    centro->addWidget(Check1, 0, Qt::AlignCenter);
    centro->addWidget(IMG1, 0, Qt::AlignCenter);
    centro->addStretch();
    direita->addLayout(centro, 1);

    // Qt gives hidden widgets no room in a layout, so this row takes up space only after F7 shows
    // it.
    auto* ocultos = new QHBoxLayout;
    telbase = new QLineEdit(this);
    a1 = new QLineEdit(this);
    a2 = new QLineEdit(this);
    a3 = new QLineEdit(this);
    a4 = new QLineEdit(this);
    const char* nomes[] = {"telbase", "a1", "a2", "a3", "a4"};
    int i = 0;
    // `nomes` and this list must keep the same order, since the names are handed out by position.
    for (QLineEdit* e : {telbase, a1, a2, a3, a4}) {
        e->setObjectName(QString::fromLatin1(nomes[i++]));
        e->hide();
        ocultos->addWidget(e);
    }
    Command5 = new QPushButton(QStringLiteral("Grava"), this);
    Command5->setObjectName(QStringLiteral("Command5"));
    Command5->hide();
    ocultos->addWidget(Command5);
    direita->addLayout(ocultos);
    corpo->addLayout(direita, 1);

    DD1 = new QLineEdit(this);
    DD1->setObjectName(QStringLiteral("DD1"));
    DD1->hide();

    // The window's commands: the four menus, the tiles and their counters, the birthday flag, the
    // help corner. A command that opens a form records it (formPedido) after its rights check.
    const auto menu = [](void (*mostra)()) {
        // The menu functions return nothing, so the wrapper answers true, the answer abreTela()
        // gives for a screen it has opened.
        return [mostra] {
            mostra();
            return true;
        };
    };
    const auto faz = [this](void (inicio::*f)()) {
        // These actions open no form of the program, hence the false. The member pointer is copied
        // into the action, while `this` is only borrowed: the table is a member and goes with the
        // window.
        return [this, f] {
            (this->*f)();
            return false;
        };
    };
    // An entry is found by its control, by its counter label or by its key: a click on Image8 or
    // on n1 opens agenda_inicial, and F12 does the same as a click on niver. Entries that name a
    // screen but have no action are opened by that name in roda(). The last entry has no control
    // and answers to F7 alone. The table must be filled before ligaComandos(), and clicks and keys
    // then refer to an entry by its position.
    comandos_ = {
        {QStringLiteral("Command4"), {}, Qt::Key_F1, {}, true, QStringLiteral("vendas_menu"), {}, menu(mostraVendasMenu)},
        {QStringLiteral("Command3"), {}, Qt::Key_F2, {}, false, QStringLiteral("financeiro"), {}, menu(mostraFinanceiro)},
        {QStringLiteral("Command2"), {}, Qt::Key_F3, {}, false, QStringLiteral("cadastros"), {}, menu(mostraCadastros)},
        {QStringLiteral("Command1"), {}, Qt::Key_F4, {}, false, QStringLiteral("operacional"), {}, menu(mostraOperacional)},
        {QStringLiteral("Image8"), {}, 0, area::Agenda, false, QStringLiteral("agenda_inicial"), QStringLiteral("n1")},
        {QStringLiteral("Image13"), {}, 0, area::ContasAPagar, true, QStringLiteral("pagar_inicial"), QStringLiteral("n2")},
        {QStringLiteral("Image10"), {}, 0, area::OrdServicos, true, QStringLiteral("ordemdeservico"), QStringLiteral("n3")},
        {QStringLiteral("Image12"), {}, 0, area::Resultados, false, QStringLiteral("resultados"), QStringLiteral("n4")},
        {QStringLiteral("niver"), {}, Qt::Key_F12, {}, false, QStringLiteral("niverx")},
        {QStringLiteral("Image3"), {}, 0, {}, false, {}, {}, faz(&inicio::abreVideoAulas)},
        {QStringLiteral("Image4"), {}, 0, {}, false, {}, {}, faz(&inicio::abreWhatsApp)},
        {QStringLiteral("Image7"), {}, Qt::Key_F10, {}, false, {}, {}, faz(&inicio::abreManual)},
        {QStringLiteral("manual"), {}, 0, {}, false, {}, {}, faz(&inicio::abreManual)},
        {{}, {}, Qt::Key_F7, {}, false, {}, {}, faz(&inicio::mostraValoresOcultos)},
    };
    ligaComandos(this, comandos_, [this](int i) { roda(i); });
    connect(Check1, &QCheckBox::clicked, this, &inicio::naoMostrarMais);
    connect(Image6, &Rotulo::clicado, this, &QWidget::showMinimized);
    connect(Image21, &Rotulo::clicado, this, &inicio::maximizaOuRestaura);
    connect(Image5, &Rotulo::clicado, this, [] { encerraPrograma(); });
    connect(Command5, &QPushButton::clicked, this, &inicio::gravaValoresOcultos);

    // A committed change of a file a day counter reads computes that counter again. Another copy's
    // commit, or a file restored or put in place, is found by its version: when the window comes
    // back and while it has the keyboard, every day counter and the birthday flag are worked out
    // again.
    const std::vector<const FileLayout*> arquivos = {&arq::cavoro16(), &arq::cavoro8(), &arq::cavoro14(),
                                                     &arq::cavoro13()};  // n1 to n4
    // The position in the list decides the counter: cavoro8 stands second, index 1, so a change of
    // its file recalculates "n2". Reordering the files without the counters would refresh the
    // wrong tile.
    QStringList arquivosDia;
    for (const FileLayout* a : arquivos) arquivosDia << a->fileName;
    // The names are captured by value because the local list is gone when a change arrives. They
    // are compared without regard to case, and the observer is held by the window, so it ends with
    // it.
    observacao_ = std::make_unique<Observacao>(arquivosDia, [this, arquivosDia](const QString& arquivo) {
        for (int i = 0; i < arquivosDia.size(); ++i)
            if (arquivosDia[i].compare(arquivo, Qt::CaseInsensitive) == 0) recalcula(QStringLiteral("n%1").arg(i + 1));
    });
    // A copy, so that the clients file stays out of arquivosDia, where a fifth position would ask
    // for a counter "n5" that doesn't exist.
    std::vector<const FileLayout*> comClientes = arquivos;
    comClientes.push_back(&arq::cavoro2());  // the birthday flag
    acompanhaArquivos(this, comClientes, [this] {
        for (const char* r : {"n1", "n2", "n3", "n4"}) recalcula(QString::fromLatin1(r));
        mostraAniversariantes();
    }, Seguimento::EnquantoAtiva);
    // The menus and register screens go back to this window and copy its company name.
    defineMostraPrincipal([] {
        // The three hooks keep no pointer to this window. Each looks it up when called and first
        // checks that it is loaded, so a call before that does nothing.
        if (!carregado<inicio>()) return;
        // In front with the keyboard, also over the window that asked (the sale screen's Esc and
        // "Sim": the message closing must not hand the keyboard back to the sale screen).
        poeNaFrente(&form<inicio>());
    });
    // nullopt tells the caller that there is no main window to copy from, which an empty name
    // could not.
    defineNomeDoPrincipal([]() -> std::optional<QString> {
        if (!carregado<inicio>()) return std::nullopt;
        return form<inicio>().nome->text();
    });
    defineEscreveNomeDoPrincipal([](const QString& nome) {
        if (!carregado<inicio>()) return;
        form<inicio>().nome->setText(nome);
        // repaint() draws the new name at once instead of waiting for the event loop.
        form<inicio>().nome->repaint();
    });
}

// The order matters. The start picture and its check box are hidden before carregaEmpresa(), which
// is the one that may show them again. The date test comes before the counters and the greeting,
// so a refused date ends the load without them.
void inicio::carrega() {
    centraliza(this);
    carregaValoresOcultos();
    mostraAniversariantes();
    Image3->hide();
    Check1->hide();
    carregaEmpresa();

    // The test is on length: "05/03/2024" has ten characters and passes, while "5/3/24" has six
    // and ends the program after the message and the regional settings.
    if (!dataCurtaAceita(dataCurtaDoSistema(hoje()))) {
        dialogs().mensagem(kMensagemData);
        abreConfiguracaoRegional();
        // Set before encerraPrograma(), so that whoever called carrega() can see through
        // encerrado() that the load ended the program.
        encerrado_ = true;
        encerraPrograma();
        return;
    }
    for (const char* r : {"n1", "n2", "n3", "n4"}) recalcula(QString::fromLatin1(r));
    mostraUsuario();
    avisos();
}

void inicio::mostraAniversariantes() {
    // When the clients file can't be read the flag is hidden, so one shown earlier doesn't outlive
    // its day.
    if (!tenta([&] { niver->setVisible(aniversarianteNoDia(hoje())); })) niver->hide();
}

// Columns and boxes are shifted by one: telbase takes column a1, box a1 takes column a2, and so on
// up to box a4 with column a5. gravaValoresOcultos() must use the same shift. With no row, or on a
// failed read, the boxes stay as they were.
void inicio::carregaValoresOcultos() {
    tenta([&] {
        Db db = Db::open(arq::cavoro60());
        const auto r = db.first(QStringLiteral("SELECT * FROM cada ORDER BY rowid LIMIT 1"));
        if (!r) return;
        telbase->setText(r->text(QStringLiteral("a1")));
        a1->setText(r->text(QStringLiteral("a2")));
        a2->setText(r->text(QStringLiteral("a3")));
        a3->setText(r->text(QStringLiteral("a4")));
        a4->setText(r->text(QStringLiteral("a5")));
    });
}

// If the record can't be read or is empty, the placeholder name stays and the start picture
// remains hidden. A logo in the record takes the picture's place even when Check1 is "1", and does
// so before its file is looked for.
void inicio::carregaEmpresa() {
    Registro e;
    if (!tenta([&] { e = leEmpresa(); })) return;
    if (e.vazio()) return;
    nome->setText(e[QStringLiteral("nome")]);
    if (e[QStringLiteral("Check1")] == QStringLiteral("1")) {
        Image3->show();
        Check1->show();
    }
    // The logo may be stored as a Windows path. Its backslashes are turned first because QFileInfo
    // splits on them only under Windows: "C:\imagens\logo.png" leaves "logo.png", which is then
    // looked for in fotos.
    const QString logo = e[QStringLiteral("logo")];
    if (!logo.isEmpty()) {
        Image3->hide();
        Check1->hide();
        IMG1->clear();
        // Only the file's own name counts, and only inside the photos folder.
        const QString arquivo = QFileInfo(QString(logo).replace(u'\\', u'/')).fileName();
        const QString p = resolveEm(caminho(QStringLiteral("fotos")), arquivo);
        if (!arquivo.isEmpty() && QFileInfo(p).isFile()) {
            const QPixmap px(p);
            // Scaled to fit 480 by 320 with its proportions kept: a 960 by 320 logo becomes 480 by
            // 160. Smaller pictures are enlarged in the same way.
            if (!px.isNull()) IMG1->setPixmap(px.scaled(QSize(480, 320), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    }
}

void inicio::mostraUsuario() {
    usuario->setText(Sessao::atual().usuario());
    // Without a signed-in user the company name stands alone, centred on the band.
    usuario->setVisible(!usuario->text().isEmpty());
}

// Takes the counter by name, in either case; an unknown name is ignored. The files are opened anew
// for each call, so the value is the one stored now.
void inicio::recalcula(const QString& rotulo) {
    const QDate dia = hoje();
    const QString r = rotulo.toLower();
    Rotulo* alvo = r == u"n1" ? n1 : r == u"n2" ? n2 : r == u"n3" ? n3 : r == u"n4" ? n4 : nullptr;
    if (!alvo) return;
    // The zero goes in before the read, so a failed read shows zero and not the figure of an
    // earlier day or state.
    alvo->setText(r == u"n1" ? QStringLiteral("0") : QStringLiteral("0,00"));
    tenta([&] {
        if (r == u"n1") alvo->setText(QString::number(compromissosDoDia(dia)));
        else if (r == u"n2") alvo->setText(textoTotal(pagarDoDia(dia)));
        else if (r == u"n3") alvo->setText(textoTotal(servicosDoDia(dia)));
        else alvo->setText(textoTotal(vendasDoDia(dia)));
    });
    cabeNoRotulo(alvo);
}

void inicio::avisos() {
    const QDate dia = hoje();
    DD1->setText(mostraData(dia));
    int p = 0, a = 0;
    // Both counts start at 0. If the payables can't be read the appointments aren't tried and both
    // stay 0; if only the appointments fail, p keeps its value.
    tenta([&] {
        pagarDoDia(dia, &p);
        a = compromissosDoDia(dia);
    });
    avisomsn& aviso = form<avisomsn>();
    aviso.acompanha(this);
    aviso.TxtMensagem->setPlainText(textoAvisos(a, p));
}

bool inicio::teclaForm(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) return true;  // the main window stays
    const Comando* c = comandoDaTecla(comandos_, e->key());
    if (!c) return false;
    // The table is contiguous, so the pointer difference is the entry's position: F2 finds the
    // second entry and runs roda(1), the same path as a click on Command3.
    roda(int(c - comandos_.data()));
    return true;
}

void inicio::roda(int i) {
    // A copy, because the action is wrapped below. Wrapping the entry in the table itself would
    // add another layer at each click.
    Comando c = comandos_[i];
    if (!c.tela.isEmpty()) {
        const QString tela = c.tela;
        const std::function<bool()> abre = c.acao ? c.acao : std::function<bool()>([tela] { return abreTela(tela); });
        // The request is recorded inside the action and not here, so a command that executa()
        // turns down leaves formPedido() untouched. The wrapper keeps its own copies of the name
        // and the opener, and passes on the opener's answer.
        c.acao = [this, tela, abre] {
            pede(tela);
            return abre();
        };
    }
    executa(c);
}

// Only shows the boxes; they were filled by carrega(), and what is typed in them counts at once
// for abreWhatsApp() and abreVideoAulas(), which read the boxes and not the file.
void inicio::mostraValoresOcultos() {
    for (QWidget* w : std::initializer_list<QWidget*>{telbase, a1, a2, a3, a4, Command5}) w->show();
}

void inicio::gravaValoresOcultos() {
    // On a failure nothing was written: the message says so and the program stays open, so that
    // nothing typed is lost.
    const bool gravou = tenta([&] {
        Db db = Db::open(arq::cavoro60());
        Transaction tx(db);
        // The lowest rowid is the same row carregaValoresOcultos() reads, so what is saved here is
        // what the next start shows.
        const QVariant id = db.scalar(QStringLiteral("SELECT rowid FROM cada ORDER BY rowid LIMIT 1"));
        if (id.isValid())
            db.update(QStringLiteral("cada"),
                      {{QStringLiteral("a1"), telbase->text()}, {QStringLiteral("a2"), a1->text()},
                       {QStringLiteral("a3"), a2->text()}, {QStringLiteral("a4"), a3->text()},
                       {QStringLiteral("a5"), a4->text()}},
                      QStringLiteral("rowid = ?"), {id});
        tx.commit();
    });
    if (gravou) encerraPrograma();
}

void inicio::abreManual() {
    // The question comes first, so a "no" leaves before the address is even looked up.
    if (!confirma(kConfirmaInternet)) return;
    try {
        abreEndereco(QUrl(enderecoServico(QStringLiteral("manual"))));
    } catch (const DbError&) {
        // The handlers that open pages pass their errors over.
    }
}

void inicio::abreWhatsApp() {
    try {
        QUrl u(enderecoServico(QStringLiteral("whatsapp")));
        // The path and query of the configured address are replaced, so only its scheme and host
        // matter here.
        u.setPath(QStringLiteral("/send"));
        // The number is percent-encoded so that its signs survive in the query: "+55 11" becomes
        // "%2B55%2011", where a bare plus could be read as a space.
        u.setQuery(QStringLiteral("phone=") + QString::fromLatin1(QUrl::toPercentEncoding(telbase->text())),
                   QUrl::StrictMode);
        abreEndereco(u);
    } catch (const DbError&) {
    }
}

void inicio::abreVideoAulas() {
    if (!confirma(QStringLiteral("Acessar  vídeo aulas?"))) return;
    // The address is the text of box a1, which is column a2 of the file; blanks around it are cut
    // off.
    abreEndereco(QUrl(a1->text().trimmed()));
}

void inicio::naoMostrarMais() {
    if (!confirma(QStringLiteral("Confirma operação?"))) return;
    bool gravou = false;
    // There are three ways out: an error stops here, a missing company record gives the message
    // below, and only a stored "0" hides the picture. carregaEmpresa() then finds that "0" at the
    // next start and leaves it hidden.
    if (!tenta([&] { gravou = gravaEmpresa({{QStringLiteral("Check1"), QStringLiteral("0")}}); })) return;
    if (!gravou) {
        dialogs().mensagem(QStringLiteral("O registro da empresa não foi encontrado; nada foi gravado."));
        return;
    }
    Image3->hide();
    Check1->hide();
}

void inicio::maximizaOuRestaura() {
    if (isMaximized()) {
        showNormal();
        Line1->show();
    } else {
        showMaximized();
    }
}

}  // namespace cavoro
