#include "stock/nfe_importa.h"

#include "catalogue/arquivos.h"
#include "common/db.h"

#include <QFile>
#include <QFileInfo>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace cavoro::estoque {
namespace {

const QString kNaoEhXml = QStringLiteral(
    "O arquivo escolhido não é um XML válido (está incompleto ou danificado). Nada foi importado.");
const QString kNaoEhNota = QStringLiteral(
    "O arquivo escolhido não é uma NF-e: não traz o grupo da nota (infNFe dentro de NFe). Nada foi importado.");

struct LiberaDoc {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

QByteArray nomeDe(const xmlNode* n) { return n->name ? QByteArray(reinterpret_cast<const char*>(n->name)) : QByteArray(); }

// Element names: exact for the values, without regard to case for the groups that hold them.
bool chamado(const xmlNode* n, const char* nome) { return n->type == XML_ELEMENT_NODE && nomeDe(n) == nome; }
bool grupo(const xmlNode* n, const char* nome) {
    return n->type == XML_ELEMENT_NODE && qstricmp(nomeDe(n).constData(), nome) == 0;
}

QString texto(const xmlNode* n) {
    xmlChar* c = xmlNodeGetContent(n);
    const QString t = QString::fromUtf8(reinterpret_cast<const char*>(c)).trimmed();
    xmlFree(c);
    return t;
}

template <class F>
void filhos(const xmlNode* n, F&& f) {
    for (const xmlNode* c = n ? n->children : nullptr; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE) f(c);
}

// The first element named `nome` at or below `n`, in document order.
const xmlNode* procura(const xmlNode* n, const char* nome) {
    for (const xmlNode* c = n; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        if (nomeDe(c) == nome) return c;
        if (const xmlNode* d = procura(c->children, nome)) return d;
    }
    return nullptr;
}

ItemNota leItem(const xmlNode* det) {
    ItemNota it;
    filhos(det, [&](const xmlNode* g) {
        if (grupo(g, "prod")) {
            filhos(g, [&](const xmlNode* v) {
                if (chamado(v, "qCom")) it.qCom = texto(v);
                else if (chamado(v, "cEAN")) it.cEAN = texto(v);
                else if (chamado(v, "xProd")) it.xProd = texto(v);
                else if (chamado(v, "cProd")) it.cProd = texto(v);
                else if (chamado(v, "NCM")) it.NCM = texto(v);
                else if (chamado(v, "vUnCom")) it.vUnCom = texto(v);
            });
        } else if (grupo(g, "imposto")) {
            filhos(g, [&](const xmlNode* ipi) {
                if (!grupo(ipi, "IPI")) return;
                // The taxed or the untaxed group: any child whose name begins with IPI.
                filhos(ipi, [&](const xmlNode* trib) {
                    if (!nomeDe(trib).toUpper().startsWith("IPI")) return;
                    filhos(trib, [&](const xmlNode* v) {
                        if (chamado(v, "vIPI")) it.vIPI = texto(v);
                    });
                });
            });
        }
    });
    return it;
}

std::optional<Money> numeroDaNota(const QString& t) {
    if (t.isEmpty()) return std::nullopt;
    return Money::parsePoint(t);
}

// Grouped integer part, a decimal comma, at least two decimals and at most four.
QString comDecimais(Money m, int digitosInteiros) {
    QString p = m.toPointTrim(2, 4);
    const bool negativo = p.startsWith(u'-');
    if (negativo) p.remove(0, 1);
    const int ponto = int(p.indexOf(u'.'));
    QString inteiro = p.left(ponto);
    const QString fracao = p.mid(ponto + 1);
    inteiro = inteiro.rightJustified(digitosInteiros, u'0');
    QString agrupado;
    for (int i = 0; i < inteiro.size(); ++i) {
        if (i > 0 && (inteiro.size() - i) % 3 == 0) agrupado += u'.';
        agrupado += inteiro.at(i);
    }
    return (negativo ? QStringLiteral("-") : QString()) + agrupado + u',' + fracao;
}

}  // namespace

QString textoQuantidadeNota(Money q) { return comDecimais(q, 1); }
QString textoValorNota(Money v) { return comDecimais(v, 2); }

NotaFornecedor leNota(const QByteArray& xml) {
    if (xml.size() > kTamanhoMaximoNota)
        throw Recusa{QStringLiteral("O arquivo escolhido tem mais de %1 MB; não parece uma NF-e. Nada foi importado.")
                         .arg(kTamanhoMaximoNota / (1024 * 1024))};
    if (xml.trimmed().isEmpty()) throw Recusa{kNaoEhXml};
    // No network, no DTD loaded, no entity substituted, libxml2's own limits on depth and size.
    const int opcoes = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    std::unique_ptr<xmlDoc, LiberaDoc> doc(xmlReadMemory(xml.constData(), int(xml.size()), "nota.xml", nullptr, opcoes));
    if (!doc) throw Recusa{kNaoEhXml};
    // A note never declares a document type: one that does (with entities to expand, perhaps
    // outside files) is refused as a whole.
    if (doc->intSubset || doc->extSubset)
        throw Recusa{QStringLiteral("O arquivo escolhido declara um tipo de documento (DOCTYPE), o que uma NF-e não tem. "
                                    "Nada foi importado.")};
    const xmlNode* raiz = xmlDocGetRootElement(doc.get());
    const xmlNode* nfe = procura(raiz, "NFe");
    const xmlNode* inf = nfe ? procura(nfe->children, "infNFe") : nullptr;
    if (!inf) throw Recusa{kNaoEhNota};

    NotaFornecedor n;
    filhos(inf, [&](const xmlNode* g) {
        if (grupo(g, "ide")) {
            filhos(g, [&](const xmlNode* v) {
                if (chamado(v, "nNF")) n.numero = texto(v);
            });
        } else if (grupo(g, "emit")) {
            if (!n.emitente.isEmpty()) return;
            filhos(g, [&](const xmlNode* v) {
                if (chamado(v, "xNome") && n.emitente.isEmpty()) n.emitente = texto(v);
            });
        } else if (grupo(g, "det")) {
            n.itens.push_back(leItem(g));
        } else if (grupo(g, "total")) {
            filhos(g, [&](const xmlNode* icms) {
                if (!grupo(icms, "ICMSTot")) return;
                filhos(icms, [&](const xmlNode* v) {
                    if (chamado(v, "vFrete")) n.frete = texto(v);
                });
            });
        }
    });
    return n;
}

NotaFornecedor leArquivoNota(const QString& caminho) {
    const QFileInfo info(caminho);
    if (!info.isFile())
        throw Recusa{QStringLiteral("O arquivo %1 não foi encontrado. Nada foi importado.").arg(info.fileName())};
    if (info.size() > kTamanhoMaximoNota)
        throw Recusa{QStringLiteral("O arquivo escolhido tem mais de %1 MB; não parece uma NF-e. Nada foi importado.")
                         .arg(kTamanhoMaximoNota / (1024 * 1024))};
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Recusa{QStringLiteral("Não foi possível ler o arquivo %1: %2. Nada foi importado.")
                         .arg(info.fileName(), f.errorString())};
    return leNota(f.read(kTamanhoMaximoNota + 1));
}

Documento documentoDaNota(const NotaFornecedor& nota) {
    Documento d;
    d.fornecedor = nota.emitente;
    d.documento = nota.numero;
    d.operacao = kEntrada;
    Money produtos, impostos;
    const Db db = Db::open(arq::cavoro6());
    for (const ItemNota& it : nota.itens) {
        Linha l;
        const auto q = numeroDaNota(it.qCom), v = numeroDaNota(it.vUnCom);
        if (q) l.qtda = textoQuantidadeNota(*q);
        if (v) l.valor = textoValorNota(*v);
        if (q && v) {
            const Money total = Money::totalLinha(*q, *v);
            l.subtotal = total.format(u"###,##0.00");
            produtos += total;
        }
        // The product of that name when the catalogue has one, else the supplier's code.
        const QVariant cd =
            db.scalar(QStringLiteral("SELECT CD FROM cada WHERE A3_k = chave(?) ORDER BY rowid LIMIT 1"), {it.xProd});
        l.codigo = cd.isValid() && !cd.isNull() ? cd.toString() : it.cProd;
        l.descricao = it.xProd;
        l.ncm = it.NCM;
        l.barras = it.cEAN;
        if (const auto ipi = numeroDaNota(it.vIPI)) impostos += *ipi;
        d.linhas.push_back(std::move(l));
    }
    d.vv1 = produtos.format(u"###,##0.00");
    d.vv2 = numeroDaNota(nota.frete).value_or(Money()).format(u"###,##0.00");
    d.vv3 = impostos.format(u"###,##0.00");
    d.vv4 = QStringLiteral("0,00");
    d.vv5 = totalDocumento(d.vv1, d.vv2, d.vv3, d.vv4);
    return d;
}

}  // namespace cavoro::estoque
