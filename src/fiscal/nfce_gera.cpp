/*
 * Emits the note as part of loading the chain form, then lets the user print or e-mail it; a
 * second window shows the validation log. Loading builds a chain over the item list's own data,
 * runs it to the end and copies the number and protocol into the labels. The chain object stays
 * alive after the run, because printing and e-mailing draw on it. Closing goes through fechar,
 * which closes the chain, redraws the list and only then unloads the form.
 */
#include "fiscal/nfce_gera.h"

#include "common/ui/dialogs.h"
#include "common/programfolder.h"
#include "fiscal/nfce_inicio.h"
#include "fiscal/nfce_saidas.h"

#include <QFile>
#include <QKeyEvent>

namespace cavoro {

Nfce_gera::Nfce_gera() : JanelaNfce(QStringLiteral("Nfce_gera"), QStringLiteral("NFC-e"), 560, 300, QStringLiteral("#C0C0C0")) {
    Image7 = barra(QStringLiteral("Image7"), QStringLiteral("NFc-e"));
    auto* c1 = new QLabel(QStringLiteral("VENDA  NÚMERO:"), this);
    c1->setGeometry(24, 60, 200, 24);
    A1 = new QLabel(this);
    A1->setObjectName(QStringLiteral("A1"));
    A1->setGeometry(24, 84, 240, 36);
    A1->setStyleSheet(QStringLiteral("font: bold 18pt;"));
    auto* c2 = new QLabel(QStringLiteral("AUTORIZAÇÃO:"), this);
    c2->setGeometry(280, 60, 200, 24);
    T2 = new QLabel(this);
    T2->setObjectName(QStringLiteral("T2"));
    T2->setGeometry(280, 84, 260, 36);
    T2->setStyleSheet(QStringLiteral("font: bold 14pt;"));
    T2->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Image1 = new Figura(QStringLiteral("Image1"), QStringLiteral("F1 Imprimir Nfc-e"), this);
    Image1->setGeometry(24, 160, 240, 70);
    Image3 = new Figura(QStringLiteral("Image3"), QStringLiteral("E-MAIL"), this);
    Image3->setGeometry(280, 160, 240, 70);
    // Placed outside the visible area, so the user cannot click it; carrega still hands its state
    // to the chain.
    Check1 = new QCheckBox(QStringLiteral("Nota em Contingência SCAN"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(-2000, -2000, 200, 20);
    connect(Image1, &QPushButton::clicked, this, &Nfce_gera::imprime);
    connect(Image3, &QPushButton::clicked, this, &Nfce_gera::enviaEmail);
}

// Does nothing until carrega has built the chain. The protocol is taken from the label, the rest
// from the chain.
void Nfce_gera::imprime() {
    if (cadeia_) imprimeDanfeEmissao(T2->text(), nfce::emissaoDanfe(*cadeia_));
}

void Nfce_gera::enviaEmail() {
    if (cadeia_) enviaEmailXml(T2->text(), nfce::dadosEmail(*cadeia_), &cadeia_->ema);
}

void Nfce_gera::carrega() {
    centraliza(this);
    nfce_inicio& lista = form<nfce_inicio>();
    // Assigning a new chain destroys the one before, so a reference obtained from cadeia() must
    // not be kept across loads.
    cadeia_ = std::make_unique<nfce::CadeiaNfce>(lista.lista);
    cadeia_->Check1 = Check1->isChecked();
    // Set before executa, since the chain can call it only if it is in place when the run starts.
    cadeia_->mostraDesfazimento = [] { dialogs().modal(&form<tel>()); };
    cadeia_->executa();
    cursorNormal();
    A1->setText(cadeia_->A1);
    T2->setText(cadeia_->T2);
}

bool Nfce_gera::teclaForm(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape: fechar(); return true;
    case Qt::Key_F1: imprime(); return true;
    default: return false;
    }
}

void Nfce_gera::fechar() {
    if (cadeia_) cadeia_->fecha();
    // form<>() would load the list if it were not loaded, so carregado is asked first.
    if (carregado<nfce_inicio>()) form<nfce_inicio>().mostraLista();
    descarrega();
}

tel::tel() : Form(QStringLiteral("tel")) {
    setWindowTitle(QStringLiteral("Falha na NFe"));
    setWindowFlags(Qt::Dialog);
    setFixedSize(690, 521);
    txt_Anotacao = new QPlainTextEdit(this);
    txt_Anotacao->setObjectName(QStringLiteral("txt_Anotacao"));
    txt_Anotacao->setGeometry(16, 16, 665, 453);
    txt_Anotacao->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txt_Anotacao->setFrameShape(QFrame::NoFrame);
    txt_Anotacao->setStyleSheet(QStringLiteral("background: white; color: black; font: bold 8pt \"Sans Serif\";"));
    txt_Anotacao->setReadOnly(true);
    enterNormal(txt_Anotacao);
    Command1 = new QPushButton(QStringLiteral("Fecha"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(16, 480, 659, 29);
    connect(Command1, &QPushButton::clicked, this, [this] { descarrega(); });
}

void tel::carrega() {
    // The note's rows were already removed by the chain; the window shows the log.
    centraliza(this);
    // The log is read anew at each load; when it cannot be opened the box says so instead of
    // staying blank.
    QFile f(caminho(QStringLiteral("ErroLog.txt")));
    if (f.open(QIODevice::ReadOnly)) txt_Anotacao->setPlainText(QString::fromUtf8(f.readAll()));
    else txt_Anotacao->setPlainText(QStringLiteral("O log da validação (ErroLog.txt) não pôde ser lido."));
}

bool tel::teclaForm(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        descarrega();
        return true;
    }
    return false;
}

}  // namespace cavoro
