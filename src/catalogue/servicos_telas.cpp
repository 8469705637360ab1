/*
 * Builds the service editor and the service list on the shared register classes. The editor ties
 * its boxes to columns, and its save gathers them into a Servico, hands that to gravaServico with
 * the editor's stamp, and shows the money as stored. The list turns each row into cell texts and
 * names the editor that goes with it. Opening the list through abreServicos depends on the access
 * right.
 */
#include "catalogue/servicos_telas.h"

#include "catalogue/arquivos.h"
#include "catalogue/caixavalor.h"
#include "catalogue/produtos_telas.h"
#include "catalogue/servicos.h"
#include "common/ui/dialogs.h"
#include "common/ui/rights.h"
#include "registers/registros.h"

#include <QTabBar>

namespace cavoro {

// --- editor

servicos_grava::servicos_grava()
    : EditorCadastro(QStringLiteral("servicos_grava"), QStringLiteral("Serviços"), {QStringLiteral("Serviço")}) {
    SSTab1->tabBar()->hide();  // five boxes on one page
    A1 = caixa(0, 0, 0, QStringLiteral("A1"), QStringLiteral("Nome do Serviço"), 0, false, 3);
    a2 = caixa(0, 0, 3, QStringLiteral("a2"), QStringLiteral("Tempo estimado"));
    A3 = memo(0, 1, 0, QStringLiteral("A3"), QStringLiteral("Descritivo"), 4);
    A4 = new CaixaValor(QStringLiteral("A4"), QStringLiteral("0,00"), true, aba(0));
    A5 = new CaixaValor(QStringLiteral("A5"), QStringLiteral("0,00"), true, aba(0));
    poe(0, 2, 0, comLegenda(QStringLiteral("Valor de custo"), A4, aba(0)));
    poe(0, 2, 1, comLegenda(QStringLiteral("Valor do serviço"), A5, aba(0)));

    // The first argument is the column, the second the box; column A2 belongs to the box a2.
    liga(QStringLiteral("A1"), A1);
    liga(QStringLiteral("A2"), a2);
    liga(QStringLiteral("A3"), A3);
    // Cost and price show "###,##0.00" on load.
    liga(QStringLiteral("A4"), A4, true, mostraValorServico);
    liga(QStringLiteral("A5"), A5, true, mostraValorServico);

    menu->defineVariante(MenuLateral::servicosGrava());
}

void servicos_grava::carrega() {
    EditorCadastro::carrega();
    // Must follow the base call, so that the money boxes end up with their starting text.
    valoresIniciais();
}

const FileLayout& servicos_grava::arquivo() const { return arq::cavoro4(); }

void servicos_grava::valoresIniciais() {
    A4->setText(QStringLiteral("0,00"));
    A5->setText(QStringLiteral("0,00"));
}

// Empty money is stored as "0", and the boxes show what was stored.
QString servicos_grava::gravaNoArquivo() {
    // A box still showing what was loaded saves the stored text (the money shown formatted).
    Servico s{NR->text(), guardado(A1), guardado(a2), guardado(A3), guardado(A4), guardado(A5)};
    // The Servico above is filled by position, so its values must keep the order of the struct's
    // fields, code first. An empty NR means a new service, whose code comes back in s.cd. The save
    // also renews carimbo_, so the next save is checked against the row just written.
    gravaServico(s, &carimbo_);
    // Not reached when the save throws, so the boxes then keep what was typed.
    A4->setText(s.a4);
    A5->setText(s.a5);
    return s.cd;
}

// --- list

namespace {
}  // namespace

servicos_inicial::servicos_inicial()
    : ListaCadastro(QStringLiteral("servicos_inicial"), QStringLiteral("Serviços"), true,
                    {pad(QStringLiteral("Edita"), 8, 2), pad(QStringLiteral("Apaga"), 7, 1), pad(QStringLiteral("Nome"), 95, 1), pad(QStringLiteral("Valor"), 22, 1), pad(QStringLiteral("Controle"), 8, 1)}) {
    pesquisaPor(QStringLiteral("A1"), QStringLiteral("Digite uma parte do nome e clique em pesquisa"),
                QStringLiteral("Image10"), QStringLiteral("Pesquisa"), QStringLiteral("A1"),
                QStringLiteral("Digite uma parte do nome antes de pesquisar."));
    terminaLayout();
    menu->defineVariante(MenuLateral::servicosInicial());
}

const FileLayout& servicos_inicial::arquivo() const { return arq::cavoro4(); }

QStringList servicos_inicial::linha(const Row& r) const {
    // These three texts go with the last three headings, Nome, Valor and Controle, and must keep
    // their order.
    return {r.text(QStringLiteral("A1")), mostraValorServico(r.text(QStringLiteral("A5"))), r.text(QStringLiteral("cd"))};
}

EditorCadastro& servicos_inicial::editor() { return form<servicos_grava>(); }

bool abreServicos() {
    // Without the right the list is neither fetched nor shown, and the caller gets false.
    if (!direito(area::Servicos, operacao::Acesso)) return false;
    form<servicos_inicial>().abre();
    return true;
}

// The registers menu counts the services again (n2).

}  // namespace cavoro
