/*
 * Turns the JSON text of a report layout into a checked Layout, stopping at the first error with
 * an exception. leLayout settles paper, margins and base font first, because the bands read
 * afterwards inherit that font and are measured against that paper. Each band goes through
 * leBanda, which calls leElemento for its elements and passes down a place name that grows on the
 * way, so a message can say "grupo 1 cabecalho, elemento 2 (campo)". The small typed readers at
 * the top treat a missing key and an explicit null alike and refuse a value of the wrong JSON
 * type.
 */
#include "reports/layout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <stdexcept>

namespace cavoro::rel {

namespace {

// Being noreturn, it lets callers go on after a failed check without an else or a dummy return
// value.
[[noreturn]] void falha(const QString& motivo) { throw std::runtime_error(motivo.toStdString()); }

// A number written as a string, such as "10", is refused and not converted; only a missing or null
// key gives padrao.
double numero(const QJsonObject& o, const char* chave, double padrao, const QString& onde) {
    const QJsonValue v = o.value(QLatin1String(chave));
    if (v.isUndefined() || v.isNull()) return padrao;
    if (!v.isDouble()) falha(QStringLiteral("%1: \"%2\" deve ser um número").arg(onde, QLatin1String(chave)));
    return v.toDouble();
}

// With no padrao given, a missing key and an empty string look the same to the caller, which is
// why required keys are tested with isEmpty().
QString texto(const QJsonObject& o, const char* chave, const QString& onde, const QString& padrao = {}) {
    const QJsonValue v = o.value(QLatin1String(chave));
    if (v.isUndefined() || v.isNull()) return padrao;
    if (!v.isString()) falha(QStringLiteral("%1: \"%2\" deve ser um texto").arg(onde, QLatin1String(chave)));
    return v.toString();
}

// Accepts only the JSON values true and false; 0, 1 and "true" are refused.
bool logico(const QJsonObject& o, const char* chave, bool padrao, const QString& onde) {
    const QJsonValue v = o.value(QLatin1String(chave));
    if (v.isUndefined() || v.isNull()) return padrao;
    if (!v.isBool()) falha(QStringLiteral("%1: \"%2\" deve ser true ou false").arg(onde, QLatin1String(chave)));
    return v.toBool();
}

// A missing object comes back empty, so the readers run on it find no key and fall back to their
// own defaults.
QJsonObject objeto(const QJsonObject& o, const char* chave, const QString& onde) {
    const QJsonValue v = o.value(QLatin1String(chave));
    if (v.isUndefined() || v.isNull()) return {};
    if (!v.isObject()) falha(QStringLiteral("%1: \"%2\" deve ser um objeto { }").arg(onde, QLatin1String(chave)));
    return v.toObject();
}

// A missing list comes back empty, so the loops over it simply do not run.
QJsonArray lista(const QJsonObject& o, const char* chave, const QString& onde) {
    const QJsonValue v = o.value(QLatin1String(chave));
    if (v.isUndefined() || v.isNull()) return {};
    if (!v.isArray()) falha(QStringLiteral("%1: \"%2\" deve ser uma lista [ ]").arg(onde, QLatin1String(chave)));
    return v.toArray();
}

// Starts from a copy of base and replaces only the keys present: {"negrito": true} over a 9 point
// font gives the same family and size in bold.
Fonte leFonte(const QJsonObject& o, const Fonte& base, const QString& onde) {
    Fonte f = base;
    f.familia = texto(o, "familia", onde, f.familia);
    f.tamanho = numero(o, "tamanho", f.tamanho, onde);
    // Checked after the default is applied, so the size kept is always above 0 and at most 200
    // points.
    if (f.tamanho <= 0 || f.tamanho > 200) falha(onde + QStringLiteral(": tamanho de fonte inválido"));
    f.negrito = logico(o, "negrito", f.negrito, onde);
    f.italico = logico(o, "italico", f.italico, onde);
    f.sublinhado = logico(o, "sublinhado", f.sublinhado, onde);
    return f;
}

// Reads the keys common to all types first, then applies the rules that depend on the type. Keys a
// type has no use for are mostly read without complaint; "distinto" and "menos" are the exception.
Elemento leElemento(const QJsonObject& o, const Fonte& base, const QString& onde) {
    Elemento e;
    const QString tipo = texto(o, "tipo", onde);
    static const std::pair<const char*, Tipo> tipos[] = {
        {"texto", Tipo::Texto}, {"campo", Tipo::Campo}, {"soma", Tipo::Soma},   {"contagem", Tipo::Contagem},
        {"linha", Tipo::Linha}, {"caixa", Tipo::Caixa}, {"imagem", Tipo::Imagem}, {"qrcode", Tipo::QrCode}};
    bool achou = false;
    for (const auto& [nome, t] : tipos)
        if (tipo == QLatin1String(nome)) {
            e.tipo = t;
            achou = true;
        }
    // A missing "tipo" arrives here as an empty string, matches no entry and is refused as well.
    if (!achou) falha(QStringLiteral("%1: tipo de elemento desconhecido \"%2\"").arg(onde, tipo));
    // From here on the messages carry the type too, as in "detalhe, elemento 3 (soma)".
    const QString aqui = QStringLiteral("%1 (%2)").arg(onde, tipo);

    e.x = numero(o, "x", 0, aqui);
    e.y = numero(o, "y", 0, aqui);
    e.largura = numero(o, "largura", 0, aqui);
    e.altura = numero(o, "altura", 0, aqui);
    // The end point defaults to the start point, so a line needs only the coordinate that changes:
    // x 10, y 5 and y2 20 give a vertical line at x 10. Both must be read after x and y.
    e.x2 = numero(o, "x2", e.x, aqui);
    e.y2 = numero(o, "y2", e.y, aqui);
    e.texto = texto(o, "texto", aqui);
    e.coluna = texto(o, "coluna", aqui);
    e.formato = texto(o, "formato", aqui);
    e.arquivo = texto(o, "arquivo", aqui);
    e.se = texto(o, "se", aqui);
    e.distinto = texto(o, "distinto", aqui);
    e.menos = texto(o, "menos", aqui);
    if ((!e.distinto.isEmpty() || !e.menos.isEmpty()) && e.tipo != Tipo::Soma)
        falha(aqui + QStringLiteral(": \"distinto\" e \"menos\" servem só a \"soma\""));
    e.cresce = logico(o, "cresce", false, aqui);
    e.espessura = numero(o, "espessura", 0.2, aqui);
    // Third step of the font inheritance: layout, then band (base here), then element.
    e.fonte = leFonte(objeto(o, "fonte", aqui), base, aqui);
    const QString al = texto(o, "alinha", aqui, QStringLiteral("esquerda"));
    if (al == u"esquerda") e.alinha = Alinha::Esquerda;
    else if (al == u"centro") e.alinha = Alinha::Centro;
    else if (al == u"direita") e.alinha = Alinha::Direita;
    else falha(QStringLiteral("%1: alinhamento \"%2\" desconhecido (esquerda, centro, direita)").arg(aqui, al));
    const QString cor = texto(o, "preenchimento", aqui);
    // Without the key the optional stays empty, which is distinct from holding a colour.
    if (!cor.isEmpty()) {
        QColor c = QColor::fromString(cor);
        if (!c.isValid()) falha(QStringLiteral("%1: cor \"%2\" inválida").arg(aqui, cor));
        e.preenchimento = c;
    }

    // These two types take their value from a column and have nothing to fall back on; a QR code
    // may use a literal text instead, and a count needs no column.
    const bool precisaColuna = e.tipo == Tipo::Campo || e.tipo == Tipo::Soma;
    if (precisaColuna && e.coluna.isEmpty()) falha(aqui + QStringLiteral(": falta \"coluna\""));
    if (e.tipo == Tipo::QrCode && e.coluna.isEmpty() && e.texto.isEmpty())
        falha(aqui + QStringLiteral(": falta \"coluna\" ou \"texto\""));
    if (e.tipo == Tipo::Imagem) {
        if (e.arquivo.isEmpty()) falha(aqui + QStringLiteral(": falta \"arquivo\""));
        // Pictures come from the program folder only.
        const QString a = QString(e.arquivo).replace(u'\\', u'/');
        // Tested on the copy with forward slashes, so "img\..\x.png" is seen as "img/../x.png" and
        // refused. The colon rules out drive letters, and the split compares whole path parts, so
        // a name like "a..b.png" passes.
        if (a.startsWith(u'/') || a.contains(u':') || a.split(u'/').contains(QStringLiteral("..")))
            falha(QStringLiteral("%1: a imagem \"%2\" deve estar na pasta do programa").arg(aqui, e.arquivo));
        // The path is kept with forward slashes whichever way the layout wrote it.
        e.arquivo = a;
    }
    const bool temCaixa = e.tipo != Tipo::Linha;
    // A line is defined by its end points and a QR code gets its size just below, so only the
    // other types must state both sides.
    if (temCaixa && e.tipo != Tipo::QrCode && (e.largura <= 0 || e.altura <= 0))
        falha(aqui + QStringLiteral(": \"largura\" e \"altura\" devem ser maiores que zero"));
    if (e.tipo == Tipo::QrCode) {
        // A QR code is square: "tamanho", or the smaller of width and height.
        const double t = numero(o, "tamanho", std::min(e.largura > 0 ? e.largura : 1e9, e.altura > 0 ? e.altura : 1e9), aqui);
        if (t <= 0 || t >= 1e9) falha(aqui + QStringLiteral(": falta \"tamanho\""));
        e.largura = e.altura = t;
    }
    // A format that does not count as a date may hold only the characters # 0 , and . so
    // "###,##0.00" passes and "R$ 0" is refused.
    if (!e.formato.isEmpty() && !formatoData(e.formato)) {
        for (QChar c : e.formato)
            if (c != u'#' && c != u'0' && c != u',' && c != u'.')
                falha(QStringLiteral("%1: formato \"%2\" desconhecido").arg(aqui, e.formato));
    }
    return e;
}

// Reads one band found under chave in raiz. An absent or null band returns with existe false and
// height 0, so it takes no room in the page check; an empty object { } gives a band that exists
// with height 0.
Banda leBanda(const QJsonObject& raiz, const char* chave, const Fonte& base, const QString& onde) {
    const QJsonValue v = raiz.value(QLatin1String(chave));
    Banda b;
    if (v.isUndefined() || v.isNull()) return b;
    if (!v.isObject()) falha(QStringLiteral("%1: \"%2\" deve ser um objeto { }").arg(onde, QLatin1String(chave)));
    const QJsonObject o = v.toObject();
    // The bands of the report itself pass an empty onde and are named by their key alone; those of
    // a group get "grupo 1 rodape".
    const QString aqui = onde.isEmpty() ? QString::fromLatin1(chave) : onde + u' ' + QLatin1String(chave);
    b.existe = true;
    const Fonte fonte = leFonte(objeto(o, "fonte", aqui), base, aqui);
    double fundo = 0;
    const QJsonArray els = lista(o, "elementos", aqui);
    for (qsizetype i = 0; i < els.size(); ++i) {
        if (!els[i].isObject()) falha(QStringLiteral("%1: elemento %2 deve ser um objeto { }").arg(aqui).arg(i + 1));
        b.elementos.push_back(leElemento(els[i].toObject(), fonte, QStringLiteral("%1, elemento %2").arg(aqui).arg(i + 1)));
        const Elemento& e = b.elementos.back();
        // Uses the element as leElemento finished it, since a QR code has its height only then. A
        // line from y 2 to y2 8 reaches 8, and a box at y 5 with height 4 reaches 9.
        fundo = std::max(fundo, e.tipo == Tipo::Linha ? std::max(e.y, e.y2) : e.y + e.altura);
    }
    // Without a height the band is as tall as its lowest element.
    b.altura = numero(o, "altura", fundo, aqui);
    if (b.altura < 0) falha(aqui + QStringLiteral(": altura negativa"));
    return b;
}

}  // namespace

// The letter d or y in either case decides; "mm" alone therefore does not count as a date, and
// leElemento refuses it as a number format.
bool formatoData(const QString& formato) {
    return formato.contains(u'd', Qt::CaseInsensitive) || formato.contains(u'y', Qt::CaseInsensitive);
}

// Gathers the names in a fixed order: report and page bands, groups, sort columns, spreadsheet
// columns. A new Elemento field that names a column has to be added to the lambda, or that column
// goes missing from the result.
QStringList Layout::colunasUsadas() const {
    QStringList c;
    auto banda = [&](const Banda& b) {
        for (const Elemento& e : b.elementos) {
            if (!e.coluna.isEmpty()) c << e.coluna;
            if (!e.se.isEmpty()) c << e.se;
            if (!e.distinto.isEmpty()) c << e.distinto;
            if (!e.menos.isEmpty()) c << e.menos;
        }
    };
    for (const Banda* b : {&cabecalhoRelatorio, &cabecalhoPagina, &detalhe, &rodapePagina, &rodapeRelatorio}) banda(*b);
    for (const Grupo& g : grupos) {
        c << g.coluna;
        banda(g.cabecalho);
        banda(g.rodape);
    }
    // The '-' marks descending order and is not part of the column name: "-data" is listed as
    // "data".
    for (const QString& o : ordem) c << (o.startsWith(u'-') ? o.mid(1) : o);
    for (const ColunaPlanilha& p : planilha) c << p.coluna;
    // Compares with case, so "Data" and "data" both stay; the first occurrence keeps its place.
    c.removeDuplicates();
    return c;
}

Layout leLayout(const QByteArray& json, const QString& nome) {
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError) {
        const qsizetype pos = std::min<qsizetype>(err.offset, json.size());
        const int linha = int(json.left(pos).count('\n')) + 1;
        falha(QStringLiteral("erro de sintaxe na linha %1 (%2)").arg(linha).arg(err.errorString()));
    }
    // Valid JSON may also have a list at its top level, which has no keys to read.
    if (!doc.isObject()) falha(QStringLiteral("o arquivo deve conter um objeto { }"));
    const QJsonObject o = doc.object();

