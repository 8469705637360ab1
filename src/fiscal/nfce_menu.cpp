#include "fiscal/nfce_menu.h"

#include "fiscal/nfce_cancela.h"
#include "fiscal/nfce_inutiliza.h"
#include "fiscal/nfce_pesquisa.h"
#include "fiscal/nfce_regras.h"
#include "common/ui/principal.h"

#include <QKeyEvent>

namespace cavoro {

nfce_menu::nfce_menu() : MenuBase(QStringLiteral("nfce_menu"), QStringLiteral("NFC-e"), 16605, 10800) {
    Image4 = botao(QStringLiteral("Image4"), QStringLiteral("Consulta NFC-e"), QStringLiteral("F1"), 0);
    Image9 = botao(QStringLiteral("Image9"), QStringLiteral("Cancela NFC-e"), QStringLiteral("F2"), 1);
    Image8 = botao(QStringLiteral("Image8"), QStringLiteral("Inutiliza NFC-e"), QStringLiteral("F3"), 2);
    Image5 = botao(QStringLiteral("Image5"), QStringLiteral("Status Serviço NFC-e"), QStringLiteral("F4"), 3);
    Image3 = botao(QStringLiteral("Image3"), QStringLiteral("Acesso pasta XML"), QStringLiteral("F5"), 4);
    dicaEsc(5);
    connect(Image4, &QPushButton::clicked, this, &nfce_menu::consulta);
    connect(Image9, &QPushButton::clicked, this, &nfce_menu::cancela);
    connect(Image8, &QPushButton::clicked, this, &nfce_menu::inutiliza);
    connect(Image5, &QPushButton::clicked, this, &nfce_menu::status);
    connect(Image3, &QPushButton::clicked, this, &nfce_menu::pastaXml);
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(-px(3000), -px(3000), px(1200), px(300));
}

void nfce_menu::carrega() {
    preencheNome([] { return nomeDoPrincipal(); });
    centraliza(this);
}

void nfce_menu::showEvent(QShowEvent* e) {
    MenuBase::showEvent(e);
    Text1->setFocus();
    cursorNormal();
}

bool nfce_menu::teclaForm(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F1: consulta(); return true;
    case Qt::Key_F2: cancela(); return true;
    case Qt::Key_F3: inutiliza(); return true;
    case Qt::Key_F4: status(); return true;
    case Qt::Key_F5: pastaXml(); return true;
    case Qt::Key_Escape: descarrega(); return true;
    default: return false;
    }
}

void nfce_menu::consulta() { mostraMenu<nfce_pesquisa>(); }
void nfce_menu::cancela() { mostraMenu<nfce_cancela>(); }
void nfce_menu::inutiliza() { mostraMenu<nfce_inutiliza>(); }
void nfce_menu::status() { consultaStatusServico(campos); }
// Failures are passed over: the menu stays as it was.
void nfce_menu::pastaXml() { abrePastaNoDesktop(pastaAutorizadas()); }

bool abreNfceMenu() {
    mostraMenu<nfce_menu>();
    return true;
}

}  // namespace cavoro
