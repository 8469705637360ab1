#include "registers/fornecedores.h"

#include "registers/registros.h"

namespace cavoro {

fornecedores_grava::fornecedores_grava() : EditorPessoa(QStringLiteral("fornecedores_grava"), false) {
    // Enter and Tab move through the boxes in this order; each box saves into its column.
    liga(QStringLiteral("A1"), A1);
    liga(QStringLiteral("A2"), a2);
    liga(QStringLiteral("A16"), a16);
    liga(QStringLiteral("A3"), A3);
    liga(QStringLiteral("A17"), a17);
    liga(QStringLiteral("A4"), A4);
    liga(QStringLiteral("A6"), A6);
    liga(QStringLiteral("A7"), a7);
    liga(QStringLiteral("A8"), A8);
    liga(QStringLiteral("A9"), A9);
    liga(QStringLiteral("A10"), A10);
    liga(QStringLiteral("A11"), A11);
    liga(QStringLiteral("A12"), A12);
    liga(QStringLiteral("A13"), A13);
    liga(QStringLiteral("A14"), A14);
    liga(QStringLiteral("A5"), A5);
    liga(QStringLiteral("A15"), A15);

    // The side menu: F2 closes the editor; the others open their register and leave it loaded.
    menu->defineVariante(MenuLateral::fornecedoresGrava());
}

fornecedores_inicial::fornecedores_inicial() : ListaPessoa(QStringLiteral("fornecedores_inicial"), false) {
    pesquisaPor(QStringLiteral("A1"), QStringLiteral("Digite uma parte do nome e clique em pesquisa"),
                QStringLiteral("Image10"), QStringLiteral("Pesquisa"), QStringLiteral("a1"),
                QStringLiteral("Digite uma parte do nome antes de pesquisar."));
    Image10 = findChild<Figura*>(QStringLiteral("Image10"));
    terminaLayout();
    // The side menu: F2 (its own register) does nothing; the others leave the list loaded.
    menu->defineVariante(MenuLateral::fornecedoresInicial());
}

EditorCadastro& fornecedores_inicial::editor() { return form<fornecedores_grava>(); }

}  // namespace cavoro
