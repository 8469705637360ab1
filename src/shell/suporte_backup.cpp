#include "shell/suporte_backup.h"

#include "common/clock.h"
#include "common/db.h"
#include "common/dialogs.h"
#include "common/procedures.h"
#include "common/programfolder.h"
#include "shell/backup_regras.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>

namespace cavoro {
namespace {

QHash<int, QString>& enderecos() {
    static QHash<int, QString> h;
    return h;
}

SaidasSuporte& saidas() {
    static SaidasSuporte s;
    return s;
}

QString& executavel() {
    static QString s;
    return s;
}

int& esperaBloqueio() {
    static int ms = 15000;
    return ms;
}

void abrePagina(PaginaSuporte p) {
    const QUrl u(enderecoSuporte(p), QUrl::StrictMode);
    const QString esquema = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() || (esquema != u"http" && esquema != u"https")) return;
    if (saidas().abrePagina) saidas().abrePagina(u);
    else QDesktopServices::openUrl(u);
}

void abrePasta(const QString& pasta) {
    if (saidas().abrePasta) saidas().abrePasta(pasta);
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(pasta)))
        msg(QStringLiteral("Não foi possível abrir a pasta %1.").arg(QDir::toNativeSeparators(pasta)));
}

// The company name of the settings record, shown in clear. Read only when the file exists, so
// that the screen never creates it.
// TO BE REPLACED at merge by the settings reader (leEmpresa()["nome"] of settings/configuracoes.h).
QString nomeEmpresa() {
    const QString arquivo = caminho(QStringLiteral("cavoro1.Mdb"));
    if (!QFileInfo::exists(arquivo)) return {};
    try {
        const Db db = Db::openExisting(arquivo);
        const auto r = db.first(QStringLiteral("SELECT * FROM empresa"));
        if (!r || !r->has(QStringLiteral("nome"))) return {};
        return codifica(kChaveEmpresa, r->text(QStringLiteral("nome")), 2);
    } catch (const DbError&) {
        return {};
    }
}

constexpr int px(int twips) { return twips / 15; }

const QColor kAzul(0x1f, 0x3a, 0x5f);
const QColor kCinzaBarra(0xe6, 0xe6, 0xe6);
const QColor kLaranja(0xf2, 0x8c, 0x28);

// A picture button: orange, its caption in white on the left and its key on the right.
Figura* botao(QWidget* pai, const QString& objeto, const QString& legenda, const QString& tecla, int x, int y, int alt) {
    auto* b = new Figura(objeto, legenda, pai);
    b->setGeometry(x, y, px(3885), alt);
    b->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:white;border:none;text-align:left;"
                                    "padding-left:14px;font:bold 11pt 'Verdana';}"
                                    "QPushButton:pressed{background:#d9761a;}")
                         .arg(kLaranja.name()));
    if (!tecla.isEmpty()) {
        auto* k = new QLabel(tecla, b);
        k->setAttribute(Qt::WA_TransparentForMouseEvents);
        k->setStyleSheet(QStringLiteral("color:white;font:bold 11pt 'Verdana';background:transparent;"));
        k->setGeometry(b->width() - 50, 0, 40, alt);
        k->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return b;
}

}  // namespace

QString enderecoSuporte(PaginaSuporte p) {
    const QString d = enderecos().value(int(p));
    if (!d.isEmpty()) return d;
    switch (p) {
    case PaginaSuporte::Treinamento: return QStringLiteral("https://loja.cavoro.com.br/treinamento.html");
    case PaginaSuporte::Chamado: return QStringLiteral("https://suporte.cavoro.com.br/");
    case PaginaSuporte::Chat: return QStringLiteral("https://www.cavoro.com.br/chat/chat.php");
    case PaginaSuporte::Duvidas: return QStringLiteral("https://www.cavoro.com.br/duvidas/");
    case PaginaSuporte::BackupXml: return QStringLiteral("https://backupxml.cavoro.com.br/");
    }
    return {};
}

