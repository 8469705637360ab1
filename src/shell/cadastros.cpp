/*
 * Builds the registers menu from tables of literals and then keeps direct pointers to the widgets
 * those tables describe. The constructor declares the commands and tiles, then the counters, and
 * only afterwards looks the widgets up by name. Plain strings tie the parts together, so a picture
 * or counter name must be spelled the same in the tables and in the lookups. Loading is a separate
 * step: carrega() places the window, fills in the name and computes the counts.
 */
#include "shell/cadastros.h"

#include "catalogue/arquivos.h"
#include "common/ui/principal.h"
#include "common/ui/rights.h"
#include "registers/arquivos.h"
#include "shell/totais.h"

namespace cavoro {

cadastros::cadastros() : MenuBase(QStringLiteral("cadastros"), QStringLiteral("Cadastros"), 16575, 10770) {
    descarregaAposAbrir = true;
    // The last text of a command or tile names its counter. Suppliers, for example, use "n3" in
    // the F2 command, in the tile and in the counter below, so renaming it means changing all of
    // them. Usuários and Empresa give no counter name.
    montaComandos(
        {
            {QStringLiteral("Image4"), QStringLiteral("Clientes"), Qt::Key_F1, area::Clientes, true,
             QStringLiteral("clientes_inicial"), QStringLiteral("n1")},
            {QStringLiteral("Image3"), QStringLiteral("Fornecedores"), Qt::Key_F2, area::Fornecedores, true,
             QStringLiteral("fornecedores_inicial"), QStringLiteral("n3")},
            {QStringLiteral("Image5"), QStringLiteral("Produtos"), Qt::Key_F3, area::Produtos, true,
             QStringLiteral("produtos_inicial"), QStringLiteral("n4")},
            {QStringLiteral("Image7"), QStringLiteral("Serviços"), Qt::Key_F4, area::Servicos, false,
             QStringLiteral("servicos_inicial"), QStringLiteral("n2")},
            {QStringLiteral("Image8"), QStringLiteral("Usuários"), Qt::Key_F5, area::Usuarios, false,
             QStringLiteral("usuarios_inicial")},
            {QStringLiteral("Image9"), QStringLiteral("Empresa"), Qt::Key_F6, area::Empresa, false, QStringLiteral("empresa")},
        },
        {
            {QStringLiteral("Image6"), QStringLiteral("Clientes"), QColor(0x2e, 0x86, 0xc1), QStringLiteral("n1")},
            {QStringLiteral("Image10"), QStringLiteral("Serviços"), QColor(0x8e, 0x44, 0xad), QStringLiteral("n2")},
            {QStringLiteral("Image11"), QStringLiteral("Produtos"), QColor(0x27, 0xae, 0x60), QStringLiteral("n4")},
            {QStringLiteral("Image12"), QStringLiteral("Fornecedores"), QColor(0xd3, 0x54, 0x00), QStringLiteral("n3")},
        });
    // Each entry joins a counter name to the data file its count comes from and to a function that
    // produces the text when called, so declaring the counters here counts nothing yet.
    montaContadores({
        {QStringLiteral("n1"), {&arq::cavoro2()}, [] { return textoContagem(contaClientes()); }},
        {QStringLiteral("n2"), {&arq::cavoro4()}, [] { return textoContagem(contaServicos()); }},
        {QStringLiteral("n3"), {&arq::cavoro3()}, [] { return textoContagem(contaFornecedores()); }},
        {QStringLiteral("n4"), {&arq::cavoro6()}, [] { return textoContagem(contaProdutos()); }},
    });
    // The header gives these pointers no initial value, so they must not be used before this
    // point.
    Image4 = figuraDe(QStringLiteral("Image4"));
    Image3 = figuraDe(QStringLiteral("Image3"));
    Image5 = figuraDe(QStringLiteral("Image5"));
    Image7 = figuraDe(QStringLiteral("Image7"));
    Image8 = figuraDe(QStringLiteral("Image8"));
    Image9 = figuraDe(QStringLiteral("Image9"));
    Image6 = rotuloDe(QStringLiteral("Image6"));
    Image10 = rotuloDe(QStringLiteral("Image10"));
    Image11 = rotuloDe(QStringLiteral("Image11"));
    Image12 = rotuloDe(QStringLiteral("Image12"));
    n1 = rotuloDe(QStringLiteral("n1"));
    n2 = rotuloDe(QStringLiteral("n2"));
    n3 = rotuloDe(QStringLiteral("n3"));
    n4 = rotuloDe(QStringLiteral("n4"));
}

void cadastros::carrega() {
    centraliza(this);
    preencheNome([] { return nomeDoPrincipal(); });
    recalculaTodos();
}

}  // namespace cavoro
