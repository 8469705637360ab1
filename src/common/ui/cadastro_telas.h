#pragma once
// The screens of the registers, built once and shared by clients, suppliers, services, products
// and users: the register editor (a record loaded by its code, cleared for a new one, saved under
// the next free code, looked up by one column, stepped through in code order, boxes on tabs with
// their leaving rules) and the register list (the ten newest, searches by part of a column,
// list-all, striped grid with edit and delete by column, the count label). Each register gives
// its file, its rights area, its boxes and its differences.
#include "common/avisos.h"
#include "common/cadastro.h"
#include "common/carimbo.h"
#include "common/ui/estilo.h"
#include "common/ui/forms.h"
#include "common/ui/menulateral.h"
#include "common/ui/navegacao.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;

namespace cavoro {

// --- the pieces the register screens are built of

// A caption above any widget, as one cell of a grid (the widget moves into the cell).
QWidget* comLegenda(const QString& legenda, QWidget* w, QWidget* pai);
// A register list grid: its font and colours, columns as wide as their titles, the pictures' size.
Grade* gradeCadastro(const QStringList& titulos, QWidget* pai);
// The magnifier beside a name box: the box (an editable combo) lists the names of a register file
// (column a1, in name order), is left empty for typing and takes the focus.
void listaNomesDoCadastro(QComboBox* caixa, const FileLayout& arquivo);

// --- the side menu of the register forms: MenuLateral (common/ui/menulateral.h), six pictures
// repeated by F1 to F6; each form picks its variant with menu->defineVariante().

// --- the frame of a register form: title banner with its close picture, company-name heading,
// optional side menu (its variant: none of its own register, the form unloads after an entry),
// Esc back to the main window.

class TelaCadastro : public Form {
    Q_OBJECT
public:
    TelaCadastro(const QString& nomeForm, const QString& titulo, bool comMenu);
    bool teclaForm(QKeyEvent* e) override;
    void carrega() override;

    QLabel* nome = nullptr;       // company-name heading
    QLabel* Image1 = nullptr;     // the title band: a click closes the form
    MenuLateral* menu = nullptr;  // null on forms without a side menu

protected:
    QVBoxLayout* corpo = nullptr;  // the area right of the side menu
};

// --- the register editor

class EditorCadastro : public TelaCadastro {
    Q_OBJECT
public:
    EditorCadastro(const QString& nomeForm, const QString& titulo, const QStringList& abas);

    // Loads the record whose code is in NR; the boxes change only when there is one.
    void busca();
    // Loads the row a list showed (its stamp): that row, even when another row holds its code.
    void buscaLinha(const Carimbo& listado);
    // Clears the screen for a new record and puts the focus in the name box.
    void limpa();
    // The save picture.
    void grava();
    // A look-up picture: the code of the first row whose column equals the box's text, then busca.
    void procura(QLineEdit* caixa, const QString& coluna, const QString& mensagemVazia);
    // A navigation button.
    void navega(Movimento m);
    // Shows the editor, not modally, in front.
    void mostra();
    // Shows the editor for a new record: one still showing a saved record (left with Esc) is
    // cleared first, so the new record never takes the saved one's code.
    void novo();

    QLabel* NR = nullptr;
    Figura* Image6 = nullptr;  // Grava
    QPushButton* Command9 = nullptr;
    QPushButton* Command10 = nullptr;
    QPushButton* Command11 = nullptr;
    QPushButton* Command12 = nullptr;
    QTabWidget* SSTab1 = nullptr;

protected:
    QHBoxLayout* cabecalho = nullptr;  // the heading row: code, navigation, save

    virtual const FileLayout& arquivo() const = 0;
    virtual QString area() const = 0;               // rights area, "CLIENTES"
    virtual QLineEdit* caixaNome() const = 0;        // the required name box
    virtual QString mensagemNomeVazio() const { return QStringLiteral("O campo [Nome], não pode ficar em branco."); }
    // The first line of the message of a failed save.
    virtual QString mensagemFalhaGravar() const {
        return QStringLiteral("Não foi possível gravar o cadastro; nada foi alterado.");
    }
    // Writes the record on screen under the code in NR (empty: a new code) and returns its code;
    // throws DbError. By default the tied boxes go into their columns (gravaRegistro); a register
    // with its own record rules saves through them. Either way only while the record is still
    // stored as `carimbo_` says, renewing it.
    virtual QString gravaNoArquivo();
    // The record shown as busca() loaded it or the last save stored it; limpa() forgets it.
    Carimbo carimbo_;
    // The row the next busca() loads (a list's line); 0: the first row of the code.
    qint64 linhaPedida_ = 0;
    // Whether a record is one row of the file (a client, a product), so the navigation steps from
    // the row shown and reaches each row of a code an older file holds twice; a register whose
    // record is many rows (a service order) steps by code.
    virtual bool registroDeUmaLinha() const { return true; }
    // What a load resets whether or not the record is there, and what it does after.
    virtual void antesDeCarregar() {}
    virtual void aposCarregar() {}
    // Values a new record starts with (the date of today, a price table).
    virtual void valoresIniciais() {}
    // The leaving rule of a box (runs when the focus really moves away from it).
    virtual void saiuDe(QWidget*) {}
    // After a save has written the row (the registers-menu counter).
    virtual void aposGravar() {}
    // The box that a click on tab `aba` focuses (null: the focus stays).
    virtual QWidget* focoDaAba(int aba) const;

