#include "registers/fornecedores.h"

#include "registers/registros.h"

namespace cavoro {

fornecedores_grava::fornecedores_grava() : EditorPessoa(QStringLiteral("fornecedores_grava"), false) {
    // Enter and Tab move through the boxes in this order; each box saves into its column.
    liga({{"A1", A1}, {"A2", a2}, {"A16", a16}, {"A3", A3}, {"A17", a17}, {"A4", A4},
          {"A6", A6}, {"A7", a7}, {"A8", A8}, {"A9", A9}, {"A10", A10}, {"A11", A11},
          {"A12", A12}, {"A13", A13}, {"A14", A14}, {"A5", A5}, {"A15", A15}});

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
