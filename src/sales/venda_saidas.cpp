/*
 * Turns a saved sale into what leaves the program: receipt lines, report rows, a chat address and
 * an e-mail text. leEmpresaSaida copies the settings into a plain struct and linhasEmpresa makes
 * the header lines from it; the caller passes both on in SaidaVenda, so the builders read no
 * settings themselves. Those builders dereference the sale pointer without testing it, so it must
 * be set and must outlive the call. Only the report step writes, to the scratch table; the rest
 * just return text. Item lines keep the order of the sale's vector, newest first.
 */
#include "sales/venda_saidas.h"

#include "common/conversa.h"
#include "common/db.h"
#include "reports/rascunho.h"
#include "settings/configuracoes.h"

namespace cavoro {
namespace {

const QString kFmt = QStringLiteral("###,##0.00");
const QString kRegua = QString(47, u'-');
const QString kTraco = QString(88, u'_');
const QString kRecuo = QString(15, u' ');

// Parses the stored text again, so a running total kept as a bare "0" is printed with two decimals
// like the other amounts.
QString fmt(const QString& t) { return Money::fromText(t).format(kFmt); }

}  // namespace

EmpresaSaida leEmpresaSaida() {
    const Registro r = leEmpresa();
    EmpresaSaida e;
    // Without a settings row every text stays empty and `existe` stays false, which is what the
    // outputs test.
    if (r.vazio()) return e;
    e.existe = true;
    e.nome = r[QStringLiteral("nome")];
    e.x2 = r[QStringLiteral("x2")];
    e.X3 = r[QStringLiteral("X3")];
    e.x4 = r[QStringLiteral("x4")];
    e.x5 = r[QStringLiteral("x5")];
    e.x7 = r[QStringLiteral("x7")];
    e.x8 = r[QStringLiteral("x8")];
    e.x9 = r[QStringLiteral("x9")];
    e.X23 = r[QStringLiteral("X23")];
    e.X24 = r[QStringLiteral("X24")];
    e.X25 = r[QStringLiteral("X25")];
    return e;
}

QStringList linhasEmpresa(const EmpresaSaida& e) {
    // Four empty strings rather than an empty list, so the result has four entries in both cases.
    if (!e.existe) return {QString(), QString(), QString(), QString()};
    const QString sep = QStringLiteral(" -  ");
    // Joined without testing for blanks, unlike the receipt: the separator stays when one side is
    // empty.
    return {e.nome, e.x4 + sep + e.x5, e.x7 + sep + e.x8, QStringLiteral("Telefone: ") + e.x2 + sep + e.X3};
}

QStringList linhasCupom(const SaidaVenda& s, const QDate& dia) {
    const Venda& v = *s.venda;
    const EmpresaSaida& e = s.empresa;
    QStringList l;
    l << QStringLiteral(" ") << QStringLiteral(" ") << kRegua;
    // The company's lines carry only what the settings hold: no bare caption or separator.
    const auto poe = [&l](const QString& rotulo, const QStringList& partes, const QString& sep) {
        QStringList cheias;
        for (const QString& p : partes)
            if (!p.trimmed().isEmpty()) cheias << p;
        // With x4 "Rua A" and x5 blank the line is " Rua A" without a comma; with both blank no
        // line is added at all.
        if (!cheias.isEmpty()) l << u' ' + rotulo + cheias.join(sep);
    };
    poe({}, {e.nome}, {});
    poe(QStringLiteral("Telefone: "), {e.x2}, {});
    if (e.existe) {
        poe({}, {e.x4, e.x5}, QStringLiteral(", "));
        poe({}, {e.x7, e.x8}, QStringLiteral(" - "));
    }
    l << kRegua;
    l << QStringLiteral(" Nro: ") + s.numero + QStringLiteral(" Data: ") + dia.toString(QStringLiteral("dd/MM/yyyy"));
    l << kRegua;
    l << u' ' + v.cli;
    if (!v.tel.isEmpty()) l << QStringLiteral(" Tel: ") + v.tel;
    if (!v.cpf.isEmpty()) l << QStringLiteral(" Doc.: ") + v.cpf;
    // The street decides for the whole block: without it the other address fields are not printed,
    // and with it all eight lines are, the empty ones as a single blank.
    if (!v.entrega.rua.isEmpty()) {
        const EntregaVenda& d = v.entrega;
        l << kRegua << QStringLiteral("Endereco");
        for (const QString* c : {&d.rua, &d.numero, &d.bairro, &d.cidade, &d.uf, &d.cep, &d.referencia, &d.obs})
            l << u' ' + *c;
    }
    l << kRegua << QStringLiteral("Codigo - Produto - Quant - Valor") << kRegua;
    for (const LinhaVenda& x : v.linhas) {
        l << x.codigo + QStringLiteral(" - ") + x.produto;
        // The line's own total, as the sale charged it: the unit price shows rounded to the cent,
        // and a total recomputed from it would not add up to the receipt's total.
        l << x.quantidade + QStringLiteral(" x ") + fmt(x.unitario) + QStringLiteral(" = ") + fmt(x.total);
    }
    l << kRegua;
    l << QStringLiteral(" Forma de pagamento: ") + s.forma;
    // A zero discount prints one total, taken from `vlr`; `tt` is read only when there is a
    // discount. With vlr 100,00, DD2 10,00 and tt 90,00 the three lines show those amounts in that
    // order.
    if (Money::fromText(s.DD2).isZero()) {
        l << kRecuo + QStringLiteral("Total R$: ") + fmt(v.vlr);
    } else {
        l << kRecuo + QStringLiteral("Sub Total R$: ") + fmt(v.vlr);
        l << kRecuo + QStringLiteral("Desconto R$: ") + fmt(s.DD2);
        l << kRecuo + QStringLiteral("Total R$: ") + fmt(s.tt);
    }
    l << QStringLiteral(" ");
    if (e.existe) l << u' ' + e.X23 << u' ' + e.X24 << u' ' + e.X25;
    // Blank lines that close the text, ahead of the paper-cut sequence the raw job adds.
    for (int i = 0; i < 7; ++i) l << QStringLiteral(" ");
    return l;
}

std::vector<Row> preencheRelatorioVenda(const SaidaVenda& s, const QDate& dia) {
    const Venda& v = *s.venda;
    const EntregaVenda& d = v.entrega;
    const QString cliente = v.cpf.isEmpty() ? v.cli : v.cli + QStringLiteral("   - Documento: ") + v.cpf;
    // The sale's own fields, repeated on every row because the report reads flat rows. The amounts
    // go in as the sale holds them, not through fmt.
    Fields cab{{QStringLiteral("data"), dia},
               {QStringLiteral("doc"), s.numero},
               {QStringLiteral("tel"), v.tel},
               {QStringLiteral("tab"), v.tb},
               {QStringLiteral("cliente"), cliente},
               {QStringLiteral("cod_cliente"), v.cli},
               {QStringLiteral("obs"), QString()},
               {QStringLiteral("forma"), s.forma},
               {QStringLiteral("totalorca"), v.vlr},
               {QStringLiteral("n1"), d.rua + u' ' + d.numero},
               {QStringLiteral("n2"), d.bairro},
               {QStringLiteral("n3"), d.cidade + u' ' + d.uf},
               {QStringLiteral("n4"), d.referencia + u' ' + d.cep},
               {QStringLiteral("nv1"), s.DD2},
               {QStringLiteral("nv2"), s.tt}};
    // Fills empe1 to empe4. value(i) gives an empty string when the header list is shorter, so the
    // four columns are always there.
    for (int i = 0; i < 4; ++i) cab.emplace_back(QStringLiteral("empe%1").arg(i + 1), s.cabecalho.value(i));
    std::vector<Fields> linhas;
    for (const LinhaVenda& x : v.linhas) {
        // Each row starts as a copy of the header fields; a sale without lines therefore hands
        // over no rows, not a header-only one.
        Fields r = cab;
        r.emplace_back(QStringLiteral("item"), x.item);
        r.emplace_back(QStringLiteral("codigo"), x.codigo);
        r.emplace_back(QStringLiteral("produto"), x.produto);
        r.emplace_back(QStringLiteral("quantidade"), x.quantidade);
        r.emplace_back(QStringLiteral("unitario"), x.unitario);
        r.emplace_back(QStringLiteral("total"), x.total);
        linhas.push_back(std::move(r));
    }
    return relat::gravaRascunhoDocumento(linhas, s.numero);
}

QUrl enderecoWhatsapp(const QString& base, const QString& resposta, const SaidaVenda& s) {
    // This only tests that there is a digit; the answer itself goes on to conversa::endereco as
    // typed.
    if (conversa::digitos(resposta).isEmpty()) return {};
    const Venda& v = *s.venda;
    QString texto = QStringLiteral("Olá. Tudo bem? \nSegue as informações do seu pedido.\nNúmero: ") + s.numero +
                    QStringLiteral("\nNome: ") + v.cli + QStringLiteral("\nValor: ") + v.vlr +
                    QStringLiteral("\n\nItens:\n");
    for (const LinhaVenda& x : v.linhas) texto += x.produto + QStringLiteral(" - R$") + x.unitario + u'\n';
    return conversa::endereco(base, resposta, texto);
}

QString assuntoEmail(const QString& numero) { return QStringLiteral("Venda número: ") + numero; }

QString textoEmail(const SaidaVenda& s) {
    const Venda& v = *s.venda;
    const QString q = QStringLiteral("\r\n");
    QString t;
    // The line break goes before each piece, so the text starts with one and ends without one.
    auto poe = [&](const QString& p) { t += q + p; };
    poe(QStringLiteral("Aos cuidados de: "));
    poe(v.cli);
    poe(QStringLiteral("   "));
    poe(QStringLiteral("Referente: Venda número: ") + s.numero);
    poe(QStringLiteral(" "));
    poe(kTraco);
    poe(QStringLiteral("Itens"));
    for (const LinhaVenda& x : v.linhas) {
        poe(x.codigo + QStringLiteral(" -  ") + x.produto);
        poe(x.quantidade + QStringLiteral("  x  ") + x.unitario + QStringLiteral(" =  ") + x.total);
    }
    poe(kTraco);
    poe(QStringLiteral(" "));
    poe(QStringLiteral("Qualquer dúvida, estamos a disposição."));
    poe(s.empresa.nome);
    poe(QStringLiteral("Telefone: ") + s.empresa.x2);
    // The name and phone lines above are written even without settings, while this one needs the
    // settings row.
    if (s.empresa.existe) poe(QStringLiteral("E-mail: ") + s.empresa.x9);
    return t;
}

}  // namespace cavoro