    // Builds a box with its caption on tab `aba` at (linha, coluna) of that tab's grid.
    QLineEdit* caixa(int aba, int linha, int coluna, const QString& nomeCaixa, const QString& legenda,
                     int maximo = 0, bool soDigitos = false, int largura = 1);
    QPlainTextEdit* memo(int aba, int linha, int coluna, const QString& nomeCaixa, const QString& legenda, int largura = 1);
    // The registration-date box of the heading, beside the code: a masked date box with the date
    // rule (an empty box takes today; a date that is no calendar date is refused, and so is the save).
    QLineEdit* dataNoCabecalho();
    // Places any widget on a tab's grid.
    void poe(int aba, int linha, int coluna, QWidget* w, int largura = 1);
    // Ties a box to the column it loads from and saves into; `naOrdemEnter`: the box takes its place
    // in the order Enter and Tab move through (the order of the calls); `aoCarregar`: how the
    // stored text is shown (money formatted).
    void liga(const QString& coluna, QWidget* caixa, bool naOrdemEnter = true,
              std::function<QString(const QString&)> aoCarregar = {});
    // liga for each (column, box) pair, in this order.
    void liga(std::initializer_list<std::pair<const char*, QWidget*>> caixas, bool naOrdemEnter = true);
    // A box that is part of the Enter/Tab order without being tied to a column.
    void naOrdem(QWidget* caixa);
    QWidget* aba(int i) const { return abas_.at(size_t(i)); }

    // A tied control's text: line and text boxes, editable combo boxes (the typed text), check
    // boxes ("1" checked, "0" not).
    static QString texto(const QWidget* caixa);
    static void defineTexto(QWidget* caixa, const QString& t);
    // The tied boxes as the save writes them: a box still showing what the record was loaded with
    // writes back the stored text (the way a box shows a value, a format or a length cut, never
    // reaches the file unless the user changed the value).
    Fields camposDaTela() const;
    // The text a tied box saves under that rule (its own text when it is not tied).
    QString guardado(const QWidget* caixa) const;
    // Whether a box's leaving rule has anything to do: false while a tied box of a loaded record
    // still shows what it was loaded with (passing through a box changes nothing), true otherwise.
    bool mudouDesdeACarga(const QWidget* caixa) const;

    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Ligacao {
        QString coluna;
        QWidget* caixa;
        std::function<QString(const QString&)> aoCarregar;
        // The stored text and what the box showed once it was loaded (or saved).
        QString armazenado;
        QString mostrado;
        bool carregado = false;
    };
    std::vector<Ligacao> ligacoes_;
    std::vector<QWidget*> ordem_;
    std::vector<QWidget*> abas_;
    std::vector<QGridLayout*> grades_;
    int abaDe(QWidget* w) const;
    // A deletion of the record shown (from a list of this program) clears the editor.
    ObservacaoApagados apagados_{carimbo_, [this] { limpa(); }};
};

// --- the register list

class ListaCadastro : public TelaCadastro {
    Q_OBJECT
public:
    ListaCadastro(const QString& nomeForm, const QString& titulo, bool comMenu, const QStringList& titulosGrade);

    // Shows the list in front with the focus in its name box, which fills it with the newest ten.
    void abre();
    // The fills.
    void primeirosDez();
    void pesquisa(int i);
    void verTodos();
    // A double click on a data row: by column, the edit or the delete picture.
    void duploClique(int linha, int coluna);
    void novoCadastro() { editor().novo(); }

    QLineEdit* A1 = nullptr;    // the name box: its focus runs the first-ten fill
    Grade* Grid1 = nullptr;
    QLabel* nr = nullptr;       // the count label
    Figura* Image12 = nullptr;  // Ver todos
    Figura* Image14 = nullptr;  // Novo Cadastro

protected:
    virtual const FileLayout& arquivo() const = 0;
    virtual QString area() const = 0;
    // The data cells of a row (after the two picture columns).
    virtual QStringList linha(const Row& r) const = 0;
    // Grid column holding the record's code.
    virtual int colunaCodigo() const = 0;
    virtual QString perguntaExclusao() const = 0;  // "Confirma EXCLUSÃO do cliente? "
    // The register's editor (the form's program-wide object).
    virtual EditorCadastro& editor() = 0;
    // The edit picture: the editor shows the record of the row `linha` of the grid.
    void abreEditor(int linha);
    void mostraEditor() { editor().mostra(); }
    virtual void aposApagar() {}

    // A search box with its caption and its magnifier, searching part of `coluna`. The first one
    // added is the name box A1.
    QLineEdit* pesquisaPor(const QString& nomeCaixa, const QString& legenda, const QString& nomeLupa,
                           const QString& legendaLupa, const QString& coluna, const QString& mensagemVazia);
    void terminaLayout();

    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Pesquisa {
        QLineEdit* caixa;
        QString coluna;
        QString mensagem;
    };
    void preenche(const std::vector<Row>& linhas);
    void listra();
    void focaNome();
    std::vector<Pesquisa> pesquisas_;
    QGridLayout* caixas_ = nullptr;
    int preenchimentos_ = 0;
    // The fill on screen: the newest ten, a search (its box and the text searched) or all.
    struct Preenchimento {
        enum Tipo { Dez, Pesquisa, Todos } tipo = Dez;
        int pesquisa = 0;
        QString texto;
    };
    Preenchimento ultimo_;
    // A save or delete in the editor (or anywhere) changes the file: the count and the fill on
    // screen are read again, so the list never says "0 cadastrados." beside a record just saved.
    std::unique_ptr<Observacao> observacao_;
    void arquivoMudou();
    // Takes the version of the file before a reading, for the list brought back.
    void acompanha();
    std::vector<Row> lePreenchimento(const Preenchimento& p) const;
};

}  // namespace cavoro
