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

std::function<void(const QString&)>& abridorPasta() {
    static std::function<void(const QString&)> f;
    return f;
}

QString& executavel() {
    static QString s;
    return s;
}

int& esperaBloqueio() {
    static int ms = 15000;
    return ms;
}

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

QString enderecoBackupXml() {
    try {
        return enderecoServico(QStringLiteral("backup_xml"));
    } catch (const DbError&) {
        return enderecoServicoPadrao(QStringLiteral("backup_xml"));
    }
}

void defineEnderecoBackupXml(const QString& url) { defineEnderecoServico(QStringLiteral("backup_xml"), url); }

void defineAbridorPasta(std::function<void(const QString&)> abre) { abridorPasta() = std::move(abre); }

bool abreBackup() {
    mostraMenu<suporte_backup>();
    return true;
}

void suporte_backup::defineExecutavel(const QString& caminho) { executavel() = caminho; }
void suporte_backup::defineEsperaBloqueio(int ms) { esperaBloqueio() = ms; }

suporte_backup::suporte_backup() : MenuBase(QStringLiteral("suporte_backup"), QStringLiteral("Suporte"), 16545, 10800) {
    montaSuporte(Image4, Image3, Image5, Image7, Image11);

    // The backup's own buttons, top to bottom right of the side column.
    auto grande = [this](const QString& objeto, const QString& legenda, int linha) {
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

    // The support pages open at once here, without the internet question.
    connect(Image4, &QPushButton::clicked, this, [] { abrePagina(endereco(Endereco::Treinamento)); });
    connect(Image3, &QPushButton::clicked, this, [] { abrePagina(endereco(Endereco::Chamado)); });
    connect(Image5, &QPushButton::clicked, this, [] { abrePagina(endereco(Endereco::Chat)); });
    connect(Image7, &QPushButton::clicked, this, [] { abrePagina(endereco(Endereco::Duvidas)); });
    connect(Image10, &QPushButton::clicked, this, [] { abrePagina(enderecoBackupXml()); });
    connect(Image8, &QPushButton::clicked, this, [] { abrePasta(pastaPrograma()); });
    connect(Image6, &QPushButton::clicked, this, [this] { realizaBackup(); });
}

void suporte_backup::carrega() {
    centraliza(this);
    preencheNome([] { return leEmpresa()[QStringLiteral("nome")]; });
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
