/*
 * Runs the backup screen: four support pages in the side column, and three large buttons that
 * start the backup, open the program folder and open the XML backup page. The load step resets the
 * file count and shows the folder for the current day. A click on the backup button gathers the
 * options, hands them to fazBackup() and updates the count through a callback while the copy runs.
 * The folder opener, the executable path and the lock wait live in function statics shared by all
 * instances and are read at the click, so they can be replaced after the screen is built.
 */
#include "shell/suporte_backup.h"

#include "common/clock.h"
#include "common/ui/dialogs.h"
#include "common/programfolder.h"
#include "shell/backup_regras.h"
#include "settings/configuracoes.h"
#include "settings/enderecos.h"
#include "shell/totais.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>

namespace cavoro {
namespace {

// Returns a reference to a static created on first use, so the setter and the reader share one
// value. An empty function means the desktop opens the folder.
std::function<void(const QString&)>& abridorPasta() {
    static std::function<void(const QString&)> f;
    return f;
}

// While this is empty, realizaBackup() takes the path of the running application.
QString& executavel() {
    static QString s;
    return s;
}

// In milliseconds: 15000 is a wait of 15 seconds.
int& esperaBloqueio() {
    static int ms = 15000;
    return ms;
}

// A replacement opener returns nothing, so the failure message can appear only when the desktop
// call reports false.
void abrePasta(const QString& pasta) {
    if (abridorPasta()) abridorPasta()(pasta);
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(pasta)))
        msg(QStringLiteral("Não foi possível abrir a pasta %1.").arg(QDir::toNativeSeparators(pasta)));
}

const QString kEstiloBotao = QStringLiteral(
    "QPushButton { background: #e8741c; color: white; border: none; text-align: left; padding-left: 14px;"
    " font: bold 12pt 'Verdana'; }"
    "QPushButton:hover { background: #f08a34; }");

}  // namespace

// A database error while reading the setting falls back to the default address, so the button
// still has a page to open. Other exceptions pass through to the caller.
QString enderecoBackupXml() {
    try {
        return enderecoServico(QStringLiteral("backup_xml"));
    } catch (const DbError&) {
        return enderecoServicoPadrao(QStringLiteral("backup_xml"));
    }
}

void defineEnderecoBackupXml(const QString& url) { defineEnderecoServico(QStringLiteral("backup_xml"), url); }

void defineAbridorPasta(std::function<void(const QString&)> abre) { abridorPasta() = std::move(abre); }

// The result is true whenever mostraMenu returns; the support menu relies on it to decide whether
// to unload itself.
bool abreBackup() {
    mostraMenu<suporte_backup>();
    return true;
}

void suporte_backup::defineExecutavel(const QString& caminho) { executavel() = caminho; }
void suporte_backup::defineEsperaBloqueio(int ms) { esperaBloqueio() = ms; }

