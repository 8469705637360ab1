/*
 * Builds the NFC-e menu window: one table gives each command its picture, key and action, and the
 * actions open the other NFC-e windows, query the service status or open the folder of authorised
 * notes. carrega fills in the name and centres the window, while showEvent puts the focus in a box
 * outside the visible area. abreNfceMenu is the entry point for callers elsewhere.
 */
#include "fiscal/nfce_menu.h"

#include "fiscal/nfce_cancela.h"
#include "fiscal/nfce_inutiliza.h"
#include "fiscal/nfce_pesquisa.h"
#include "fiscal/nfce_regras.h"
#include "common/ui/principal.h"

namespace cavoro {

nfce_menu::nfce_menu() : MenuBase(QStringLiteral("nfce_menu"), QStringLiteral("NFC-e"), 16605, 10800) {
    escDescarrega = true;
    // Turns a void method into the bool callback the table takes. f is captured by value because
    // the parameter is gone by the time the command runs.
    const auto faz = [this](void (nfce_menu::*f)()) {
        return [this, f] {
            (this->*f)();
            return true;
        };
    };
    montaComandos({
        {QStringLiteral("Image4"), QStringLiteral("Consulta NFC-e"), Qt::Key_F1, {}, false, QStringLiteral("nfce_pesquisa"),
         {}, faz(&nfce_menu::consulta)},
        {QStringLiteral("Image9"), QStringLiteral("Cancela NFC-e"), Qt::Key_F2, {}, false, QStringLiteral("nfce_cancela"), {},
         faz(&nfce_menu::cancela)},
        {QStringLiteral("Image8"), QStringLiteral("Inutiliza NFC-e"), Qt::Key_F3, {}, false, QStringLiteral("nfce_inutiliza"),
         {}, faz(&nfce_menu::inutiliza)},
        {QStringLiteral("Image5"), QStringLiteral("Status Serviço NFC-e"), Qt::Key_F4, {}, false, {}, {},
         faz(&nfce_menu::status)},
        {QStringLiteral("Image3"), QStringLiteral("Acesso pasta XML"), Qt::Key_F5, {}, false, {}, {},
         faz(&nfce_menu::pastaXml)},
    });
    Image4 = figuraDe(QStringLiteral("Image4"));
    Image9 = figuraDe(QStringLiteral("Image9"));
    Image8 = figuraDe(QStringLiteral("Image8"));
    Image5 = figuraDe(QStringLiteral("Image5"));
    Image3 = figuraDe(QStringLiteral("Image3"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Placed at negative coordinates, outside the window, so showEvent can give it the focus
    // without a caret being seen.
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
