#pragma once
// A supplier's NF-e XML file (the signed note, or the note with its authorisation) read into a new
// stock entry: the issuer's name, the invoice number, one line per item (quantity, the product's
// code when a product of that name exists, else the supplier's code, description, unit value,
// line total, NCM, barcode), the products total, the IPI total as taxes and the freight.
//
// The file is outside input: it is read with libxml2 without network access, without loading a
// DTD or substituting entities, and only up to a size limit; a document that declares a DTD, does
// not parse, or holds no note in the NF-e's namespace is refused with a message, before anything
// on the screen changes.
// Nothing of the document is checked beyond what is read (no signature, schema or authorisation).
#include "stock/estoque_regras.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace cavoro::estoque {

// Files larger than this are refused before they are read (a real note is a few hundred kB).
inline constexpr qint64 kTamanhoMaximoNota = 5 * 1024 * 1024;

// One item of the note, each value as the file writes it (decimal point).
struct ItemNota {
    QString numero;  // the item's number (nItem), or its place in the note when it has none
    QString qCom, cProd, xProd, vUnCom, NCM, cEAN, vIPI;
};

struct NotaFornecedor {
    QString emitente;  // the issuer's name
    QString numero;    // ide/nNF
    QString frete;     // total/ICMSTot/vFrete
    std::vector<ItemNota> itens;
};

// Reads a note from its bytes; throws Recusa with the user's message when the bytes are refused:
// not XML, a DTD, no note, no issuer's name, no item; an item whose quantity, unit value or IPI is
// missing (the IPI may be), not a number as the NF-e writes it (digits and a decimal point: "1,5",
// "1e2", "NaN" are not), below zero or beyond the money range; a freight likewise; a text longer
// than the NF-e admits. The message names the item and the field.
NotaFornecedor leNota(const QByteArray& xml);
// Reads a note from a file, refusing a missing, unreadable or too large file first.
NotaFornecedor leArquivoNota(const QString& caminho);

// The new stock entry made from a note read by leNota: operation "Entrada", no code yet, the
// products total and taxes summed over the lines, and the total of the document already
// VV1 + VV2 + VV3 - VV4. Quantities keep up to four decimals; unit values are stored with every
// decimal of the file (`Linha::unitario`, up to ten) and shown with up to four; each line total is
// the file's quantity times its unit value, all their decimals, rounded once to the cent. Reads the product
// file for the codes (by name, under the product editor's name rule). A line total or a sum beyond
// the money range throws Recusa naming it.
Documento documentoDaNota(const NotaFornecedor& nota);

// Number texts of the import: a quantity "#,##0.00" with up to four decimals ("2,00", "1,2345");
// a unit value likewise but with at least two integer digits ("05,50", "1.234,5678").
QString textoQuantidadeNota(Money q);
QString textoValorNota(Money v);

}  // namespace cavoro::estoque
