#pragma once
// "Cadastro Formas de Pagamentos": the small register on which payment methods are added and
// deleted. Opened modally from the cash-book entry editor, whose method box it refills after each
// change so the new list is there when the user returns to the entry.
#include "common/ui/forms.h"

#include <QPointer>

class QComboBox;
class QLabel;

namespace cavoro {

class caixa_pgto : public Form {
    Q_OBJECT
public:
    caixa_pgto();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

    // The method box of the entry editor that is emptied and refilled after each save or deletion.
    void defineListaDoEditor(QComboBox* A4) { A4_ = A4; }

    // The save picture.
    void grava();
    // The double click on a row of the grid.
    void apaga(int linha);

    Figura* Image7;  // header band; a click closes the form
    QLabel* Label5;
    QLabel* Label1;
    QLabel* Label6;
    QComboBox* X;    // the method name
    QLabel* Label21;
    QComboBox* a1;   // its credit, "Caixa" or "Receber"
    Figura* Image2;  // "Grava"
    Grade* Grid1;
    QLabel* Label3;

private:
    // Fills X, the grid and (after a change) the editor's method box again.
    void preenche(bool aposAlteracao);
    QPointer<QComboBox> A4_;
};

// Shows the register modally (it has no rights check); `A4` is the caller's method box, if any.
void abreFormasPagamento(QComboBox* A4 = nullptr);

}  // namespace cavoro
