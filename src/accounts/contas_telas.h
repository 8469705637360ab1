#pragma once
// The screens of the two account ledgers, built once and used for both: the list (accounts due
// today on opening, by due-date range, by name, all; count, settled and open totals; edit and
// delete), the editor (enter, load, change, step through, settle, post the settlement to the cash
// book) and the account-groups register. The receivables and payables forms only name their
// ledger (accounts/contas.h) and their side-menu variant. Rules in contas.h.
#include "accounts/contas.h"
#include "common/ui/cabecalhoperiodo.h"
#include "common/ui/telafinanceira.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>

namespace cavoro {

class CaixaValor;
class EditorContas;

class ListaContas : public TelaFinanceira {
    Q_OBJECT
public:
    void carrega() override;

    void pesquisaData();   // Image10
    void pesquisaNome();   // Image13
    void verTodos();       // Image12
    void novaConta();      // Image14
    void duploClique(int linha, int coluna);

    QLineEdit* D1;
    QPushButton* Command25;
    QLineEdit* D2;
    QPushButton* Command1;
    Figura* Image10;
    Figura* Image14;
    QLineEdit* A1;
    Figura* Image13;
    Figura* Image12;
    Grade* Grid1;
    QLabel* NR;

protected:
    ListaContas(const QString& nomeForm, const contas::TipoConta& t, const MenuFinanceiro::Variante& v);
    virtual EditorContas& editor() = 0;

private:
    void mostraLista(const contas::Lista& l);
    // A list that can hold the whole history: rows as they scroll into view, the totals line from
    // the figure named by the form's name and `figura`.
    void paginado(LeitorPaginado leitor, const QString& figura, std::function<QString()> rotulo);
    // Runs listing `l` and keeps it: brought back after the file changed, the screen lists again so.
    void lista(std::function<void()> l);
    std::function<void()> listagemAtual_;
    CabecalhoPeriodo* cabecalho;
    const contas::TipoConta& t_;
    // Each fill counts here: the totals of an earlier "Ver todos" arriving late never land over a
    // later listing.
    int listagem_ = 0;
};

class EditorContas : public EditorFinanceiro {
    Q_OBJECT
public:
    void carrega() override;

    void busca() override;
    void limpa() override;
    void grava();
    void pesquisaNome();  // Image10: the clients' or suppliers' names
    void abreGrupos();    // Image13

    CaixaData* A1;        // "Vencimento"
    CaixaValor* A4;       // "Valor"
    QLineEdit* A3;        // "Nr.Documento"
    QComboBox* a2;        // "Status"
    QLineEdit* A11;       // "Descritivo da conta"
    QComboBox* A5;        // the client or the supplier
    Figura* Image10;
    QComboBox* a7;        // "Grupo de contas"
    Figura* Image13;
    CaixaData* A8;        // settled on (may stay empty)
    CaixaValor* A9;       // amount settled
    QLineEdit* A10;       // "Número boleto" (money keys)
    QPlainTextEdit* A6;   // "Observações:"
    Figura* Image6;       // Grava

protected:
    EditorContas(const QString& nomeForm, const contas::TipoConta& t, const MenuFinanceiro::Variante& v);
    virtual void mostraGrupos() = 0;
    bool eventFilter(QObject* o, QEvent* e) override;
    const FileLayout& arquivo() const override { return t_.arquivo(); }

private:
    contas::Conta daTela() const;
    const contas::TipoConta& t_;
};

// "Cadastro de Grupo": the groups of one ledger; adds a name, deletes one on a double click,
// keeps the editor's group box in step and hands it its name box's text when it closes.
class GrupoContas : public Form {
    Q_OBJECT
public:
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void defineEditor(QComboBox* a7) { a7_ = a7; }

    void grava();             // Image2
    void apaga(int linha);    // double click on the grid
    void fecha();             // Esc, Image7

    QLabel* Image7;
    QLabel* Label4;
    QLabel* Label1;
    QLabel* Label21;
    QComboBox* A1;
    Figura* Image2;
    Grade* Grid1;
    QLabel* Label3;

protected:
    GrupoContas(const QString& nomeForm, const contas::TipoConta& t);

private:
    void preenche(bool editorTambem);
    const contas::TipoConta& t_;
    QPointer<QComboBox> a7_;
};

// --- the receivables
class receber_grupo : public GrupoContas {
    Q_OBJECT
public:
    receber_grupo();
};
class receber_grava : public EditorContas {
    Q_OBJECT
public:
    receber_grava();

protected:
    void mostraGrupos() override;
};
class receber_inicial : public ListaContas {
    Q_OBJECT
public:
    receber_inicial();

protected:
    EditorContas& editor() override;
};

// --- the payables
class pagar_grupo : public GrupoContas {
    Q_OBJECT
public:
    pagar_grupo();
};
class pagar_grava : public EditorContas {
    Q_OBJECT
public:
    pagar_grava();

protected:
    void mostraGrupos() override;
};
class pagar_inicial : public ListaContas {
    Q_OBJECT
public:
    pagar_inicial();

protected:
    EditorContas& editor() override;
};

}  // namespace cavoro
