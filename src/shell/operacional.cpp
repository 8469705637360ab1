/*
 * Builds the operations menu from three tables: the commands with their keys, the coloured tiles,
 * and the counters tied to the data files they count. The constructor lays these out first and
 * then looks up the finished widgets by object name. The load step fills in the company name,
 * stores the app account id in a hidden box and recalculates. The app command reads that box when
 * it runs, so it depends on the load step having filled it.
 */
#include "shell/operacional.h"

#include "settings/configuracoes.h"
#include "common/ui/dialogs.h"
#include "common/ui/telas.h"
#include "settings/enderecos.h"
#include "common/ui/principal.h"
#include "shell/relatorios.h"
#include "shell/suporte_menu.h"
#include "shell/totais.h"
#include "agenda/arquivos.h"
#include "stock/arquivos.h"
#include "common/ui/rights.h"

namespace cavoro {

operacional::operacional()
    : MenuBase(QStringLiteral("operacional"), QStringLiteral("Operacional"), 16590, 10755) {
    // Wraps a call with no useful result as a command action that reports true, whatever happened
    // inside the wrapped call.
    const auto menu = [](auto mostra) {
        return [mostra] {
            mostra();
            return true;
        };
    };
    montaComandos(
        {
            {QStringLiteral("Image4"), QStringLiteral("Estoque / XML"), Qt::Key_F1, area::Estoque, true,
             QStringLiteral("estoque_inicial"), QStringLiteral("n2")},
            {QStringLiteral("Image3"), QStringLiteral("Agenda"), Qt::Key_F2, area::Agenda, false,
             QStringLiteral("agenda_inicial"), QStringLiteral("n1")},
            // The app needs its account first; then its rights check.
            {QStringLiteral("Image5"), QStringLiteral("Aplicativo"), Qt::Key_F3, {}, false, QStringLiteral("sms"), {},
             [this] {
                 // Reads the box, not the company record, so an account id entered in the settings
                 // counts only after carrega() has run again. The box is created after this table,
                 // so the action must not run before the constructor ends.
                 if (x10->text().isEmpty()) {
                     msg(kAplicativoNaoConfigurado);
                     return false;
                 }
                 // This entry leaves its area empty in the table because the action asks for the
                 // right itself, after the account test.
                 return abreComDireito(area::Sms, false, QStringLiteral("sms"));
             }},
            {{}, {}, Qt::Key_F4, area::LojaVirtual, false, QStringLiteral("loja_inicial")},
            {QStringLiteral("Image9"), QStringLiteral("Relatórios"), Qt::Key_F5, area::Relatorios, false,
             QStringLiteral("relatorios"), {}, menu([] { mostraMenu<relatorios>(); })},
            {QStringLiteral("Image11"), QStringLiteral("Suporte"), Qt::Key_F6, {}, false, QStringLiteral("suporte_menu"), {},
             menu([] { mostraMenu<suporte_menu>(); })},
            {{}, {}, Qt::Key_F7, {}, false, {}, {}, menu([] { abrePaginaConfirmada(endereco(Endereco::RevendaEmail)); })},
        },
        {
            {QStringLiteral("Image8"), QStringLiteral("Agenda"), QColor(0x2e, 0x86, 0xc1), QStringLiteral("n1"),
             QStringLiteral("todos")},
            {QStringLiteral("Image6"), QStringLiteral("Estoque"), QColor(0x27, 0xae, 0x60), QStringLiteral("n2"),
             QStringLiteral("todos")},
        });
    // Both stay current while the menu is loaded, whichever copy of the program writes.
    montaContadores({
        {QStringLiteral("n1"), {&arq::cavoro16()}, [] { return textoContagem(contaAgenda()); }},
        // The file keeps its count of documents: read at once after every save or deletion.
        {QStringLiteral("n2"), {&arq::cavoro17()}, [] { return textoContagem(contaDocumentosEstoque()); }},
    });
    // The names must match those in the tables above. The F4 and F7 commands have no name, so no
    // member stands for them.
    Image4 = figuraDe(QStringLiteral("Image4"));
    Image3 = figuraDe(QStringLiteral("Image3"));
    Image5 = figuraDe(QStringLiteral("Image5"));
    Image9 = figuraDe(QStringLiteral("Image9"));
    Image11 = figuraDe(QStringLiteral("Image11"));
    Image8 = rotuloDe(QStringLiteral("Image8"));
    Image6 = rotuloDe(QStringLiteral("Image6"));
    n1 = rotuloDe(QStringLiteral("n1"));
    n2 = rotuloDe(QStringLiteral("n2"));
    // Has the menu as parent, so Qt deletes it with the menu.
    x10 = new QLineEdit(this);
    x10->setObjectName(QStringLiteral("x10"));
    x10->hide();
}

void operacional::carrega() {
    centraliza(this);
    // One read of the company record serves two purposes: the lambda stores the account id on the
    // way and returns the name.
    preencheNome([this] {
        const Registro e = leEmpresa();
        x10->setText(e[QStringLiteral("x10")]);
        return e[QStringLiteral("nome")];
    });
    recalculaTodos();
}

}  // namespace cavoro
