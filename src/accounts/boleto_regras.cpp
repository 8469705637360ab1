/*
 * Checks a slip request, turns it into a GET address, sends it and reduces the reply to either a
 * link or a message. emite joins the steps: it tests the base address, builds the URL with
 * endereco, and passes the HTTP result to interpreta. The one piece of shared state is the CA file
 * name, which defineCa sets and opcoes copies into each new set of options.
 */
#include "accounts/boleto_regras.h"

#include "common/money.h"

namespace cavoro::boletos {
namespace {

// The reply is searched as raw bytes, not parsed as JSON. The link is found only if
// "installmentLink" follows it directly, with no blanks between.
const QByteArray kInicio = QByteArrayLiteral("\"link\":\"");
const QByteArray kFim = QByteArrayLiteral("\",\"installmentLink\"");

// A static inside a function is built on first use, and the returned reference lets defineCa
// assign to it.
QString& ca() {
    static QString c;
    return c;
}

QString erro(long status, const QByteArray& corpo) {
    return QStringLiteral("Erro Ocorrido : ") + QString::number(status) + QStringLiteral(" - ") + QString::fromUtf8(corpo);
}

}  // namespace

// The first failed check wins, so a form with neither token nor name reports the token.
Recusa confere(const Pedido& p) {
    if (p.token.isEmpty()) return Recusa::Token;
    if (p.nome.isEmpty()) return Recusa::Nome;
    if (Money::fromText(p.valor).isZero()) return Recusa::Valor;
    return Recusa::Nenhuma;
}

QString mensagemRecusa(Recusa r) {
    switch (r) {
    case Recusa::Token: return QStringLiteral("Tokey de boleto não cadastrado em cadastro da empresa.");
    case Recusa::Nome: return QStringLiteral("Digite o nome do cliente antes.");
    case Recusa::Valor: return QStringLiteral("Digite o valor do boleto antes.");
    case Recusa::Nenhuma: break;
    }
    return {};
}

QString endereco(const QString& base, const Pedido& p) {
    QString valor = p.valor;
    // The order matters: "1.234,50" loses its dot, then the comma becomes one, giving "1234.50".
    // Reversed, the decimal mark would be removed too, leaving "123450".
    valor.remove(u'.').replace(u',', u'.');
    QString doc = p.documento;
    // The service gets bare digits: "123.456.789-01" goes out as "12345678901".
    for (const QChar c : {u',', u' ', u'/', u'-', u'.'}) doc.remove(c);
    // kCaminho starts with a slash, so those ending the base are cut to avoid a double one.
    QString raiz = base;
    while (raiz.endsWith(u'/')) raiz.chop(1);
    return montaUrl(raiz, kCaminho,
                    {{QStringLiteral("token"), p.token},
                     {QStringLiteral("description"), p.descricao},
                     {QStringLiteral("amount"), valor},
                     {QStringLiteral("payerName"), p.nome},
                     {QStringLiteral("payerCpfCnpj"), doc},
                     {QStringLiteral("dueDate"), p.vencimento}});
}

Resultado interpreta(const HttpResposta& r) {
    if (!r.respondeu) return {std::nullopt, mensagemErroHttp(r, kServico)};
    if (r.status < 200 || r.status > 299) return {std::nullopt, erro(r.status, r.corpo)};
    const qsizetype i = r.corpo.indexOf(kInicio);
    const qsizetype f = i < 0 ? -1 : r.corpo.indexOf(kFim);
    // A missing end marker gives f = -1, which this comparison also refuses. With i = 1 the link
    // starts at byte 9, so f = 40 yields 31 bytes.
    if (i < 0 || f < i + kInicio.size()) return {std::nullopt, erro(r.status, r.corpo)};
    const QUrl link(QString::fromUtf8(r.corpo.mid(i + kInicio.size(), f - i - kInicio.size())), QUrl::StrictMode);
    // The link is handed to the browser, so other schemes and addresses without a host count as
    // failures.
    const QString esquema = link.scheme().toLower();
    if (!link.isValid() || link.host().isEmpty() || (esquema != u"http" && esquema != u"https"))
        return {std::nullopt, erro(r.status, r.corpo)};
    return {link, {}};
}

QString mensagemEnderecoInseguro(const QString& base) {
    return QStringLiteral("O endereço do serviço de boleto bancário (\"%1\") não é https: o token iria sem proteção pela "
                          "internet, e nada foi enviado. Informe o endereço https do serviço em Empresa, aba Outros.")
        .arg(base.trimmed());
}

Resultado emite(const Pedido& p, const QString& base, const HttpOpcoes& o) {
    if (!enderecoHttps(base)) return {std::nullopt, mensagemEnderecoInseguro(base)};
    return interpreta(httpGet(endereco(base, p), o));
}

HttpOpcoes opcoes() {
    HttpOpcoes o;
    o.caBundle = ca();
    return o;
}

void defineCa(const QString& arquivo) { ca() = arquivo; }

std::optional<QString> formataDocumento(const QString& texto) {
    QString d;
    for (const QChar c : texto)
        if (c.isDigit()) d += c;
    // Blank text returns an empty string, which differs from nullopt: the form accepts the first
    // and complains about the second.
    if (texto.trimmed().isEmpty()) return QString();
    // The pieces are 3, 3, 3 and 2 digits, so "12345678901" becomes "123.456.789-01".
    if (d.size() == 11)
        return d.left(3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
    if (d.size() == 14)
        return d.left(2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12, 2);
    return std::nullopt;
}

}  // namespace cavoro::boletos
