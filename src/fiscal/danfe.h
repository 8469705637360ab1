#pragma once
// The DANFE of an NFC-e: the print table DANFE.Mdb filled with one row per item (the note's header
// repeated on each), run through the layout cupom.rpt to the printer, a preview or a PDF, with the
// QR code taken from the note's signed document.
#include "common/db.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace cavoro {

struct ItemDanfe {
    QString P1, P2, P3, P4, P5, P6;  // quantity, code, description, unit, unit price, line total
};

// What the print of an emission takes from the chain form and the item list.
struct EmissaoDanfe {
    QString A1;        // note number
    QString SERIE;
    QString RNFE;      // key + ".xml"
    QString NF1;       // authorisation protocol
    QString dhRecbto;  // the authority's receipt date-time ("2026-12-17T10:00:05-03:00")
    QString VLR;       // note total
    QString tt;        // approximate-tax total ("" prints "0")
    QString meucpf;    // consumer's CPF or CNPJ, or ""
    QString desconto;  // the note's discount ("" or zero: none)
    QString total;     // the note's total after the discount
    QString END1, END2, END3;  // consumer street, municipality and name lines
    std::vector<ItemDanfe> itens;
};

// The authorisation line: protocol, the receipt date (dd/mm/yyyy), two blanks and HH:MM; the
// moment given stands in when the receipt date-time cannot be read.
QString linhaAutorizacao(const QString& protocolo, const QString& dhRecbto, const QDateTime& reserva);

// Header columns of the print of an emission (the settings read afresh).
Fields cabecalhoEmissao(const EmissaoDanfe& e);

// Empties the print table and writes one row per item with the header columns, in one
// transaction. Throws DbError.
void gravaDanfe(const Fields& cabecalho, const std::vector<ItemDanfe>& itens);

// The qrCode text of the note's signed document (authorised copy first), "" when none.
QString qrCodeDaNota(const QString& chave);

// What the layout prints from the note's signed document besides the print table: "qrCode", the
// consultation address "urlChave", the key in groups of four "chaveAcesso", the payment lines
// "formasPagamento" and "valoresPagamento" (one per line, the change last), the consumer line
// "consumidor" ("CONSUMIDOR NÃO IDENTIFICADO" when the note names none) and, in homologation,
// the notice "homologacao". Each is given, empty where the note (or its document) has none.
std::vector<std::pair<QString, QString>> parametrosDanfe(const QString& chave);
// The description a DANFE prints for a kind of payment (tPag), or `xPag` for "other" (99).
QString descricaoPagamento(const QString& tPag, const QString& xPag);

enum class DestinoDanfe { Impressora, Preview, Pdf };
// Runs cupom.rpt over the print table. False (the renderer showed why) when it failed.
bool mostraDanfe(DestinoDanfe destino, const QString& chave, const QString& arquivoPdf = {});

// The print of an emission (the print button and F1 alike): the authorisation test ("NFC-e não
// foi autorizada, verifique." when `T2` is empty), then the table and the printer.
bool imprimeDanfeEmissao(const QString& T2, const EmissaoDanfe& e, DestinoDanfe destino = DestinoDanfe::Impressora,
                         const QString& arquivoPdf = {});

}  // namespace cavoro