    Layout l;
    l.nome = nome;
    const QString raiz = QStringLiteral("layout");
    const QString papel = texto(o, "papel", raiz, QStringLiteral("A4"));
    // Nothing to set: the defaults of Layout already describe upright A4.
    if (papel == u"A4") {
    } else if (papel == u"A4 paisagem") {
        l.largura = 297, l.altura = 210;
    } else if (papel == u"meia folha") {
        l.largura = 210, l.altura = 148;  // half an A4 sheet: A5 landscape
    } else if (papel == u"bobina 80mm") {
        // Height 0 means no fixed height, and bobina switches off the height checks below, which
        // would otherwise fail.
        l.largura = 80, l.altura = 0, l.bobina = true;
        l.margemEsq = l.margemDir = 3, l.margemTopo = l.margemBase = 3;
    } else {
        falha(QStringLiteral("papel \"%1\" desconhecido (A4, A4 paisagem, meia folha, bobina 80mm)").arg(papel));
    }
    // Read after the paper, because each margin not given keeps the value the paper set: 3 mm on
    // the roll, 10 mm on the sheets.
    const QJsonObject m = objeto(o, "margens", raiz);
    l.margemEsq = numero(m, "esquerda", l.margemEsq, QStringLiteral("margens"));
    l.margemTopo = numero(m, "topo", l.margemTopo, QStringLiteral("margens"));
    l.margemDir = numero(m, "direita", l.margemDir, QStringLiteral("margens"));
    l.margemBase = numero(m, "base", l.margemBase, QStringLiteral("margens"));
    // Something must be left to print on: on a 210 mm wide sheet, left and right margins adding up
    // to 210 are already refused.
    if (l.margemEsq < 0 || l.margemTopo < 0 || l.margemDir < 0 || l.margemBase < 0 ||
        l.margemEsq + l.margemDir >= l.largura || (!l.bobina && l.margemTopo + l.margemBase >= l.altura))
        falha(QStringLiteral("margens inválidas para o papel"));
    // Root of the font inheritance, laid over the built-in defaults of Fonte.
    l.fonte = leFonte(objeto(o, "fonte", raiz), Fonte{}, QStringLiteral("fonte"));

