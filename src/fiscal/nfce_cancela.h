#pragma once
// Cancellation of an authorised NFC-e: the event 110111 sent through the component's canceller;
// the note's row becomes "Cancelada" when the authority registers it (135 or 155).
#include "fiscal/nfce_tela.h"

#include <QDateTime>

namespace cavoro {

// The reason's checks shared by the cancellation and the voiding: `ct` is the counter beside the
// box (-1 while the box was never edited). "" when the reason may go, else the message.
QString confereMotivo(int ct, const QString& motivo, const QString& mensagemVazio);

// The event's date-time: the click's date and time, then the first six characters of the time
// zone setting ("-03:00"); the clock's own offset when the setting has none.
QString dataHoraEvento(const QDateTime& quando, const QString& cboUTC);

struct NotaCancelavel {
    bool achou = false;
    QString rnfe, lote, protocolo;
};
// The stored row's key, batch and authorisation protocol (ECF3).
NotaCancelavel leNotaCancelavel(const QString& numero);

struct ResultadoCancelamento {
    bool registrado = false;
    QString mensagem;   // what to show when not registered
    QString protocolo;  // the event's protocol when registered
};
// Cancels note `numero` with the key and protocol of its stored row. Registered on 135 and 155:
// MOTIVO (as typed), NRMOTIVO (the event's protocol) and TP "Cancelada" are written.
ResultadoCancelamento cancelaNfce(const QString& numero, const QString& motivo, const QDateTime& quando);

class nfce_cancela : public JanelaNfce {
    Q_OBJECT
public:
    nfce_cancela();
    void carrega() override;

    QLineEdit* A1;    // note number
    QLineEdit* Z4;    // reason
    QLabel* CT;       // reason length
    QLineEdit* RNFE;  // key file name
    QLineEdit* X1;    // authorisation protocol
    QLabel* T2;       // protocol of the cancellation
    Figura* Image2;   // runs the cancellation
    nfce::BarraTitulo* Image7;   // header bar: closes
    // Hidden fields.
    QString IDLote, CNPJ, CboUTC;
    QDate DTCAC;

    void saiA1();
    void cancela();

protected:
    void f1() override { cancela(); }

private:
    int ct_ = -1;
};

}  // namespace cavoro
