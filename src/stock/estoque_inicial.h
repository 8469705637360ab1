#pragma once
// The stock movement list "Estoque": one line per entry or exit document, today's when it opens,
// then those of a period, all, those of a supplier text or those holding a product code; a double
// click opens a document in the editor (edit picture) or deletes it (delete picture); "Nova
// entrada" opens the editor for a new document.
#include "common/ui/cadastro_telas.h"
#include "stock/estoque_regras.h"

#include <QLineEdit>

namespace cavoro {

class estoque_inicial : public TelaCadastro {
    Q_OBJECT
public:
    estoque_inicial();
    void carrega() override;

    void listaPeriodo();   // Image10 (and the load, without the hourglass)
    void listaTodos();     // Image12
    void listaFornecedor();  // Image13
    void listaProduto();   // Image6
    void novaEntrada();    // Image14
    void duploClique(int linha, int coluna);
    void calendario(QLineEdit* caixa);

    QLineEdit* D1 = nullptr;
    QLineEdit* D2 = nullptr;
    QPushButton* Command25 = nullptr;
    QPushButton* Command1 = nullptr;
    Figura* Image10 = nullptr;
    QLineEdit* cdc = nullptr;
    Figura* Image6 = nullptr;
    Figura* Image14 = nullptr;
    QLineEdit* A1 = nullptr;
    Figura* Image13 = nullptr;
    Figura* Image12 = nullptr;
    Grade* Grid1 = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Lists the documents `leitor` reads, as they scroll into view, and keeps it: brought back
    // after the file changed, the screen lists again so.
    void paginado(std::function<LeitorPaginado()> leitor, bool comAmpulheta, bool listrada);
    std::function<LeitorPaginado()> leitor_;
    bool listrada_ = true;
};

// Shows the movement list (loading it the first time) in front.
void mostraEstoqueInicial();

}  // namespace cavoro