    for (const QJsonValue& v : lista(o, "ordem", raiz)) {
        if (!v.isString() || v.toString().isEmpty()) falha(QStringLiteral("\"ordem\" deve ser uma lista de colunas"));
        l.ordem << v.toString();
    }

    const QJsonArray grupos = lista(o, "grupos", raiz);
    for (qsizetype i = 0; i < grupos.size(); ++i) {
        const QString aqui = QStringLiteral("grupo %1").arg(i + 1);
        if (!grupos[i].isObject()) falha(aqui + QStringLiteral(" deve ser um objeto { }"));
        const QJsonObject g = grupos[i].toObject();
        Grupo gr;
        gr.coluna = texto(g, "coluna", aqui);
        if (gr.coluna.isEmpty()) falha(aqui + QStringLiteral(": falta \"coluna\""));
        const QString ord = texto(g, "ordem", aqui, QStringLiteral("crescente"));
        if (ord == u"crescente") gr.ordem = Grupo::Ordem::Crescente;
        else if (ord == u"decrescente") gr.ordem = Grupo::Ordem::Decrescente;
        else if (ord == u"original") gr.ordem = Grupo::Ordem::Original;
        else falha(QStringLiteral("%1: ordem \"%2\" desconhecida (crescente, decrescente, original)").arg(aqui, ord));
        gr.cabecalho = leBanda(g, "cabecalho", l.fonte, aqui);
        gr.rodape = leBanda(g, "rodape", l.fonte, aqui);
        // The list order is kept, as it is the nesting order of the groups.
        l.grupos.push_back(std::move(gr));
    }

