/*
 * Builds the sales menu, whose commands open screens by name except for the last, which starts a
 * separate program. Beyond the command table it adds a clickable mark that maximises or restores
 * the window, and a text box placed off the visible area to hold the focus. Each show event moves
 * the focus to that box and restores the pointer.
 */
#include "shell/vendas_menu.h"

#include "common/programfolder.h"
#include "common/ui/icones.h"
#include "common/ui/rights.h"
#include "common/ui/telas.h"
#include "shell/totais.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>

namespace cavoro {

vendas_menu::vendas_menu() : MenuBase(QStringLiteral("vendas_menu"), QStringLiteral("Vendas"), 16575, 10770) {
    escDescarrega = true;
    montaComandos({
        {QStringLiteral("Image4"), QStringLiteral("Consulta preço"), Qt::Key_F1, {}, true, QStringLiteral("consultafrm")},
        {QStringLiteral("Image9"), QStringLiteral("Pedido"), Qt::Key_F2, area::Orcamento, false, QStringLiteral("pedido")},
        {QStringLiteral("Image8"), QStringLiteral("PDV"), Qt::Key_F3, area::Vendas, false, QStringLiteral("venda")},
        {QStringLiteral("Image6"), QStringLiteral("Ordem de Serviço"), Qt::Key_F4, area::OrdServicos, true,
         QStringLiteral("ordemdeservico")},
        {QStringLiteral("Image5"), QStringLiteral("NFC-e"), Qt::Key_F5, area::NotaFiscal, false, QStringLiteral("nfe_inicio")},
        // The separate NF-e program, when it is installed.
        {QStringLiteral("Image3"), QStringLiteral("NF-e"), Qt::Key_F6, {}, false, {}, {}, [] { return iniciaProgramaNfe(); }},
    });
    Image4 = figuraDe(QStringLiteral("Image4"));
    Image9 = figuraDe(QStringLiteral("Image9"));
    Image8 = figuraDe(QStringLiteral("Image8"));
    Image6 = figuraDe(QStringLiteral("Image6"));
    Image5 = figuraDe(QStringLiteral("Image5"));
    Image3 = figuraDe(QStringLiteral("Image3"));

    Image21 = new Rotulo(QStringLiteral("Image21"), {}, this);
    Image21->setGeometry(px(3960), px(60), px(360), px(360));
    poeIcone(Image21, iconeMaximiza(Qt::white), QStringLiteral("Maximizar ou restaurar"), 18);
    Image21->setCursor(Qt::PointingHandCursor);
    // The mark is not part of the command table, so its click is connected here.
    connect(Image21, &Rotulo::clicado, this, &vendas_menu::alternaMaximizado);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Spans -3000 to -1800 across, wholly outside the window. It is moved away and not hidden,
    // because a hidden widget cannot hold the keyboard focus.
    Text1->setGeometry(-px(3000), -px(3000), px(1200), px(300));
}

void vendas_menu::carrega() {
    centraliza(this);
    preencheNome([] { return nomeDoPrincipal(); });
}

void vendas_menu::showEvent(QShowEvent* e) {
    // The base class handles the event first; the focus and pointer are set afterwards.
    MenuBase::showEvent(e);
    Text1->setFocus();
    cursorNormal();
}

void vendas_menu::alternaMaximizado() {
    // Window states are flags that can be combined, so a minimised window may also be marked
    // maximised. Testing for minimised first leaves such a window alone.
    if (windowState() & Qt::WindowMinimized) return;
    if (windowState() & Qt::WindowMaximized) showNormal();
    else showMaximized();
}

bool iniciaProgramaNfe() {
    const QString programa = caminho(QStringLiteral("NFE/NFE"));
    const QFileInfo fi(programa);
    // A missing file, a folder of that name or a file without execute permission ends here with
    // false, before any process is tried.
    if (!fi.isFile() || !fi.isExecutable()) return false;
    // The program starts in its own folder, not the current one, and keeps running if this program
    // ends.
    return QProcess::startDetached(programa, {}, fi.absolutePath());
}

}  // namespace cavoro
