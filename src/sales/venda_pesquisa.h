#pragma once
// The sales search "PDV - Pesquisa": today's sales when it opens, then those of a period, of a
// part of a client's name, of a seller or all of them, with the total line; a double click on a
// listed sale deletes it or reopens it on the sale screen. The rules are in venda_pesquisa_regras.h.
#include "common/ui/forms.h"
#include "sales/venda_pesquisa_regras.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace cavoro {

class venda_pesquisa : public Form {
    Q_OBJECT
public:
    venda_pesquisa();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    void listaHoje();
    void listaPeriodo();   // Image10
    void listaCliente();   // Image7
    void listaVendedor();  // Image3
    void listaTodas();     // Image12
    void duploClique(int linha, int coluna);
    void calendario(QLineEdit* caixa);

    QLabel* nome;
    QLineEdit *D1, *D2;
    QPushButton *Command25, *Command1;
    Figura* Image10;
    QLineEdit* A1;
    Figura* Image7;
    QComboBox* a7;
    Figura* Image3;
    Figura* Image12;
    Grade* Grid1;
    QLabel* NR;
    QLabel* Image1;  // the title band: a click closes the form

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostraLista(const std::vector<VendaListada>& l);
    // A list that can hold the whole history: its rows as they scroll into view, its total line
    // from the figure `total` names (kept per file version or worked out off the screen's thread).
    void paginado(LeitorPaginado leitor, const QString& chave, std::function<QString()> total);
    int listagem_ = 0;  // the list on the screen, so a late total of an earlier one is dropped
};

// Shows the sales search (loading it the first time) and brings it to the front.
void mostraVendaPesquisa();

}  // namespace cavoro
