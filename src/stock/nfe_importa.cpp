#include "stock/nfe_importa.h"

#include "catalogue/arquivos.h"
#include "catalogue/produtos.h"
#include "common/db.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace cavoro::estoque {
namespace {

const QString kNaoEhXml = QStringLiteral(
    "O arquivo escolhido não é um XML válido (está incompleto ou danificado). Nada foi importado.");
const QString kNaoEhNota = QStringLiteral(
    "O arquivo escolhido não é uma NF-e: não traz o grupo da nota (infNFe dentro de NFe). Nada foi importado.");

const QString kForaDoPadrao = QStringLiteral(
    "O arquivo escolhido não é uma NF-e: a nota não está no padrão da NF-e (espaço de nomes "
    "http://www.portalfiscal.inf.br/nfe). Nada foi importado.");

// The namespace every NF-e declares for its elements (as the default one or under a prefix).
bool daNfe(const xmlNode* n) {
    return n->ns && n->ns->href && qstrcmp(reinterpret_cast<const char*>(n->ns->href), "http://www.portalfiscal.inf.br/nfe") == 0;
}

// The element and every element inside it.
bool todoDaNfe(const xmlNode* n) {
    if (!daNfe(n)) return false;
    for (const xmlNode* c = n->children; c; c = c->next)
        if (c->type == XML_ELEMENT_NODE && !todoDaNfe(c)) return false;
    return true;
}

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

ItemNota leItem(const xmlNode* det, size_t posicao) {
    ItemNota it;
    // The item's number as the note gives it; a missing or odd one is replaced by its place.
    xmlChar* n = xmlGetProp(det, reinterpret_cast<const xmlChar*>("nItem"));
    it.numero = n ? QString::fromUtf8(reinterpret_cast<const char*>(n)).trimmed() : QString();
    if (n) xmlFree(n);
    static const QRegularExpression kNumeroItem(QStringLiteral("^[1-9][0-9]{0,2}$"));
    if (!kNumeroItem.match(it.numero).hasMatch()) it.numero = QString::number(posicao);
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

const QString kNadaImportado = QStringLiteral(" Nada foi importado.");

// A text of the file as a message shows it: long ones cut.
QString citado(const QString& t) {
    return QStringLiteral("\"%1\"").arg(t.size() > 40 ? t.left(40) + QStringLiteral("…") : t);
}

QString limite() { return Money::fromUnits(Money::kMax).format(u"###,##0.00"); }

// A number as the NF-e writes it: digits with an optional decimal point and more digits; no sign,
// no exponent, no comma, no grouping. `onde` names the item and the field for the message
// ("no item 2, em qCom (quantidade)"). An empty text is nullopt (the caller says whether that is
// allowed); anything else that is no such number, is below zero or is beyond the money range is
// refused.
std::optional<Money> numeroDaNota(const QString& t, const QString& onde) {
    if (t.isEmpty()) return std::nullopt;
    static const QRegularExpression kNumero(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    if (!kNumero.match(t).hasMatch())
        throw Recusa{QStringLiteral("A nota traz %1 o texto %2, que não é um número como a NF-e o escreve "
                                    "(algarismos e ponto decimal).")
                         .arg(onde, citado(t)) + kNadaImportado};
    if (t.startsWith(u'-'))
        throw Recusa{QStringLiteral("A nota traz %1 o valor negativo %2, que não cabe numa entrada de estoque.")
                         .arg(onde, citado(t)) + kNadaImportado};
    try {
        return Money::parsePoint(t);
    } catch (const ValorForaDoLimite&) {
        throw Recusa{QStringLiteral("A nota traz %1 o valor %2, acima do maior valor aceito (%3).")
                         .arg(onde, citado(t), limite()) + kNadaImportado};
    }
}

QString noItem(const ItemNota& it, const char* campo, const char* nome) {
    return QStringLiteral("no item %1, em %2 (%3),").arg(it.numero, QLatin1String(campo), QString::fromUtf8(nome));
}

// A required number of an item.
Money obrigatorio(const ItemNota& it, const QString& t, const char* campo, const char* nome) {
    const std::optional<Money> m = numeroDaNota(t, noItem(it, campo, nome));
    if (!m)
        throw Recusa{QStringLiteral("O item %1 da nota não traz %2 (%3).").arg(it.numero, QLatin1String(campo), QString::fromUtf8(nome)) +
                     kNadaImportado};
    return *m;
}

// A text no longer than the NF-e admits.
void comprimento(const QString& t, int maximo, const QString& quem, const char* campo, const char* nome) {
    if (t.size() <= maximo) return;
    throw Recusa{QStringLiteral("%1 traz em %2 (%3) um texto de %4 caracteres; a NF-e admite no máximo %5.")
                     .arg(quem, QLatin1String(campo), QString::fromUtf8(nome))
                     .arg(t.size())
                     .arg(maximo) + kNadaImportado};
}

// Everything of the note that the entry takes is checked before anything on the screen changes.
void confere(const NotaFornecedor& n) {
    if (n.emitente.isEmpty())
        throw Recusa{QStringLiteral("A nota não traz o emitente (emit com xNome): a entrada precisa do nome do fornecedor.") +
                     kNadaImportado};
    comprimento(n.emitente, 60, QStringLiteral("A nota"), "xNome", "nome do emitente");
    comprimento(n.numero, 9, QStringLiteral("A nota"), "nNF", "número da nota");
    if (n.itens.empty())
        throw Recusa{QStringLiteral("A nota não traz nenhum item (det): não há produto para lançar no estoque.") +
                     kNadaImportado};
    for (const ItemNota& it : n.itens) {
        const QString quem = QStringLiteral("O item %1 da nota").arg(it.numero);
        obrigatorio(it, it.qCom, "qCom", "quantidade");
        obrigatorio(it, it.vUnCom, "vUnCom", "valor unitário");
        numeroDaNota(it.vIPI, noItem(it, "vIPI", "valor do IPI"));
        if (it.xProd.isEmpty())
            throw Recusa{QStringLiteral("O item %1 da nota não traz xProd (descrição do produto).").arg(it.numero) +
                         kNadaImportado};
        comprimento(it.xProd, 120, quem, "xProd", "descrição do produto");
        comprimento(it.cProd, 60, quem, "cProd", "código do produto");
        comprimento(it.NCM, 8, quem, "NCM", "código NCM");
        comprimento(it.cEAN, 14, quem, "cEAN", "código de barras");
    }
    numeroDaNota(n.frete, QStringLiteral("em vFrete (frete)"));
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
    // Another document that happens to use the same names is no note.
    if (!daNfe(nfe) || !daNfe(inf)) throw Recusa{kForaDoPadrao};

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
            ItemNota it = leItem(g, n.itens.size() + 1);
            // An item of another document inside a note is no item of the note.
            if (!todoDaNfe(g))
                throw Recusa{QStringLiteral("O item %1 da nota não está no padrão da NF-e (espaço de nomes "
                                            "http://www.portalfiscal.inf.br/nfe).")
                                 .arg(it.numero) + kNadaImportado};
            n.itens.push_back(std::move(it));
        } else if (grupo(g, "total")) {
            filhos(g, [&](const xmlNode* icms) {
                if (!grupo(icms, "ICMSTot")) return;
                filhos(icms, [&](const xmlNode* v) {
                    if (chamado(v, "vFrete")) n.frete = texto(v);
                });
            });
        }
    });
    confere(n);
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
        // leNota refused every item without a quantity or a unit value.
        const Money q = numeroDaNota(it.qCom, noItem(it, "qCom", "quantidade")).value_or(Money());
        const Money v = numeroDaNota(it.vUnCom, noItem(it, "vUnCom", "valor unitário")).value_or(Money());
        l.qtda = textoQuantidadeNota(q);
        l.valor = textoValorNota(v);
        // Stored with every decimal of the file (the NF-e writes up to ten), so the document gives
        // the same line totals whenever it is opened again; shown with four.
        l.unitario = unitarioGuardado(QString(it.vUnCom).replace(u'.', u',')).value_or(v.formatCasas(2, 4));
        // The line total from the file's own texts, rounded once (1000 x 0.0333333333 is 33,33, not
        // 1000 x 0,0333 = 33,30).
        Money total;
        try {
            const auto exato = Money::totalLinhaPonto(it.qCom, it.vUnCom);
            total = exato ? *exato : Money::totalLinha(q, v);  // more digits than any note writes
        } catch (const ValorForaDoLimite&) {
            throw Recusa{QStringLiteral("O total do item %1 da nota (quantidade × valor unitário) passa do maior valor aceito (%2).")
                             .arg(it.numero, limite()) + kNadaImportado};
        }
        l.subtotal = total.format(u"###,##0.00");
        try {
            produtos += total;
            impostos += numeroDaNota(it.vIPI, noItem(it, "vIPI", "valor do IPI")).value_or(Money());
        } catch (const ValorForaDoLimite&) {
            throw Recusa{QStringLiteral("A soma dos itens da nota até o item %1 passa do maior valor aceito (%2).")
                             .arg(it.numero, limite()) + kNadaImportado};
        }
        // The product of that name when the catalogue has one, else the supplier's code.
        const QString cd = codigoPorNome(db, it.xProd);
        l.codigo = cd.isEmpty() ? it.cProd : cd;
        l.descricao = it.xProd;
        l.ncm = it.NCM;
        l.barras = it.cEAN;
        d.linhas.push_back(std::move(l));
    }
    d.vv1 = produtos.format(u"###,##0.00");
    d.vv2 = numeroDaNota(nota.frete, QStringLiteral("em vFrete (frete)")).value_or(Money()).format(u"###,##0.00");
    d.vv3 = impostos.format(u"###,##0.00");
    d.vv4 = QStringLiteral("0,00");
    try {
        d.vv5 = totalDocumento(d.vv1, d.vv2, d.vv3, d.vv4);
    } catch (const ValorForaDoLimite&) {
        throw Recusa{QStringLiteral("O total da nota (produtos, frete e IPI) passa do maior valor aceito (%1).").arg(limite()) +
                     kNadaImportado};
    }
    return d;
}

}  // namespace cavoro::estoque
