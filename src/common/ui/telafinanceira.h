#pragma once
// The frame the finance screens share: the header band `Image1` (dark blue above the side panel
// with the close mark, light grey beyond; the title and the company name `nome` over it; a click
// closes the form), the finance side menu `lado` (common/ui/menufinanceiro.h) on the left with
// its keys F1 to F7 and Esc acting wherever the focus is, and the area right of it that the form
// fills. Also the finance forms' date box and the frame of the finance editors.
#include "common/carimbo.h"
#include "common/ui/forms.h"
#include "common/ui/menufinanceiro.h"
#include "common/ui/navegacao.h"
#include "common/ui/regradata.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>

class QTabWidget;
class QVBoxLayout;

namespace cavoro {

// The finance date box: mask "##/##/####" with a blank prompt, light orange background, its text
// selected on focus; left empty it takes today's date, left with a text that is no calendar date
// it is refused (regradata.h).
class CaixaData : public QLineEdit {
    Q_OBJECT
public:
    // The date rule of every date box (common/ui/regradata.h); `hojeAoSair` false: a box that may
    // stay empty (a settlement date).
    CaixaData(const QString& nome, QWidget* parent = nullptr, bool hojeAoSair = true);
    QDate data() const;
    void defineData(const QDate& d);
    // The rule, run by a search, save or print clicked while the box still has the focus (a
    // picture takes no focus): false after refusing a date that is not a calendar date.
    bool confere() { return confereData(this); }

signals:
    void recebeuFoco();

protected:
    void focusInEvent(QFocusEvent* e) override;
};

class TelaFinanceira : public Form {
    Q_OBJECT
public:
    TelaFinanceira(const QString& nomeForm, const QString& titulo, const MenuFinanceiro::Variante& v,
                   int larguraTwips = 19800, int alturaTwips = 10755);
    bool teclaForm(QKeyEvent* e) override;
    void carrega() override;
    // Shows the form, not modally, in front.
    void mostra();

    QLabel* Image1 = nullptr;  // header band: a click closes the form
    QLabel* titulo = nullptr;
    QLabel* nome = nullptr;    // company name
    MenuFinanceiro* lado = nullptr;

protected:
    void focaAoAtivar(int tentativas);
    QVBoxLayout* corpo = nullptr;  // the area right of the side menu
    QWidget* primeiroCampo = nullptr;  // the field that has the focus when the form opens
};

// A finance editor (receipts, receivables, payables): the heading holds the code `NR` (readable:
// it tells a loaded record from a new one) at the left
// and the four navigation buttons `Command9` to `Command12` at the right, stepping through
// `arquivo()` and loading each record with `busca()`; the tabs `SSTab1` stand below it (a click
// on a tab leaves the focus to the editor). The editor adds its pages and its boxes.
class EditorFinanceiro : public TelaFinanceira {
    Q_OBJECT
public:
    // Loads the record whose code is in NR; nothing changes when there is none.
    virtual void busca() = 0;
    // Loads the row a list showed (its stamp): that row, even when another row holds its code.
    void buscaLinha(const Carimbo& listado) {
        NR->setText(listado.chave());
        linhaPedida_ = listado.linha();
        busca();
        linhaPedida_ = 0;
    }
    // Clears the screen for a new record: NR empty, the focus on the first field.
    virtual void limpa() = 0;
    void navega(int movimento);
    // The lists' new-record picture: shows the editor with a new record, cleared first when it
    // holds one with a code, so a new record is never saved over the one it showed.
    void novo();

    QLabel* NR;
    QPushButton* Command9;
    QPushButton* Command10;
    QPushButton* Command11;
    QPushButton* Command12;
    QTabWidget* SSTab1;

protected:
    EditorFinanceiro(const QString& nomeForm, const QString& titulo, const MenuFinanceiro::Variante& v,
                     int larguraTwips = 19800, int alturaTwips = 10755);
    virtual const FileLayout& arquivo() const = 0;
    // The record shown as busca() loaded it or the last save stored it: a save or deletion acts on
    // it only while it is still stored so. limpa() forgets it.
    Carimbo carimbo_;
    // The row busca() loads (a list's line, buscaLinha); 0: the first row of the code.
    qint64 linhaPedida_ = 0;

private:
    // A deletion of the record shown (from a list of this program) clears the editor.
    ObservacaoApagados apagados_{carimbo_, [this] { limpa(); }};
};

}  // namespace cavoro
