#pragma once
// What the output form of a saved sale produces, without any widget: the company lines of the
// printed header, the text receipt, the rows of the sale report, the WhatsApp address and the
// e-mail text. Each reads the sale as the sale screen and the payment step hold it.
#include "common/db.h"
#include "sales/venda_fecha_regras.h"
#include "sales/venda_regras.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace cavoro {

// The settings the outputs print; `existe` false when the settings record has no row.
struct EmpresaSaida {
    bool existe = false;
    QString nome, x2, X3, x4, x5, x7, x8, x9, X23, X24, X25;
};
EmpresaSaida leEmpresaSaida();

// The four header lines of the sale report (n1 to n4 of the output form); empty without a row.
QStringList linhasEmpresa(const EmpresaSaida& e);

// One saved sale as the outputs see it.
struct SaidaVenda {
    const Venda* venda = nullptr;
    QString numero;   // six digits
    QString forma;    // the payment form's method box
    QString DD2;      // discount value
    QString tt;       // total after the discount
    EmpresaSaida empresa;
    QStringList cabecalho;  // n1 to n4
};

// The lines of the text receipt, without the paper-cut sequence (the raw job adds it).
QStringList linhasCupom(const SaidaVenda& s, const QDate& dia);

// Empties the scratch report table, writes one row per item line and returns the sale's rows as
// the report reads them, in one transaction (another copy's print cannot empty them before the
// report is drawn). Throws DbError.
std::vector<Row> preencheRelatorioVenda(const SaidaVenda& s, const QDate& dia);

// The click-to-chat address for the phone typed (blanks and "-" removed; every digit kept,
// after "55"); an empty URL when the answer holds no digit. Every value is percent-encoded.
QUrl enderecoWhatsapp(const QString& base, const QString& resposta, const SaidaVenda& s);

// The e-mail's subject and text.
QString assuntoEmail(const QString& numero);
QString textoEmail(const SaidaVenda& s);

}  // namespace cavoro
