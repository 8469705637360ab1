/*
 * Turns a CEP into address text in form boxes. buscaCep drives the work: it asks the user, calls
 * consultaCep for the request, then passes the result to preencheCep. consultaCep takes the
 * address from urlConsultaCep and the shared time limits, and hands a successful body to
 * interpretaRespostaCep, which parses it with libxml2. Failures travel as data in the result: a
 * failed request sets erro, while an unreadable reply just leaves the four parts unset.
 */
#include "registers/cep.h"

#include "common/ui/dialogs.h"
#include "common/ui/forms.h"
#include "common/http.h"
#include "settings/configuracoes.h"

#include <QLineEdit>
#include <QLocale>

#include <libxml/parser.h>
#include <libxml/tree.h>

namespace cavoro {
namespace {

// One shared copy: consultaCep reads it at each request, so a change made through defineLimitesCep
// applies from the next one.
LimitesCep& limites() {
    static LimitesCep l;
    return l;
}

// The text of a node's own text and CDATA content, through nested elements; entity references are
// skipped, so no entity is ever expanded into the result.
void juntaTexto(const xmlNode* n, QByteArray& saida) {
    for (; n; n = n->next) {
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            if (n->content) saida.append(reinterpret_cast<const char*>(n->content));
        } else if (n->type == XML_ELEMENT_NODE) {
            juntaTexto(n->children, saida);
        }
    }
}

// The text of the first child node, as the old XML reader gave it: blanks around it dropped.
std::optional<QString> textoDoPrimeiroFilho(const xmlNode* e) {
    // When blanks precede a nested element, the first child is the blank text, which trims to
    // empty, so the part stays unset.
    const xmlNode* f = e->children;
    if (!f) return std::nullopt;
    QByteArray t;
    if (f->type == XML_TEXT_NODE || f->type == XML_CDATA_SECTION_NODE) {
        if (f->content) t = reinterpret_cast<const char*>(f->content);
    } else if (f->type == XML_ELEMENT_NODE) {
        juntaTexto(f->children, t);
    } else {
        return std::nullopt;
    }
    const QString s = QString::fromUtf8(t).trimmed();
    if (s.isEmpty()) return std::nullopt;
    return s;
}

// Example: text/xml; charset="UTF-8"; q=1 is cut after the 8 characters of charset=, then at the
// semicolon, then loses its quotes, giving UTF-8. The search runs on a lower-case copy and the cut
// on the original, so the value keeps its case.
QByteArray charsetDe(const QByteArray& tipo) {
    const int i = int(tipo.toLower().indexOf("charset="));
    if (i < 0) return {};
    QByteArray c = tipo.mid(i + 8).trimmed();
    const int fim = int(c.indexOf(';'));
    if (fim >= 0) c = c.left(fim);
    c.replace('"', "");
    return c.trimmed();
}

}  // namespace

QString enderecoServicoCep() {
    // A settings read that throws DbError does not stop the lookup: the default address serves
    // instead.
    try {
        return enderecoServico(QStringLiteral("cep"));
    } catch (const DbError&) {
        return kEnderecoCepPadrao;
    }
}

void defineEnderecoServicoCep(const QString& base) { defineEnderecoServico(QStringLiteral("cep"), base); }

LimitesCep limitesCep() { return limites(); }

void defineLimitesCep(const LimitesCep& l) { limites() = l; }

QString urlConsultaCep(const QString& cep) {
    return montaUrl(enderecoServicoCep(), QStringLiteral("web_cep.php"),
                    {{QStringLiteral("cep"), cep}, {QStringLiteral("formato"), QStringLiteral("xml")}});
}

EnderecoCep interpretaRespostaCep(const QByteArray& corpo, const QByteArray& charset) {
    EnderecoCep r;
    // The size limit, 262144 bytes, also keeps the cast to int below within range.
    if (corpo.isEmpty() || corpo.size() > kTamanhoMaximoCep) return r;
    // Plain XML only: no network, no DTD loaded, no entity substituted, no XInclude, no huge input.
    const int opcoes = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
    // The declared charset counts only when the document itself names none.
    const bool declarado = corpo.startsWith("<?xml") && corpo.left(200).contains("encoding");
    const QByteArray cs = declarado ? QByteArray() : charset;
    // An encoding passed here overrides the one in the document, so null is passed when the
    // document declares its own.
    xmlDocPtr doc = xmlReadMemory(corpo.constData(), int(corpo.size()), "cep.xml", cs.isEmpty() ? nullptr : cs.constData(),
                                  opcoes);
    if (!doc) return r;
    const xmlNode* raiz = xmlDocGetRootElement(doc);
    if (raiz) {
        const QLocale pt(QLocale::Portuguese, QLocale::Brazil);
        for (const xmlNode* n = raiz->children; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE || !n->name) continue;
            const QByteArray nome(reinterpret_cast<const char*>(n->name));
            std::optional<QString>* alvo = nome == "logradouro" ? &r.logradouro
                                         : nome == "bairro"     ? &r.bairro
                                         : nome == "cidade"     ? &r.cidade
                                         : nome == "uf"         ? &r.uf
                                                                : nullptr;
            if (!alvo) continue;
            // A later empty element leaves an earlier value of the same name in place.
            if (const auto t = textoDoPrimeiroFilho(n)) *alvo = pt.toUpper(*t);
        }
    }
    // The document owns raiz and its nodes; r holds only QString copies, so it outlives them.
    xmlFreeDoc(doc);
    return r;
}

EnderecoCep consultaCep(const QString& cep) {
    HttpOpcoes o;
    o.conexaoMs = limites().conexaoMs;
    o.totalMs = limites().totalMs;
    const HttpResposta resp = httpGet(urlConsultaCep(cep), o);
    if (!resp.sucesso()) {
        EnderecoCep falhou;
        falhou.erro = mensagemErroHttp(resp, QStringLiteral("Serviço de consulta de CEP"));
        return falhou;
    }
    return interpretaRespostaCep(resp.corpo, charsetDe(resp.tipo));
}

void preencheCep(const CaixasCep& c, const EnderecoCep& e) {
    const auto poe = [](QLineEdit* caixa, const std::optional<QString>& v) {
        if (caixa && v) caixa->setText(v->left(caixa->maxLength()));
    };
    poe(c.rua, e.logradouro);
    poe(c.bairro, e.bairro);
    poe(c.cidade, e.cidade);
    poe(c.uf, e.uf);
}

void buscaCep(const CaixasCep& c) {
    if (!dialogs().pergunta(QStringLiteral("Busca CEP, você está conectado a internet?"))) return;
    ampulheta();
    const EnderecoCep e = consultaCep(c.cep ? c.cep->text() : QString());
    // A failure needs no early exit: the parts are then unset and nothing is written. The pointer
    // is put back before the message, so the user does not answer it under an hourglass.
    preencheCep(c, e);
    cursorNormal();
    if (!e.erro.isEmpty()) dialogs().mensagem(e.erro, Icone::Exclamacao);
    if (c.rua) c.rua->setFocus(Qt::OtherFocusReason);
}

}  // namespace cavoro
