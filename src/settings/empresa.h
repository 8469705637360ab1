#pragma once
// The settings form: company data, other accounts, maintenance, receipt options, logo and the
// NFC-e settings, saved by one picture into the settings record and the NFC-e settings row.
#include "common/ui/forms.h"
#include "common/ui/moldura.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace cavoro {

class empresa : public FormConfiguracao {
    Q_OBJECT
public:
    empresa();
    void carrega() override;

    QTabWidget* SSTab1;
    // "Dados"
    QLineEdit *X1, *x2, *X3, *X4, *X5, *X6, *X7, *X8, *X9, *x13, *x14, *CEP;
    // "Outros"
    QLineEdit *X10, *X15, *X26, *X27;
    // The bank-slip service's address, beside its token (https only: the token goes with it).
    QLineEdit* enderecoBoleto;
    // Never visible: carried from the load to the save.
    QLineEdit *X11, *X12;
    // "Manutenção"
    QLineEdit* SNN;
    QPushButton *Command1, *Command2, *Command3, *Command10, *Command5, *Command6, *Command4, *Command9;
    // "Configuração"
    QLineEdit *X16, *X20, *X23, *X24, *X25;
    QCheckBox *Check1, *Check2;
    QPushButton* alteraCodigo;  // changes the administrator code, given the current one
    // "Logotipo"
    QLabel* IMG1;
    QLineEdit* F1;
    QPushButton* removeLogo;
    Figura* localizaFoto;
    // "NFC-e"
    QComboBox *amb, *tc, *CboUTC;
    QLineEdit *nc, *id, *sid, *cod1, *cod2, *nrcsc, *tk, *seri, *nf, *N2;
    // The technical responsible the notes name (the software supplier fills these).
    QLineEdit *rtcnpj, *rtcontato, *rtemail, *rtfone;
    Figura* Image10;  // save

    void grava();
    void escolheLogo();
    void tiraLogo();
    void apaga(const QString& botao);
    void saiDoDocumento();




protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void mostraLogo(const QString& arquivo);
};

}  // namespace cavoro
