#pragma once
// "Caixa": the cash book of one day. The entries of the date with their edit and delete pictures,
// the credit, debit and balance tiles, the sale takings per payment method with the sales and
// discount totals, every entry of every day ("Ver todos"), the till opening and closing, a new
// entry, and the day's summary on the text printer. The rules are in caixa_dia.h.
#include "cash/caixa_dia.h"
#include "common/ui/telafinanceira.h"

namespace cavoro {

class caixa_inicial : public TelaFinanceira {
    Q_OBJECT
public:
    caixa_inicial();
    void carrega() override;

    // Lists the entries of the date in D1, T1 to T3 and that day's takings (after a deletion or a
    // till posting).
    void pesquisa();
    // "Pesquisa": the list, its stripes and the takings of the date.
    void pesquisaComRecebimentos();
    void verTodos();
    void duploClique(int linha, int coluna);
    void abreCaixa();
    void fechaCaixa();
    void novoCadastro();
    void imprime();
    void calendario();

    CaixaData* D1;
    QPushButton* Command25;
    Figura* Image10;  // Pesquisa
    Figura* Image6;   // Ver todos
    Grade* Grid1;
    QLabel* T1;
    QLabel* T2;
    QLabel* T3;
    Grade* Gridrece;
    QLabel* Label4;
    QLabel* Label5;
    Figura* Image12;  // Abre Caixa
    Figura* Image13;  // Fecha Caixa
    Figura* Image14;  // Novo Cadastro
    Figura* Image15;  // Imprimir, formato cupom

private:
    void mostraLista(const caixa::ListaCaixa& l, bool listrada);
    bool lista(bool listrada);  // false when the date was refused
    void releLista();           // the listing on screen read again, with its takings
    void recebimentos();
    std::vector<std::pair<QString, Money>> recebidos_;
    QDate dataLista_;  // the day listed on screen; invalid after "Ver todos" (every day)
    // Each fill of the list counts here, so the totals of an earlier "Ver todos" that arrive late
    // never land over a later listing.
    int listagem_ = 0;
};

// Shows the day view (loading it the first time), in front.
void mostraCaixaInicial();

}  // namespace cavoro
