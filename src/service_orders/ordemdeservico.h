#pragma once
// "Ordem de Serviço", the list of service orders: the last week's orders when it opens, then those
// of a period, of a period and a status, of a part of a client's name or all of them, one line per
// order with the count and the products, services and grand totals; a double click opens an order
// in the editor or deletes it.
#include "common/ui/cabecalhoperiodo.h"
#include "common/ui/cadastro_telas.h"
#include "service_orders/ordemdeservico_regras.h"

#include <QComboBox>
#include <functional>
#include <optional>

namespace cavoro {

class ordemdeservico : public TelaCadastro {
    Q_OBJECT
public:
    ordemdeservico();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    void periodo();    // Image2
    void status();     // Image11
    void todas();      // Image12
    void cliente();    // Image7
    void novaOrdem();  // Image6 and F1
    void duploClique(int linha, int coluna);

    QLineEdit *D1, *D2;
    QPushButton *Command25, *Command1;
    Figura *Image2, *Image6, *Image7, *Image11, *Image12;
    QLineEdit* A1;
    QComboBox* A6;
    Grade* Grid1;
    QLabel *NR, *TS, *TP, *tt;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostraLista(const os::Lista& l);
    // Runs one search with the hourglass: its orders as they scroll into view (striped unless told),
    // its bottom line once its figure is kept or worked out off the screen's thread.
    void pesquisa(const os::BuscaDeOrdens& busca, bool listrada = true);
    CabecalhoPeriodo* cabecalho;
    int listagem_ = 0;  // the list on the screen, so a late bottom line of an earlier one is dropped
    // The search on screen (none: the list of the load step), listed again when the screen is
    // brought back after the file changed.
    std::optional<os::BuscaDeOrdens> busca_;
    bool listrada_ = true;
    std::pair<QDate, QDate> periodoInicial_;
};

// Shows the list not modally, in front (loading it the first time).
void mostraOrdemdeservico();

}  // namespace cavoro
