#pragma once
// The chain form: its load step runs the whole emission on the item list (CadeiaNfce); then it
// shows the note number and, when the note was authorised, the protocol. The roll-back window
// `tel` shows the validation log of a note that was undone.
#include "fiscal/nfce_cadeia.h"
#include "fiscal/nfce_tela.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <memory>

namespace cavoro {

class Nfce_gera : public JanelaNfce {
    Q_OBJECT
public:
    Nfce_gera();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    nfce::BarraTitulo* Image7;
    QLabel* A1;  // the note number
    QLabel* T2;  // the authorisation protocol
    Figura* Image1;  // "Imprimir Nfc-e" (F1)
    Figura* Image3;  // "E-MAIL"
    QCheckBox* Check1;

    // The chain's state (the form's hidden boxes).
    nfce::CadeiaNfce& cadeia() { return *cadeia_; }
    void fechar();

    // The DANFE print (Image1, F1) and the e-mail of the XML (Image3) of the note just emitted.
    void imprime();
    void enviaEmail();

protected:
    void fecha() override { fechar(); }

private:
    std::unique_ptr<nfce::CadeiaNfce> cadeia_;
};

// Roll-back window "Falha na NFe": the validation log of the note that was undone.
class tel : public Form {
    Q_OBJECT
public:
    tel();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;
    QPlainTextEdit* txt_Anotacao;
    QPushButton* Command1;  // "Fecha"
};

}  // namespace cavoro
