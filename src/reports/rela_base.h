#pragma once
// What the eleven report forms (rela1 ... rela11) share: the borderless grey window with its
// heading bar (a click on it, or Esc, closes the form), the masked period boxes with their
// calendar buttons and leaving rule, the export box "Gerar arquivo para o Excel", and the run:
// the scratch table filled and read back under one write lock, then the layout previewed or
// written as a spreadsheet.
#include "common/db.h"
#include "common/ui/dialogs.h"
#include "common/ui/forms.h"
#include "common/ui/telafinanceira.h"
#include "reports/relatorios_regras.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <optional>

class QGridLayout;

namespace cavoro {

class FormRelatorio : public Form {
    Q_OBJECT
public:
    FormRelatorio(const QString& nome, const QString& titulo, int larguraTwips, int alturaTwips);
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    // The company name of the reports menu, the first header line of every report.
    void defineEmpresa(const QString& nome) { empresa_ = nome; }
    const QString& empresa() const { return empresa_; }

    QLabel* Image7;  // heading bar: a click closes the form
    QLabel* doc;     // title
    QLabel* Label1;  // "Esc - volta"
    QCheckBox* Check1 = nullptr;  // "Gerar arquivo para o Excel", on the forms that offer it

    // The run of a print: the rows (read by `linhas`, which throws DbError when a file fails)
    // into the scratch table, then the layout over them: as a preview, or as a spreadsheet when
    // `planilha` (the user chooses the file). False when nothing was shown or written.
    bool executa(const QString& layout, const relat::Cabecalho& c, const std::function<std::vector<Fields>()>& linhas,
                 bool planilha);
    // The two halves of a run: the rows into the scratch table and back (nullopt, after a
    // message, when a file failed), and the layout over the rows read back.
    std::optional<std::vector<Row>> preparaRascunho(const std::function<std::vector<Fields>()>& linhas);
    bool mostra(const QString& layout, const relat::Cabecalho& c, std::vector<Row> lidas, bool planilha);
    // The same with the export box deciding.
    bool executa(const QString& layout, const relat::Cabecalho& c, const std::function<std::vector<Fields>()>& linhas) {
        return executa(layout, c, linhas, Check1 && Check1->isChecked());
    }

protected:
    QWidget* corpo;
    QGridLayout* grade;  // the body's grid

    CaixaData* caixaData(const QString& nome);
    // The calendar button of a date box: the calendar opens under the box; a chosen day goes into it.
    QPushButton* botaoCalendario(const QString& nome, CaixaData* caixa);
    // The caption "Data inical" / "Data final", the boxes D1 and D2 and their calendar buttons,
    // on row `linha` of the body's grid (from column 0).
    void linhaPeriodo(int linha, CaixaData*& D1, QPushButton*& Command25, CaixaData*& D2, QPushButton*& Command1);
    // A name box (Verdana 18, typing allowed) whose width does not follow its longest name.
    QComboBox* caixaNomes(const QString& nome);
    // A picture button of the body.
    Figura* figura(const QString& nome, const QString& legenda);
    // A grey bold caption.
    QLabel* legenda(const QString& nome, const QString& texto);
    // The export box.
    QCheckBox* caixaPlanilha();
    // Enter in a completing box first completes the text before the caret (the frame then moves
    // the focus on); call from teclaForm.
    static void completaAoEnter(QKeyEvent* e, std::initializer_list<QComboBox*> caixas);
    // The header of a period report run now.
    relat::Cabecalho cabecalho(const QString& titulo, const QString& periodo) const;
    // The period of two boxes, their leaving rule applied first.
    // The two boxes after the date rule; nullopt when one was refused (message given).
    static std::optional<relat::Periodo> periodo(CaixaData* de, CaixaData* ate);

private:
    QString empresa_;
};

// Shows report form F modally, with the company name of the reports menu (or of the main
// window when none is given), and unloads it when it closes.
template <class F>
bool mostraRelatorio(const QVariantMap& args) {
    F& f = form<F>();
    if (args.contains(QStringLiteral("empresa"))) f.defineEmpresa(args.value(QStringLiteral("empresa")).toString());
    dialogs().modal(&f);
    descarrega<F>();
    return true;
}

}  // namespace cavoro
