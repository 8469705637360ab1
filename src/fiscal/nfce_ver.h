#pragma once
// The stored-note window: one stored NFC-e with its items, filled by the notes list; reprints the
// DANFE in a preview and deletes a note that was never authorised, cancelled or voided.
#include "fiscal/danfe.h"
#include "fiscal/nfce_tela.h"

namespace cavoro {

struct NotaGuardada;

class nfce_ver : public JanelaNfce {
    Q_OBJECT
public:
    nfce_ver();
    void carrega() override;

    QLabel* A1;   // NÚMERO
    QLabel* A2;   // DATA
    QLabel* A3;   // USUÁRIO
    QLabel* A4;   // CPF/CNPJ
    QLabel* A5;   // AUTORIZAÇÃO
    QLabel* A6;   // SUB TOTAL
    QLabel* A7;   // XML
    QLabel* des;  // DESCONTO
    QLabel* TD;   // TOTAL
    QLabel* tri;  // approximate-tax sum
    QLineEdit* TIMPO;
    QLineEdit* nf1dt;
    QLineEdit *xx1, *xx2, *xx3, *xx4, *xx5;
    Grade* Grid1;
    Figura* Image1;  // IMPRIMIR
    Figura* Image4;  // APAGAR
    nfce::BarraTitulo* Image7;  // header bar: closes
    // Issuer boxes the reprint fills from the NFC-e settings.
    QString DD1, DD2, DD3, DD4, DD5, DD6;

    // The notes list's hand-over: header controls (when the note was found), items and tri.
    void preenche(const NotaGuardada& n, const QString& numero);
    // Reprint to the preview window (or to a PDF file, for an export).
    bool reimprime(DestinoDanfe destino = DestinoDanfe::Preview, const QString& arquivoPdf = {});
    void apaga();
    // The e-mail of the note's authorised XML, as the emission offers it.

    // The print table's header columns of a reprint.
    Fields cabecalhoReimpressao(const QString& serie);
};

}  // namespace cavoro
