#pragma once
// "Cadastro de Status": the user's list of service-order statuses. A name is added with "Grava"
// and deleted with a double click; after each change the editor's status box is filled again.
#include "sales/venda_janelas.h"

#include <QComboBox>

namespace cavoro {

class ordemdeservico_grava;

class ordemdeservico_status : public JanelaVenda {
    Q_OBJECT
public:
    ordemdeservico_status();
    void carrega() override;

    // The editor whose status box follows the changes.
    void defineEditor(ordemdeservico_grava* editor) { editor_ = editor; }
    void grava();             // Image1
    void apaga(int linha);    // double click on the grid

    QLabel* Label21;
    QComboBox* A1;
    Figura* Image1;
    Grade* Grid1;
    QLabel* Label3;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Fills the list and the grid again; after a change, the editor's status box too.
    void preenche(bool aposAlteracao);
    QPointer<ordemdeservico_grava> editor_;
};

// Shows the register modally over the editor.
void abreStatusOS(ordemdeservico_grava* editor);

}  // namespace cavoro
