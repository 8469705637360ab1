/*
 * Turns the plain values of a service order into what the printer, the report and the mail form
 * take. Amounts arrive as formatted text and are passed on as they are; nothing is added up here.
 * Only preencheRelatorioOS touches a database, handing its rows to the scratch report table; the
 * other functions just build strings. A settings record without a row is tested wherever its
 * fields are used, so that captions are not printed without their values.
 */
#include "service_orders/ordemdeservico_impe_regras.h"

#include "common/db.h"
#include "reports/rascunho.h"

#include <algorithm>

namespace cavoro::os {
namespace {

const QString kRegua = QString(47, u'-');
const QString kTraco = QString(88, u'_');

// A mask showing only its separators, such as "  /  /    ", has no digit and counts as empty, and
// so does a text of no characters.
bool dataVazia(const QString& t) {
    return std::none_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

// A text that holds line breaks continues on further receipt lines.
void poeLinhas(QStringList& l, const QString& texto) {
    // The pair "\r\n" has to be replaced before the single '\r'. The other way round, "a\r\nb"
    // would become three lines with an empty one in the middle.
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    l << t.split(u'\n');
}

}  // namespace

// The result has five entries in both cases, because the callers assign them by position to empe1
// to empe5.
QStringList cabecalhoOS(const Registro& e) {
    if (e.vazio()) return {QString(), QString(), QString(), QString(), QString()};
    const QString dois = QStringLiteral("  ");
    return {e[QStringLiteral("nome")], QStringLiteral("Tel: ") + e[QStringLiteral("x2")],
            QStringLiteral("CNPJ: ") + e[QStringLiteral("x3")],
            QStringLiteral("Endereço: ") + e[QStringLiteral("x4")] + dois + e[QStringLiteral("x5")],
            e[QStringLiteral("x7")] + dois + e[QStringLiteral("x8")]};
}

std::vector<Row> preencheRelatorioOS(const SaidaOS& s, const QStringList& cabecalho, const QDate& dia) {
    // These columns belong to the order and are repeated on each report row; the line columns are
    // added to a copy of them below. The two phones share one column, two spaces apart.
    Fields cab{{QStringLiteral("data"), dia},
               {QStringLiteral("cliente"), s.A1},
               {QStringLiteral("tel"), s.A3 + QStringLiteral("  ") + s.A4},
               {QStringLiteral("doc"), s.NR},
               {QStringLiteral("N1"), s.A14},
               {QStringLiteral("N2"), s.A6 + QStringLiteral(", ") + s.A7},
               {QStringLiteral("N4"), s.A8},
               {QStringLiteral("memo1"), s.S1},
               {QStringLiteral("memo2"), s.S2},
               {QStringLiteral("memo3"), s.S3},
               {QStringLiteral("memo4"), s.S4},
               {QStringLiteral("N5"), s.S22},
               {QStringLiteral("vv1"), s.totais.VV1},
               {QStringLiteral("vv2"), s.totais.VV2},
               {QStringLiteral("vv3"), s.totais.VV3},
               {QStringLiteral("vv4"), s.totais.VV4},
               {QStringLiteral("vv5"), s.totais.VV5}};
    // Without a digit in S20 the column is left out of the row, so the bare separators of the mask
    // are not written as a date.
    if (!dataVazia(s.S20)) cab.emplace_back(QStringLiteral("d1"), s.S20);
    // Entry 0 of the header goes to empe1 and entry 4 to empe5; a missing entry is written as an
    // empty text.
    for (int i = 0; i < 5; ++i) cab.emplace_back(QStringLiteral("empe%1").arg(i + 1), cabecalho.value(i));

    std::vector<Fields> linhas;
    // An order without lines still needs one row, otherwise the report would have no record from
    // which to draw the client and the totals.
    if (s.linhas.empty()) linhas.push_back(cab);
    for (const LinhaOS& l : s.linhas) {
        Fields r = cab;
        r.emplace_back(QStringLiteral("quantidade"), l.qtda);
        r.emplace_back(QStringLiteral("codigo"), l.codigo);
        r.emplace_back(QStringLiteral("produto"), l.descricao);
        r.emplace_back(QStringLiteral("unitario"), l.valor);
        r.emplace_back(QStringLiteral("total"), l.subtotal);
        linhas.push_back(std::move(r));
    }
    // Emptied, filled and read back by the same print: another copy printing at once waits.
    return relat::gravaRascunhoDocumento(linhas, s.NR);
}

// The number and the day are passed apart from the order's values: the caller gives the number
// shown on its label and today's date, not the order's opening date.
QStringList linhasCupomOS(const SaidaOS& s, const QString& doc, const QDate& dia, const Registro& e) {
    QStringList l;
    l << QStringLiteral(" ") << QStringLiteral(" ") << kRegua;
    // Only what the settings hold: no bare caption.
    if (!s.nome.trimmed().isEmpty()) l << u' ' + s.nome;
    if (!s.x2.trimmed().isEmpty()) l << QStringLiteral(" Telefone: ") + s.x2;
    l << kRegua;
    l << QStringLiteral("        ORDEM DE SERVICO -  ENTRADA");
    l << QStringLiteral(" Nro: ") + doc + QStringLiteral(" Data: ") + dia.toString(QStringLiteral("dd/MM/yyyy"));
    l << kRegua;
    l << u' ' + s.A1;
    l << u' ' + s.A3;
    l << kRegua;
    // The pairs hold pointers to the texts in s, so nothing is copied, and the array's order is
    // the order on paper.
    const std::pair<QString, const QString*> textos[] = {{QStringLiteral(" Problema relatado: "), &s.S1},
                                                         {QStringLiteral(" Servico a realizar: "), &s.S2},
                                                         {QStringLiteral(" Identificacao do equipamento: "), &s.S3},
                                                         {QStringLiteral(" Observacoes: "), &s.S4}};
    // The caption shares a line with the start of its text. S1 holding "Não liga" and "Sem luz" on
    // two lines gives " Problema relatado:  Não liga" and then "Sem luz" without indent. An empty
    // text drops its caption too.
    for (const auto& [rotulo, texto] : textos)
        if (!texto->isEmpty()) poeLinhas(l, rotulo + u' ' + *texto);
    l << kRegua;
    // With a settings row the three closing lines are all printed, even when a field is empty;
    // such a line then holds one space.
    if (!e.vazio())
        for (const char* c : {"x20", "x21", "x22"}) l << u' ' + e[QString::fromLatin1(c)];
    // Eight lines of a single space move the paper on after the last text.
    for (int i = 0; i < 8; ++i) l << QStringLiteral(" ");
    return l;
}

QString assuntoEmailOS(const QString& doc) { return QStringLiteral("Ordem de Serviço: ") + doc; }

QString textoEmailOS(const SaidaOS& s, const Registro& e) {
    const QString q = QStringLiteral("\r\n");
    QString t;
    // The break goes before each piece, so the text opens with one and starts on a new line when
    // it is added to an existing message. Pieces that also end in q leave a blank line after them.
    auto poe = [&](const QString& p) { t += q + p; };
    poe(QStringLiteral("Aos cuidados de: "));
    poe(s.A1);
    poe(QStringLiteral("   "));
    poe(QStringLiteral("Ordem de Serviço: ") + s.NR);
    poe(QStringLiteral(" "));
    poe(kTraco);
    poe(QStringLiteral("Problema relatado:"));
    poe(s.S1 + q);
    poe(QStringLiteral("Serviço a realizar:"));
    poe(s.S2 + q);
    poe(kTraco);
    poe(QStringLiteral("Itens"));
    // Each item takes two lines, for example "12 -  Tela" and then "2  x  10,00 =  20,00".
    for (const LinhaOS& l : s.linhas) {
        poe(l.codigo + QStringLiteral(" -  ") + l.descricao);
        poe(l.qtda + QStringLiteral("  x  ") + l.valor + QStringLiteral(" =  ") + l.subtotal);
    }
    poe(kTraco);
    // The sum before the discount, VV3, is not listed; the last figure is VV5, with the discount
    // already taken off.
    poe(QStringLiteral("Total produtos:") + s.totais.VV1 + q);
    poe(QStringLiteral("Total serviços:") + s.totais.VV2 + q);
    poe(QStringLiteral("Desconto:") + s.totais.VV4 + q);
    poe(QStringLiteral("Total:") + s.totais.VV5 + q);
    poe(kTraco);
    poe(QStringLiteral(" "));
    poe(QStringLiteral("Qualquer dúvida, estamos a disposição."));
    if (!e.vazio()) poe(QStringLiteral("E-mail: ") + e[QStringLiteral("x9")]);
    return t;
}

}  // namespace cavoro::os