void defineEnderecoSuporte(PaginaSuporte p, const QString& url) {
    if (url.trimmed().isEmpty()) enderecos().remove(int(p));
    else enderecos().insert(int(p), url.trimmed());
}

void defineSaidasSuporte(SaidasSuporte s) { saidas() = std::move(s); }

void abreBackup() {
    suporte_backup& f = form<suporte_backup>();
    f.show();
    f.raise();
    f.activateWindow();
}

FiguraClicavel::FiguraClicavel(const QString& nome, QWidget* parent) : QLabel(parent) { setObjectName(nome); }

void FiguraClicavel::mousePressEvent(QMouseEvent*) { emit clicado(); }

void suporte_backup::defineExecutavel(const QString& caminho) { executavel() = caminho; }
void suporte_backup::defineEsperaBloqueio(int ms) { esperaBloqueio() = ms; }

suporte_backup::suporte_backup() : Form(QStringLiteral("suporte_backup")) {
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::Tool);
    setWindowTitle(QStringLiteral("Suporte"));
    setFixedSize(px(16545), px(10800));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    const int coluna = px(3885);
    const int altBarra = 56;

    // Top bar: a dark blue block above the side column with the title and the close mark, then a
    // light grey band with the company name. Its labels let the clicks through to it.
    Image1 = new FiguraClicavel(QStringLiteral("Image1"), this);
    Image1->setGeometry(0, 0, width(), altBarra);
    {
        QPixmap barra(width(), altBarra);
        barra.fill(kCinzaBarra);
        QPainter p(&barra);
        p.fillRect(0, 0, coluna, altBarra, kAzul);
        p.setPen(QPen(Qt::white, 3));
        const int x = coluna - 30, y = altBarra / 2 - 8;
        p.drawLine(x, y, x + 16, y + 16);
        p.drawLine(x + 16, y, x, y + 16);
        Image1->setPixmap(barra);
    }
    Image1->setCursor(Qt::PointingHandCursor);
    Label17 = new QLabel(QStringLiteral("Suporte"), Image1);
    Label17->setObjectName(QStringLiteral("Label17"));
    Label17->setStyleSheet(QStringLiteral("color:white;font:bold 15.75pt 'Verdana';background:transparent;"));
    Label17->setGeometry(14, 0, coluna - 50, altBarra);
    nome = new QLabel(Image1);
    nome->setObjectName(QStringLiteral("nome"));
    nome->setStyleSheet(QStringLiteral("color:#404040;font:bold 15.75pt 'Verdana';background:transparent;"));
    nome->setGeometry(coluna + 20, 0, width() - coluna - 40, altBarra);
    for (QLabel* l : {Label17, nome}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(Image1, &FiguraClicavel::clicado, this, [this] { descarrega(); });

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(0, altBarra, coluna, height() - altBarra);
    Image2->setStyleSheet(QStringLiteral("background:#d9d9d9;"));

    // Side column: the support menu's five buttons, with short white lines between them.
    const int alt = px(870);
    int y = altBarra + 30;
    Image4 = botao(this, QStringLiteral("Image4"), QStringLiteral("Vídeo Aulas"), QStringLiteral("F1"), 0, y, alt);
    Image3 = botao(this, QStringLiteral("Image3"), QStringLiteral("Chamado Técnico"), QStringLiteral("F2"), 0, y += alt + 2, alt);
    Image5 = botao(this, QStringLiteral("Image5"), QStringLiteral("Chat"), QStringLiteral("F3"), 0, y += alt + 2, alt);
    Image7 = botao(this, QStringLiteral("Image7"), QStringLiteral("Dúvidas Frequentes"), QStringLiteral("F4"), 0, y += alt + 2, alt);
    Image11 = botao(this, QStringLiteral("Image11"), QStringLiteral("Backup"), QStringLiteral("F6"), 0, y += alt + 2, alt);
    Label1 = new QLabel(QStringLiteral("Esc - volta"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color:#404040;font:9.75pt 'Verdana';background:transparent;"));
    Label1->setGeometry(14, y + alt + 12, coluna - 28, 20);

    // The backup's own buttons, right of the column.
    const int x = coluna + 30;
    const int altB = px(900);
    y = altBarra + 30;
    Image6 = botao(this, QStringLiteral("Image6"), QStringLiteral("Realizar backup"), {}, x, y, altB);
    Image8 = botao(this, QStringLiteral("Image8"), QStringLiteral("Abrir pasta backup"), {}, x, y + altB + 12, altB);
    Image10 = botao(this, QStringLiteral("Image10"), QStringLiteral("Backup XML"), {}, x, y + 2 * (altB + 12), altB);

    const int xd = x + coluna + 30;
    Label2 = new QLabel(QStringLiteral("Local onde será  realizado o backup:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("color:#808080;font:10pt 'Arial';"));
    Label2->setGeometry(xd, y, 400, 22);
    A1 = new QLineEdit(this);
    A1->setObjectName(QStringLiteral("A1"));
    A1->setStyleSheet(QStringLiteral("color:#808080;font:10pt 'Verdana';"));
    A1->setGeometry(xd, y + 26, width() - xd - 120, 28);
    QTDE = new QLineEdit(this);
    QTDE->setObjectName(QStringLiteral("QTDE"));
    QTDE->setGeometry(width() - 110, y + 26, 80, 28);
    QTDE->setAlignment(Qt::AlignRight);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(xd, y + 70, width() - xd - 30, 200);
    List1->addItems({QStringLiteral("Instruções:"), QString(),
                     QStringLiteral("Recomendamos realizar o backup no final de todos os dias."),
                     QStringLiteral("Para isso basta clicar no botão acima Realizar Backup."),
                     QStringLiteral("Além do procedimento do backup é  de suma importância "),
                     QStringLiteral("fazer uma cópia da pasta toda do software em um pendrive."),
                     QStringLiteral("É de responsabilidade do cliente manter o backup atualizado.")});

    connect(Image4, &QPushButton::clicked, this, [] { abrePagina(PaginaSuporte::Treinamento); });
    connect(Image3, &QPushButton::clicked, this, [] { abrePagina(PaginaSuporte::Chamado); });
    connect(Image5, &QPushButton::clicked, this, [] { abrePagina(PaginaSuporte::Chat); });
    connect(Image7, &QPushButton::clicked, this, [] { abrePagina(PaginaSuporte::Duvidas); });
    connect(Image10, &QPushButton::clicked, this, [] { abrePagina(PaginaSuporte::BackupXml); });
    connect(Image8, &QPushButton::clicked, this, [] { abrePasta(pastaPrograma()); });
    connect(Image6, &QPushButton::clicked, this, [this] { realizaBackup(); });
}

void suporte_backup::carrega() {
    centraliza(this);
    nome->setText(nomeEmpresa());
    QTDE->setText(QStringLiteral("0"));
    A1->setText(QDir::toNativeSeparators(pastaDoBackup(pastaPrograma(), hoje())));
}

bool suporte_backup::teclaForm(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F1: Image4->click(); return true;
    case Qt::Key_F2: Image3->click(); return true;
    case Qt::Key_F3: Image5->click(); return true;
    case Qt::Key_F4: Image7->click(); return true;
    case Qt::Key_Escape: descarrega(); return true;
    default: return false;
    }
}

void suporte_backup::realizaBackup() {
    ampulheta();
    OpcoesBackup op;
    op.pastaPrograma = pastaPrograma();
    op.dia = hoje();  // the day of the click, whatever the path box shows
    op.executavel = executavel().isEmpty() ? QCoreApplication::applicationFilePath() : executavel();
    op.esperaMs = esperaBloqueio();
    // The count goes on from what the box shows: a second backup in one opening adds to it.
    const qint64 antes = QTDE->text().toLongLong();
    op.aCadaArquivo = [this, antes](int n) {
        QTDE->setText(QString::number(antes + n));
        QTDE->repaint();
    };
    const ResultadoBackup r = fazBackup(op);
    cursorNormal();
    msg(mensagemBackup(r));
}

}  // namespace cavoro