    const QJsonObject bandas = objeto(o, "bandas", raiz);
    l.cabecalhoRelatorio = leBanda(bandas, "cabecalhoRelatorio", l.fonte, {});
    l.cabecalhoPagina = leBanda(bandas, "cabecalhoPagina", l.fonte, {});
    l.detalhe = leBanda(bandas, "detalhe", l.fonte, {});
    l.rodapePagina = leBanda(bandas, "rodapePagina", l.fonte, {});
    l.rodapeRelatorio = leBanda(bandas, "rodapeRelatorio", l.fonte, {});
    // A misspelt band name would otherwise just leave that band out of the report with no message.
    for (const QString& k : bandas.keys())
        if (k != u"cabecalhoRelatorio" && k != u"cabecalhoPagina" && k != u"detalhe" && k != u"rodapePagina" &&
            k != u"rodapeRelatorio")
            falha(QStringLiteral("banda \"%1\" desconhecida").arg(k));

    // Upright A4 with 10 mm margins leaves 277 mm. Page header, page footer and one detail row
    // must fit together, or no row could ever be placed; group and report bands are not counted.
    const double util = l.altura - l.margemTopo - l.margemBase;
    if (!l.bobina && l.cabecalhoPagina.altura + l.rodapePagina.altura + l.detalhe.altura > util)
        falha(QStringLiteral("as bandas de página e de detalhe não cabem no papel"));

    const QJsonArray pl = lista(o, "planilha", raiz);
    for (qsizetype i = 0; i < pl.size(); ++i) {
        const QString aqui = QStringLiteral("planilha, coluna %1").arg(i + 1);
        if (!pl[i].isObject()) falha(aqui + QStringLiteral(" deve ser um objeto { }"));
        const QJsonObject c = pl[i].toObject();
        ColunaPlanilha cp{texto(c, "coluna", aqui), texto(c, "titulo", aqui), texto(c, "formato", aqui)};
        if (cp.coluna.isEmpty()) falha(aqui + QStringLiteral(": falta \"coluna\""));
        // The column name serves as the heading when no title is given.
        if (cp.titulo.isEmpty()) cp.titulo = cp.coluna;
        l.planilha.push_back(cp);
    }
    return l;
}

}  // namespace cavoro::rel
