#pragma once
// The main window: company name and signed-in user, the four sub-menu buttons, the four day
// counters, the birthday flag, the start picture or the logo, the WhatsApp tab, the online manual
// and the hidden values editor (F7). Loaded once, after the start or a verified sign-in.
#include "common/ui/forms.h"
#include "common/ui/comandos.h"
#include "common/ui/menubase.h"  // Rotulo: a label that answers a click

#include <QLabel>
#include <memory>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace cavoro {

class inicio : public Form {
    Q_OBJECT
public:
    inicio();
    void carrega() override;
    bool teclaForm(QKeyEvent* e) override;

    // Program-wide fields.
    QLabel* usuario;
    QLabel* nome;
    Rotulo* n1;  // appointments today
    Rotulo* n2;  // open payables due today
    Rotulo* n3;  // service orders opened today
    Rotulo* n4;  // sales today

    // Controls of the window.
    Figura* Command4;  // Vendas, F1
    Figura* Command3;  // Financeiro, F2
    Figura* Command2;  // Cadastros, F3
    Figura* Command1;  // Operacional, F4
    Figura* Image8;    // Agenda tile
    Figura* Image13;   // Pagar tile
    Figura* Image10;   // Serviço tile
    Figura* Image12;   // Resultados tile
    Rotulo* niver;   // birthday flag
    Rotulo* Image3;  // start picture
    QCheckBox* Check1; // "Não mostrar mais este aviso"
    QLabel* IMG1;      // company logo
    Rotulo* Image4;  // WhatsApp tab
    Rotulo* Image7;  // help picture
    Rotulo* manual;  // "F10 - MANUAL"
    Rotulo* Image6;  // minimise
    Rotulo* Image21; // maximise / restore
    Rotulo* Image5;  // close
    QFrame* Line1;
    // Hidden values (F7): boxes telbase, a1..a4 hold columns a1..a5 of cavoro60.Mdb.
    QLineEdit* telbase;
    QLineEdit* a1;
    QLineEdit* a2;
    QLineEdit* a3;
    QLineEdit* a4;
    QPushButton* Command5;  // "Grava"
    QLineEdit* DD1;         // hidden date box of the greeting count

    // Whether the load step ended the program (short date guard).
    bool encerrado() const { return encerrado_; }

    // The signed-in user (empty with no sign-in) into the heading.
    void mostraUsuario();
    // Computes one day counter ("n1".."n4") again from its data file.
    void recalcula(const QString& rotulo);
    // The birthday flag, shown while a client has a birthday today.
    void mostraAniversariantes();
    // Counts the day and shows the greeting pop-up.
    void avisos();

    // The window's own commands (the others open forms through its table).
    void mostraValoresOcultos();
    void gravaValoresOcultos();
    void abreManual();
    void abreWhatsApp();
    void abreVideoAulas();
    void naoMostrarMais();
    void maximizaOuRestaura();

    // The last form a command of the window asked for (shown through its opener).
    const QString& formPedido() const { return formPedido_; }
    void limpaPedido() { formPedido_.clear(); }

private:
    std::unique_ptr<Observacao> observacao_;  // the day counters follow their files
    Comandos comandos_;  // the window's commands: menus, tiles, keys
    void roda(int comando);
    void pede(const QString& form) { formPedido_ = form; }

    void carregaValoresOcultos();
    void carregaEmpresa();

    bool encerrado_ = false;
    QString formPedido_;
};

}  // namespace cavoro
