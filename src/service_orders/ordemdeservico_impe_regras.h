#pragma once
// What the output form of a service order produces, without any widget: the five header lines of
// the prints, the scratch rows of the two report layouts, the text receipt and the e-mail text.
// Each reads the order as the editor shows it at the click, saved or not.
#include "common/db.h"
#include "service_orders/ordemdeservico_regras.h"
#include "settings/configuracoes.h"

#include <QDate>
#include <QStringList>
#include <vector>

namespace cavoro::os {

inline const QString kLayoutMeiaFolha = QStringLiteral("servico.rpt");
inline const QString kLayoutFolhaInteira = QStringLiteral("servico1.rpt");

// The editor's values the outputs read.
struct SaidaOS {
    QString NR;
    QString A1, A3, A4, A5, A6, A7, A8, A14;
    QString S1, S2, S3, S4, S20, S22;
    Totais totais;
    std::vector<LinhaOS> linhas;
    QString nome;  // company name (the editor's heading)
    QString x2;    // company phone
};

// empe1 to empe5 from the settings record; five empty lines without a row.
QStringList cabecalhoOS(const Registro& empresa);

// Empties the scratch report table, writes the order's rows (one per line, or one row of the
// order columns alone) and returns them as the report reads them, in one transaction (another
// copy's print cannot empty them before the report is drawn). Throws DbError.
std::vector<Row> preencheRelatorioOS(const SaidaOS& s, const QStringList& cabecalho, const QDate& dia);

// The entry receipt's lines, without the paper-cut sequence (the raw job adds it). A text of
// several lines continues on further lines.
QStringList linhasCupomOS(const SaidaOS& s, const QString& doc, const QDate& dia, const Registro& empresa);

// The e-mail's subject and text.
QString assuntoEmailOS(const QString& doc);
QString textoEmailOS(const SaidaOS& s, const Registro& empresa);

}  // namespace cavoro::os
