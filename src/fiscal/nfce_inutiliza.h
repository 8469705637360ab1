#pragma once
// Voiding of NFC-e numbers through the component's voider. A voided number is recorded in the
// notes table with TP "Inutilizada" (a row is added when it has none), so the next note, which
// takes the highest stored number plus one, never takes it.
#include "fiscal/nfce_tela.h"

#include <QDate>

namespace cavoro {

// Checks a range before it goes out: numbers of one to six digits, first not above last, and no
// number of the range authorised or cancelled. "" when it may go; `de` and `ate` get the padded
// numbers.
QString confereInutilizacao(const QString& primeiro, const QString& ultimo, QString* de = nullptr, QString* ate = nullptr);

struct ResultadoInutilizacao {
    bool ok = false;
    QString mensagem;  // the voider's result text, or why nothing was voided
};
// Voids primeiro..ultimo with the settings' series and the year of `quando`; on success every
// number of the range is recorded as "Inutilizada" with the reason, in one transaction.
ResultadoInutilizacao inutilizaNfce(const QString& primeiro, const QString& ultimo, const QString& motivo, const QDate& quando);

class nfce_inutiliza : public JanelaNfce {
    Q_OBJECT
public:
    nfce_inutiliza();
    void carrega() override;

    QLineEdit* A1;   // the number to void
    QLineEdit* Z4;   // reason
    QLabel* CT;      // reason length
    Figura* Image1;  // runs the voiding
    nfce::BarraTitulo* Image7;  // header bar: closes
    // Hidden fields.
    QString xc;
    QDate DTCAC;

    void saiA1();
    void inutiliza();

protected:
    void f1() override { inutiliza(); }

private:
    int ct_ = -1;
};

}  // namespace cavoro