suporte_backup::suporte_backup() : MenuBase(QStringLiteral("suporte_backup"), QStringLiteral("Suporte"), 16545, 10800) {
    // The support menu's column; here the pages open at once, without the internet question, and
    // the Backup picture does nothing.
    escDescarrega = true;
    // The page is captured by value, and its address is looked up at each use, so a changed
    // address applies without rebuilding the screen.
    const auto pagina = [](Endereco e) {
        return [e] {
            abrePagina(endereco(e));
            return false;
        };
    };
    // Keeps the Backup button in the side column with an action that has no effect; its key is 0,
    // so the entry names no shortcut.
    const auto nada = [] { return false; };
    montaComandos({
        {QStringLiteral("Image4"), QStringLiteral("Vídeo Aulas"), Qt::Key_F1, {}, false, {}, {}, pagina(Endereco::Treinamento)},
        {QStringLiteral("Image3"), QStringLiteral("Chamado Técnico"), Qt::Key_F2, {}, false, {}, {}, pagina(Endereco::Chamado)},
        {QStringLiteral("Image5"), QStringLiteral("Chat"), Qt::Key_F3, {}, false, {}, {}, pagina(Endereco::Chat)},
        {QStringLiteral("Image7"), QStringLiteral("Dúvidas Frequentes"), Qt::Key_F4, {}, false, {}, {}, pagina(Endereco::Duvidas)},
        {QStringLiteral("Image11"), QStringLiteral("Backup"), 0, {}, false, {}, {}, nada},
    });
    // The caption still names F6, the key of the support menu.
    Image11 = figuraDe(QStringLiteral("Image11"));
    Image11->setText(QStringLiteral("Backup   |  F6"));
    montaSuporte();
    Image4 = figuraDe(QStringLiteral("Image4"));
    Image3 = figuraDe(QStringLiteral("Image3"));
    Image5 = figuraDe(QStringLiteral("Image5"));
    Image7 = figuraDe(QStringLiteral("Image7"));

    // The backup's own buttons, top to bottom right of the side column.
    auto grande = [this](const QString& objeto, const QString& legenda, int linha) {
        // Rows start at 1560, 2640 and 3720 for linha 0, 1 and 2. With a height of 900, that
        // leaves a gap of 180 between buttons.
        auto* b = new Figura(objeto, legenda, this);
        b->setGeometry(px(4680), px(1560 + 1080 * linha), px(3885), px(900));
        b->setStyleSheet(kEstiloBotao);
        return b;
    };
    Image6 = grande(QStringLiteral("Image6"), QStringLiteral("Realizar backup"), 0);
    Image8 = grande(QStringLiteral("Image8"), QStringLiteral("Abrir pasta backup"), 1);
    Image10 = grande(QStringLiteral("Image10"), QStringLiteral("Backup XML"), 2);

    const int xd = px(9000);
    Label2 = new QLabel(QStringLiteral("Local onde será  realizado o backup:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("color: #808080; font: 10pt 'Arial';"));
    Label2->setGeometry(xd, px(1560), px(6000), px(330));
    A1 = new QLineEdit(this);
    A1->setObjectName(QStringLiteral("A1"));
    A1->setStyleSheet(QStringLiteral("color: #808080; font: 10pt 'Verdana';"));
    // Positions count back from the right edge: the path box ends 1800 before it and the count box
    // starts at 1650, leaving 150 between them. The count box is 1200 wide, so it ends 450 before
    // the edge, level with the list below. The width is read once, here.
    A1->setGeometry(xd, px(1920), width() - xd - px(1800), px(420));
    QTDE = new QLineEdit(this);
    QTDE->setObjectName(QStringLiteral("QTDE"));
    QTDE->setGeometry(width() - px(1650), px(1920), px(1200), px(420));
    QTDE->setAlignment(Qt::AlignRight);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(xd, px(2580), width() - xd - px(450), px(3000));
    List1->addItems({QStringLiteral("Instruções:"), QString(),
                     QStringLiteral("Recomendamos realizar o backup no final de todos os dias."),
                     QStringLiteral("Para isso basta clicar no botão acima Realizar Backup."),
                     QStringLiteral("Além do procedimento do backup é  de suma importância "),
                     QStringLiteral("fazer uma cópia da pasta toda do software em um pendrive."),
                     QStringLiteral("É de responsabilidade do cliente manter o backup atualizado.")});

    // These three buttons are not in the command table, so their clicks are connected by hand.
    connect(Image10, &QPushButton::clicked, this, [] { abrePagina(enderecoBackupXml()); });
    connect(Image8, &QPushButton::clicked, this, [] { abrePasta(pastaPrograma()); });
    connect(Image6, &QPushButton::clicked, this, [this] { realizaBackup(); });
}

void suporte_backup::carrega() {
    centraliza(this);
    // Setting the count to zero here makes each load start a new total; backups made without
    // reloading keep adding to it.
    preencheNome([] { return leEmpresa()[QStringLiteral("nome")]; });
    QTDE->setText(QStringLiteral("0"));
    A1->setText(QDir::toNativeSeparators(pastaDoBackup(pastaPrograma(), hoje())));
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
    // n is the running count of this backup, so it is added to the count saved before the start.
    // With 12 in the box, the third file shows 15. Adding n to the live box instead would count
    // earlier files again. repaint() draws the number at once instead of leaving it for a later
    // paint event.
    op.aCadaArquivo = [this, antes](int n) {
        QTDE->setText(QString::number(antes + n));
        QTDE->repaint();
    };
    const ResultadoBackup r = fazBackup(op);
    // The pointer goes back to normal before the message, so the user does not answer it under an
    // hourglass.
    cursorNormal();
    msg(mensagemBackup(r));
}

}  // namespace cavoro
