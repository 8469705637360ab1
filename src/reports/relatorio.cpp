#include "reports/relatorio.h"

#include "common/dates.h"
#include "common/ui/dialogs.h"
#include "common/ui/erros.h"
#include "common/money.h"
#include "common/programfolder.h"
#include "reports/layout.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QVarLengthArray>
#include <QGlyphRun>
#include <QRawFont>
#include <QSet>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QToolBar>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <string>
#include <map>
#include <qrencode.h>
#include <xlsxwriter.h>

namespace cavoro {

namespace {
// What a user can look at when a file of a report cannot be written.
const QString kVerifiquePasta =
    QStringLiteral("Verifique se a pasta existe, se pode ser gravada e se há espaço no disco.");
}  // namespace

using namespace rel;

namespace {

// ---- values ------------------------------------------------------------------------------

// Null, or a text of blanks only (an invalid date too). Read in place: every cell of a report asks.
bool vazio(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return true;
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString& s = *static_cast<const QString*>(v.constData());
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c.isSpace(); });
    }
    case QMetaType::QDate: return !v.toDate().isValid();
    case QMetaType::QDateTime: return !v.toDateTime().isValid();
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float:
        return false;
    default:
        return v.toString().trimmed().isEmpty();
    }
}

bool numerico(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A value as money: numbers as they are, text in the Brazilian notation; nullopt when it is not one.
std::optional<Money> comoDinheiro(const QVariant& v) {
    if (numerico(v)) {
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return Money::fromStoredNumber(v.toDouble());
        return Money::fromInt(v.toLongLong());
    }
    if (vazio(v)) return Money{};
    return Money::parse(v.toString().trimmed());
}

QDate comoData(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    const QDate iso = QDate::fromString(s.left(10), Qt::ISODate);
    return iso.isValid() ? iso : leData(s.left(10));
}

// Money patterns as Money::format has them, where "#" decimals are shown only when not zero
// ("###,##0.####": "2,5", "12").
QString formataNumero(const Money& m, const QString& formato) {
    QString t = m.format(formato);
    const qsizetype ponto = formato.indexOf(u'.');
    if (ponto < 0) return t;
    qsizetype opcionais = 0;
    for (qsizetype i = formato.size() - 1; i > ponto && formato.at(i) == u'#'; --i) ++opcionais;
    while (opcionais-- > 0 && t.endsWith(u'0')) t.chop(1);
    if (t.endsWith(u',')) t.chop(1);
    return t;
}

QString formata(const QVariant& v, const QString& formato) {
    if (!v.isValid() || v.isNull()) return {};
    if (formato.isEmpty()) {
        if (v.typeId() == QMetaType::QDate) return mostraData(v.toDate());
        if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        return v.toString();
    }
    if (formatoData(formato)) {
        const QDate d = comoData(v);
        if (!d.isValid()) return v.toString();
        QString qt = formato;
        qt.replace(u'm', u'M').replace(u'D', u'd').replace(u'Y', u'y');
        return d.toString(qt);
    }
    if (vazio(v)) return {};
    const auto m = comoDinheiro(v);
    return m ? formataNumero(*m, formato) : v.toString();
}

// Orders two values of a column: dates and numbers by value, text without regard to case.
int compara(const QVariant& a, const QVariant& b) {
    const bool va = vazio(a), vb = vazio(b);
    if (va || vb) return va == vb ? 0 : (va ? -1 : 1);
    const auto dataDe = [](const QVariant& v) {
        return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
    };
    if (dataDe(a) && dataDe(b)) {
        const QDate x = comoData(a), y = comoData(b);
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (numerico(a) && numerico(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // The files keep dates as "dd/mm/yyyy" text and money as Brazilian text in many columns.
    const QString ta = a.toString().trimmed(), tb = b.toString().trimmed();
    if (ta.size() == 10 && tb.size() == 10 && ta[2] == u'/' && tb[2] == u'/') {
        const QDate x = leData(ta), y = leData(tb);
        if (x.isValid() && y.isValid()) return x < y ? -1 : (y < x ? 1 : 0);
    }
    const auto ma = Money::parse(ta), mb = Money::parse(tb);
    if (ma && mb) return *ma < *mb ? -1 : (*mb < *ma ? 1 : 0);
    return QString::compare(ta, tb, Qt::CaseInsensitive);
}

QFont qfont(const Fonte& f) {
    QFont q(f.familia);
    q.setPointSizeF(f.tamanho);
    q.setBold(f.negrito);
    q.setItalic(f.italico);
    q.setUnderline(f.sublinhado);
    return q;
}

// ---- the report as placed bands ---------------------------------------------------------

enum class Papel { Normal, CabecalhoPagina, RodapePagina };

struct Instancia {
    const Banda* banda = nullptr;
    Papel papel = Papel::Normal;
    int linha = -1;           // the row whose columns the band shows; -1: none
    int ini = 0, fim = 0;     // the rows that its sums and counts cover
    bool detalhe = false;
    double altura = 0;        // mm
    bool cabecalhoGrupo = false;
};

struct Colocada {
    Instancia inst;
    double y = 0;  // mm from the top margin
};

struct Pagina {
    std::vector<Colocada> bandas;
    int primeira = -1, ultima = -1;  // detail rows on it
};

}  // namespace

struct Relatorio::Impl {
    Layout layout;
    QString erroLayout;
    QString erroDados;
    std::vector<Row> linhas;
    QHash<QString, QVariant> parametros;  // by lower-case name
    QHash<QString, QImage> imagens;

    // Where a column stands in the rows (the rows of one read share their names): found once
    // per column name, not by a search on every value.
    mutable const QStringList* nomesIndexados = nullptr;
    mutable QHash<QString, int> indices;

    int indice(const Row& r, const QString& coluna) const {
        if (&r.names() != nomesIndexados) {
            nomesIndexados = &r.names();
            indices.clear();
        }
        auto it = indices.constFind(coluna);
        if (it == indices.constEnd()) {
            int i = -1;
            for (int k = 0; k < r.names().size(); ++k)
                if (r.names()[k].compare(coluna, Qt::CaseInsensitive) == 0) {
                    i = k;
                    break;
                }
            it = indices.insert(coluna, i);
        }
        return *it;
    }

    // A column of a row, else the named value (by reference: a report reads every cell).
    const QVariant& valor(int linha, const QString& coluna) const {
        static const QVariant nenhum;
        if (coluna.isEmpty()) return nenhum;
        if (linha >= 0 && linha < int(linhas.size())) {
            const Row& r = linhas[size_t(linha)];
            if (r.size() > 0) {
                const int i = indice(r, coluna);
                if (i >= 0) return r.at(i);
            }
        }
        const auto p = parametros.constFind(coluna.toLower());
        return p == parametros.constEnd() ? nenhum : *p;
    }

    // The glyphs of one font at the device's resolution, and the glyphs of it waiting to be
    // drawn on the current page (one glyph run per font and page costs the painter far less than
    // one text item per value).
    struct Glifos {
        QRawFont fonte;
        double altura = 0, ascendente = 0;
        QHash<char16_t, std::pair<quint32, double>> porCaractere;  // glyph and advance
        std::array<std::pair<quint32, double>, 256> latin1{};        // the same, glyph 0 until known
        quint32 espaco = 0;  // the blank's glyph: it draws nothing, so only its advance counts
        QList<quint32> pendentes;
        QList<QPointF> posicoes;

        // The text's glyphs and its width; false when a character needs more than its own glyph.
        bool mede(const QString& t, QVarLengthArray<std::pair<quint32, double>, 64>& g, double& largura) {
            double x = 0;
            for (QChar c : t) {
                const char16_t u = c.unicode();
                // The Latin-1 characters (nearly every text of a report) straight from a table.
                if (u < latin1.size() && latin1[u].first != 0) {
                    g.append(latin1[u]);
                    x += latin1[u].second;
                    continue;
                }
                if (c.isSurrogate() || c.isMark()) return false;
                auto it = porCaractere.constFind(u);
                if (it == porCaractere.constEnd()) {
                    const QList<quint32> gi = fonte.glyphIndexesForString(QString(c));
                    if (gi.size() != 1 || gi[0] == 0) return false;
                    const QList<QPointF> av = fonte.advancesForGlyphIndexes(gi);
                    it = porCaractere.insert(u, {gi[0], av.value(0).x()});
                    if (u < latin1.size()) latin1[u] = *it;
                }
                g.append(*it);
                x += it->second;
            }
            largura = x;
            return true;
        }
        // Glyphs stand on whole device dots across (a 600 dpi dot is 0.04 mm, below what the eye sees):
        // the PDF writes each glyph's step as a short integer then, and blanks are not drawn.
        void poe(const QVarLengthArray<std::pair<quint32, double>, 64>& g, QPointF em) {
            const double y = em.y();
            double x = em.x();
            for (const auto& [glifo, avanco] : g) {
                if (glifo != espaco) {
                    pendentes.append(glifo);
                    posicoes.append(QPointF(std::round(x), y));
                }
                x += avanco;
            }
        }
        void desenha(QPainter& p) {
            if (pendentes.isEmpty()) return;
            QGlyphRun run;
            run.setRawFont(fonte);
            run.setGlyphIndexes(pendentes);
            run.setPositions(posicoes);
            p.setPen(Qt::black);
            p.drawGlyphRun(QPointF(0, 0), run);
            pendentes.clear();
            posicoes.clear();
        }
    };
    // Made at one device's resolution: a report painted on the preview's printer and then saved
    // as a PDF (another resolution) makes them again.
    mutable std::map<QString, Glifos> glifosPorFonte;
    mutable QHash<const Elemento*, Glifos*> glifosCache;
    mutable int dpiGlifos = 0;
    void glifosPara(const QPaintDevice* dev) const {
        if (dev->logicalDpiY() == dpiGlifos) return;
        glifosCache.clear();
        glifosPorFonte.clear();
        dpiGlifos = dev->logicalDpiY();
    }
    Glifos& glifos(const Elemento& e, QPaintDevice* dev) const {
        auto it = glifosCache.constFind(&e);
        if (it != glifosCache.constEnd()) return **it;
        const Fonte& f = e.fonte;
        const QString chave = QStringLiteral("%1|%2|%3%4").arg(f.familia).arg(f.tamanho).arg(f.negrito).arg(f.italico);
        auto g = glifosPorFonte.find(chave);
        if (g == glifosPorFonte.end()) {
            QFont q = fonte(e);
            q.setPixelSize(std::max(1, int(std::lround(f.tamanho * dev->logicalDpiY() / 72.0))));
            Glifos n;
            n.fonte = QRawFont::fromFont(q);
            n.espaco = n.fonte.glyphIndexesForString(QStringLiteral(" ")).value(0);
            const QFontMetricsF fm(fonte(e), dev);
            n.altura = fm.height();
            n.ascendente = fm.ascent();
            g = glifosPorFonte.emplace(chave, std::move(n)).first;
        }
        glifosCache.insert(&e, &g->second);
        return g->second;
    }
    // Draws the glyphs waiting for the page (before anything that may cover them, and at its end).
    void desenhaPendentes(QPainter& p) const {
        for (auto& [chave, g] : glifosPorFonte) g.desenha(p);
    }

    // The fonts of the layout's elements, made once.
    mutable QHash<const Elemento*, QFont> fontes;
    const QFont& fonte(const Elemento& e) const {
        auto it = fontes.constFind(&e);
        if (it == fontes.constEnd()) it = fontes.insert(&e, qfont(e.fonte));
        return *it;
    }

    bool visivel(const Elemento& e, int linha) const {
        if (e.se.isEmpty()) return true;
        const QVariant& v = valor(linha, e.se);
        if (vazio(v)) return false;
        const auto m = comoDinheiro(v);
        return !(m && m->isZero());
    }

    // The text an element shows.
    QString textoDe(const Elemento& e, const Instancia& in, int pagina, int paginas) const {
        switch (e.tipo) {
        case Tipo::Texto: {
            QString t = e.texto;
            t.replace(QStringLiteral("{pagina}"), QString::number(pagina));
            t.replace(QStringLiteral("{paginas}"), QString::number(paginas));
            return t;
        }
        case Tipo::Campo:
            return formata(valor(in.linha, e.coluna), e.formato);
        case Tipo::Soma: {
            Money s;
            QSet<QString> vistos;
            for (int i = in.ini; i < in.fim; ++i) {
                // A value repeated on every row of a document (a sale's total) counts once.
                if (!e.distinto.isEmpty()) {
                    const QString k = valor(i, e.distinto).toString();
                    if (vistos.contains(k)) continue;
                    vistos.insert(k);
                }
                if (auto m = comoDinheiro(valor(i, e.coluna))) s += *m;
                if (!e.menos.isEmpty())
                    if (auto m = comoDinheiro(valor(i, e.menos))) s -= *m;
            }
            return formataNumero(s, e.formato.isEmpty() ? QStringLiteral("###,##0.00") : e.formato);
        }
        case Tipo::Contagem: {
            const Money n = Money::fromInt(std::max(0, in.fim - in.ini));
            return n.format(e.formato.isEmpty() ? u"0" : QStringView(e.formato));
        }
        case Tipo::QrCode:
            return e.coluna.isEmpty() ? e.texto : valor(in.linha, e.coluna).toString();
        default:
            return {};
        }
    }

    static bool ehTexto(Tipo t) { return t == Tipo::Texto || t == Tipo::Campo || t == Tipo::Soma || t == Tipo::Contagem; }

    // A growing text that fits its width stands on one line, as any other text of its band.
    bool umaLinha(const Elemento& e, const QString& t, double pxmm, QPaintDevice* dev) const {
        QVarLengthArray<std::pair<quint32, double>, 64> gl;
        double w = 0;
        return !e.fonte.sublinhado && glifos(e, dev).mede(t, gl, w) && w <= e.largura * pxmm + 0.01;
    }
    // Where the first line of a wrapped text starts below the element's top: its baseline level
    // with the one-line texts beside it, which stand in the middle of their height.
    double recuoDaPrimeiraLinha(const Elemento& e, double pxmm, QPaintDevice* dev) const {
        return std::max(0.0, (e.altura * pxmm - glifos(e, dev).altura) / 2);
    }

    // Height of one band instance in mm: its own height, or more where a growing text needs it.
    double altura(const Banda& b, const Instancia& in, double pxmm, QPaintDevice* dev) const {
        double h = b.altura;
        for (const Elemento& e : b.elementos) {
            if (!e.cresce || !ehTexto(e.tipo) || !visivel(e, in.linha)) continue;
            const QString t = textoDe(e, in, 1, 1);
            if (t.isEmpty() || umaLinha(e, t, pxmm, dev)) continue;
            const QFontMetricsF fm(qfont(e.fonte), dev);
            const QRectF r = fm.boundingRect(QRectF(0, 0, e.largura * pxmm, 1e7), Qt::TextWordWrap, t);
            h = std::max(h, e.y + std::max(e.altura, (recuoDaPrimeiraLinha(e, pxmm, dev) + r.height()) / pxmm));
        }
        return h;
    }

    // Rows in the report's order: by the groups, then by the layout's sort columns (stable).
    void ordena() {
        struct Chave { QString coluna; bool desc; };
        std::vector<Chave> chaves;
        for (const Grupo& g : layout.grupos)
            if (g.ordem != Grupo::Ordem::Original) chaves.push_back({g.coluna, g.ordem == Grupo::Ordem::Decrescente});
        for (const QString& o : layout.ordem)
            chaves.push_back(o.startsWith(u'-') ? Chave{o.mid(1), true} : Chave{o, false});
        if (chaves.empty()) return;
        std::stable_sort(linhas.begin(), linhas.end(), [&](const Row& a, const Row& b) {
            for (const Chave& k : chaves) {
                const int c = compara(a.has(k.coluna) ? a.value(k.coluna) : QVariant(),
                                      b.has(k.coluna) ? b.value(k.coluna) : QVariant());
                if (c != 0) return k.desc ? c > 0 : c < 0;
            }
            return false;
        });
    }

    // The bands of the report in print order, page bands left out.
    std::vector<Instancia> sequencia(double pxmm, QPaintDevice* dev) const {
        std::vector<Instancia> seq;
        const int n = int(linhas.size());
        auto poe = [&](const Banda& b, int linha, int ini, int fim, bool detalhe = false) {
            if (!b.existe) return;
            Instancia in{&b, Papel::Normal, linha, ini, fim, detalhe, 0};
            in.altura = altura(b, in, pxmm, dev);
            seq.push_back(in);
        };
        poe(layout.cabecalhoRelatorio, n ? 0 : -1, 0, n);
        const int ng = int(layout.grupos.size());
        auto chave = [&](int linha, int g) { return valor(linha, layout.grupos[size_t(g)].coluna).toString(); };
        // Where the group at each level began.
        std::vector<int> inicio(size_t(ng), 0);
        // End of the group of level g that starts at row i.
        auto fimGrupo = [&](int i, int g) {
            int j = i + 1;
            while (j < n) {
                bool igual = true;
                for (int k = 0; k <= g && igual; ++k) igual = chave(j, k) == chave(i, k);
                if (!igual) break;
                ++j;
            }
            return j;
        };
        for (int i = 0; i < n; ++i) {
            // The outermost level whose value changed opens new groups from there inwards.
            int abre = ng;
            for (int g = 0; g < ng; ++g)
                if (i == 0 || chave(i, g) != chave(i - 1, g)) {
                    abre = g;
                    break;
                }
            for (int g = abre; g < ng; ++g) {
                inicio[size_t(g)] = i;
                poe(layout.grupos[size_t(g)].cabecalho, i, i, fimGrupo(i, g));
                if (!seq.empty() && seq.back().banda == &layout.grupos[size_t(g)].cabecalho) seq.back().cabecalhoGrupo = true;
            }
            poe(layout.detalhe, i, i, i + 1, true);
            int fecha = ng;
            for (int g = 0; g < ng; ++g)
                if (i == n - 1 || chave(i + 1, g) != chave(i, g)) {
                    fecha = g;
                    break;
                }
            for (int g = ng - 1; g >= fecha; --g) poe(layout.grupos[size_t(g)].rodape, i, inicio[size_t(g)], i + 1);
        }
        poe(layout.rodapeRelatorio, n ? n - 1 : -1, 0, n);
        return seq;
    }

    // Places the bands on pages. `util` is the page's height inside the margins (0 for a roll).
    std::vector<Pagina> pagina(const std::vector<Instancia>& seq, double util) const {
        std::vector<Pagina> pags;
        const double hCab = layout.cabecalhoPagina.existe ? layout.cabecalhoPagina.altura : 0;
        const double hRod = layout.rodapePagina.existe ? layout.rodapePagina.altura : 0;
        const bool rolo = util <= 0;
        const double limite = rolo ? 1e12 : util - hRod;
        double y = 0;
        bool comConteudo = false;
        size_t i = 0;
        auto novaPagina = [&]() {
            pags.emplace_back();
            y = 0;
            comConteudo = false;
            // The report header stands above the first page header.
            if (pags.size() == 1 && !seq.empty() && seq[0].banda == &layout.cabecalhoRelatorio) {
                pags.back().bandas.push_back({seq[0], y});
                y += seq[0].altura;
                i = 1;
            }
            if (hCab > 0 || layout.cabecalhoPagina.existe) {
                Instancia c{&layout.cabecalhoPagina, Papel::CabecalhoPagina, -1, 0, 0, false, hCab};
                pags.back().bandas.push_back({c, y});
                y += hCab;
            }
        };
        novaPagina();
        for (; i < seq.size(); ++i) {
            const Instancia& in = seq[i];
            // A group header never stands alone at the foot of a page: it goes with the band after it.
            double precisa = in.altura;
            for (size_t j = i; j + 1 < seq.size() && seq[j].cabecalhoGrupo; ++j) precisa += seq[j + 1].altura;
            if (comConteudo && y + precisa > limite + 1e-6) novaPagina();
            pags.back().bandas.push_back({in, y});
            y += in.altura;
            comConteudo = true;
            if (in.detalhe) {
                Pagina& p = pags.back();
                if (p.primeira < 0) p.primeira = in.linha;
                p.ultima = in.linha;
            }
        }
        // Page bands: the rows printed on their page.
        for (Pagina& p : pags) {
            const double yRod = rolo ? y : util - hRod;
            if (layout.rodapePagina.existe)
                p.bandas.push_back({Instancia{&layout.rodapePagina, Papel::RodapePagina, -1, 0, 0, false, hRod}, yRod});
            for (Colocada& c : p.bandas) {
                if (c.inst.papel == Papel::Normal) continue;
                if (p.primeira >= 0) {
                    c.inst.linha = c.inst.papel == Papel::CabecalhoPagina ? p.primeira : p.ultima;
                    c.inst.ini = p.primeira;
                    c.inst.fim = p.ultima + 1;
                } else if (!linhas.empty()) {
                    c.inst.linha = 0;
                }
            }
        }
        return pags;
    }

    const QImage& imagem(const QString& arquivo) {
        auto it = imagens.find(arquivo);
        if (it == imagens.end()) it = imagens.insert(arquivo, QImage(caminho(arquivo)));
        return *it;
    }

    void desenhaQr(QPainter& p, const QRectF& r, const QString& texto) const {
        if (texto.isEmpty()) return;
        const QByteArray utf8 = texto.toUtf8();
        QRcode* qr = QRcode_encodeString(utf8.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
        if (!qr) return;  // longer than a QR code holds
        const int n = qr->width;
        const double m = std::min(r.width(), r.height()) / n;
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        for (int yy = 0; yy < n; ++yy) {
            int xx = 0;
            while (xx < n) {
                if (!(qr->data[yy * n + xx] & 1)) {
                    ++xx;
                    continue;
                }
                const int de = xx;
                while (xx < n && (qr->data[yy * n + xx] & 1)) ++xx;
                // A hair of overlap keeps rasterisers from drawing seams between modules.
                path.addRect(QRectF(r.x() + de * m, r.y() + yy * m, (xx - de) * m + m * 0.02, m * 1.02));
            }
        }
        QRcode_free(qr);
        p.fillRect(QRectF(r.topLeft(), QSizeF(n * m, n * m)), Qt::white);
        p.fillPath(path, Qt::black);
    }

    void desenha(QPainter& p, const Colocada& c, double pxmm, double x0, double y0, int pagina, int paginas) {
        const Instancia& in = c.inst;
        const double by = y0 + c.y * pxmm;
        for (const Elemento& e : in.banda->elementos) {
            if (!visivel(e, in.linha)) continue;
            const QRectF r(x0 + e.x * pxmm, by + e.y * pxmm, e.largura * pxmm, e.altura * pxmm);
            switch (e.tipo) {
            case Tipo::Texto: case Tipo::Campo: case Tipo::Soma: case Tipo::Contagem: {
                const QString t = textoDe(e, in, pagina, paginas);
                if (t.isEmpty()) break;
                // Through the painter's own text drawing (the font and pen set only then).
                const auto texto = [&](const QRectF& rr, int flags) {
                    const QFont& f = fonte(e);
                    if (!(p.font() == f)) p.setFont(f);
                    p.setPen(Qt::black);
                    p.drawText(rr, flags, t);
                };
                int flags = e.alinha == Alinha::Centro ? Qt::AlignHCenter
                            : e.alinha == Alinha::Direita ? Qt::AlignRight : Qt::AlignLeft;
                QRectF rr = r;
                // One line: the glyphs of each character and their advances are looked up once per
                // font and the page's glyphs drawn together; a text wider than its box (wrapped when
                // it grows), or one the font cannot draw by itself, goes through the text layout.
                Glifos& g = glifos(e, p.device());
                QVarLengthArray<std::pair<quint32, double>, 64> gl;
                double w = 0;
                if (e.fonte.sublinhado || !g.mede(t, gl, w) || w > rr.width() + 0.01) {
                    if (e.cresce) {
                        const double recuo = recuoDaPrimeiraLinha(e, pxmm, p.device());
                        rr.setTop(r.top() + recuo);
                        rr.setHeight(std::max(r.height(), (in.altura - e.y) * pxmm) - recuo);
                        texto(rr, flags | Qt::AlignTop | Qt::TextWordWrap);
                    } else {
                        texto(rr, flags | Qt::AlignVCenter | Qt::TextSingleLine);
                    }
                    break;
                }
                {
                    double x = rr.x();
                    if (e.alinha == Alinha::Centro) x += (rr.width() - w) / 2;
                    else if (e.alinha == Alinha::Direita) x += rr.width() - w;
                    g.poe(gl, QPointF(x, rr.y() + (rr.height() - g.altura) / 2 + g.ascendente));
                }
                break;
            }
            case Tipo::Linha:
                p.setPen(QPen(Qt::black, std::max(0.0, e.espessura) * pxmm));
                p.drawLine(QPointF(x0 + e.x * pxmm, by + e.y * pxmm), QPointF(x0 + e.x2 * pxmm, by + e.y2 * pxmm));
                break;
            case Tipo::Caixa:
                if (e.preenchimento) desenhaPendentes(p);
                p.setPen(e.espessura > 0 ? QPen(Qt::black, e.espessura * pxmm) : QPen(Qt::NoPen));
                p.setBrush(e.preenchimento ? QBrush(*e.preenchimento) : QBrush(Qt::NoBrush));
                p.drawRect(r);
                p.setBrush(Qt::NoBrush);
                break;
            case Tipo::Imagem: {
                desenhaPendentes(p);
                const QImage& img = imagem(e.arquivo);
                if (img.isNull()) break;  // a missing picture leaves its place empty
                QSizeF s = img.size().scaled(r.size().toSize(), Qt::KeepAspectRatio);
                const QRectF alvo(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2,
                                  s.width(), s.height());
                p.drawImage(alvo, img);
                break;
            }
            case Tipo::QrCode:
                desenhaPendentes(p);
                desenhaQr(p, r, textoDe(e, in, pagina, paginas));
                break;
            }
        }
    }
};

Relatorio::Relatorio() : d(std::make_unique<Impl>()) {}
Relatorio::Relatorio(Relatorio&&) noexcept = default;
Relatorio& Relatorio::operator=(Relatorio&&) noexcept = default;
Relatorio::~Relatorio() = default;

Relatorio Relatorio::deTexto(const QByteArray& layout, const QString& nome) {
    Relatorio r;
    try {
        r.d->layout = leLayout(layout, nome);
    } catch (const std::exception& e) {
        r.d->erroLayout = QStringLiteral("O arquivo de relatório \"%1\" não é um layout válido: %2.")
                              .arg(nome, QString::fromStdString(e.what()));
    }
    r.d->layout.nome = nome;
    return r;
}

Relatorio Relatorio::abre(const QString& arquivo) {
    const QString path = caminho(arquivo);
    QFile f(path);
    if (!QFileInfo(path).isFile()) {
        Relatorio r;
        r.d->layout.nome = arquivo;
        r.d->erroLayout =
            QStringLiteral("O arquivo de relatório \"%1\" não foi encontrado na pasta do programa.").arg(arquivo);
        return r;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        Relatorio r;
        r.d->layout.nome = arquivo;
        r.d->erroLayout = QStringLiteral("O arquivo de relatório \"%1\" não pôde ser lido: %2.").arg(arquivo, f.errorString());
        return r;
    }
    // A layout is a few kilobytes; anything huge is not one.
    if (f.size() > 4 * 1024 * 1024) {
        Relatorio r;
        r.d->layout.nome = arquivo;
        r.d->erroLayout = QStringLiteral("O arquivo de relatório \"%1\" não é um layout válido: grande demais.").arg(arquivo);
        return r;
    }
    return deTexto(f.readAll(), arquivo);
}

Relatorio& Relatorio::dados(const FileLayout& arquivo, const QString& tabela, const QString& condicao,
                            const Params& valores) {
    d->linhas.clear();
    d->erroDados.clear();
    const Table* t = arquivo.table(tabela);
    if (!t) {
        d->erroDados = QStringLiteral("O arquivo %1 não tem a tabela \"%2\".").arg(arquivo.fileName, tabela);
        return *this;
    }
    try {
        Db db = Db::open(arquivo);
        // The declared columns: not the key columns the data layer keeps beside indexed text.
        QString sql = QStringLiteral("SELECT %1 FROM \"%2\"").arg(t->colunas(), t->name);
        if (!condicao.trimmed().isEmpty()) sql += QStringLiteral(" WHERE ") + condicao;
        d->linhas = db.query(sql, valores);
    } catch (const DbError& e) {
        d->erroDados = QStringLiteral("Não foi possível ler os dados do relatório \"%1\": %2").arg(d->layout.nome, e.mensagem);
    } catch (const std::exception& e) {
        d->erroDados = QStringLiteral("Não foi possível ler os dados do relatório \"%1\": %2")
                           .arg(d->layout.nome, QString::fromStdString(e.what()));
    }
    return *this;
}

Relatorio& Relatorio::parametro(const QString& nome, const QVariant& valor) {
    d->parametros.insert(nome.toLower(), valor);
    return *this;
}

Relatorio& Relatorio::dados(std::vector<Row> linhas) {
    d->erroDados.clear();
    d->linhas = std::move(linhas);
    return *this;
}

QString Relatorio::erro() const {
    if (!d->erroLayout.isEmpty()) return d->erroLayout;
    if (!d->erroDados.isEmpty()) return d->erroDados;
    if (!d->linhas.empty()) {
        const Row& r = d->linhas.front();
        for (const QString& c : d->layout.colunasUsadas())
            if (!r.has(c) && !d->parametros.contains(c.toLower()))
                return QStringLiteral("O relatório \"%1\" usa a coluna \"%2\", que não existe nos dados.").arg(d->layout.nome, c);
    }
    return {};
}

bool Relatorio::pronto() {
    const QString e = erro();
    if (e.isEmpty()) return true;
    msg(e);
    return false;
}

int Relatorio::pinta(QPagedPaintDevice* dev) {
    if (!erro().isEmpty()) return -1;
    const Layout& l = d->layout;
    d->ordena();
    if (auto* pr = dynamic_cast<QPrinter*>(dev)) pr->setFullPage(true);
    const double pxmm = dev->logicalDpiY() / 25.4;
    d->glifosPara(dev);
    const auto seq = d->sequencia(pxmm, dev);
    const double util = l.bobina ? 0 : l.altura - l.margemTopo - l.margemBase;
    const auto pags = d->pagina(seq, util);

    QPageLayout pl;
    if (l.bobina) {
        double h = 0;
        for (const Colocada& c : pags.front().bandas) h = std::max(h, c.y + c.inst.altura);
        const QSizeF tam(l.largura, std::max(20.0, h + l.margemTopo + l.margemBase));
        pl = QPageLayout(QPageSize(tam, QPageSize::Millimeter, QStringLiteral("Bobina 80 mm"), QPageSize::ExactMatch),
                         QPageLayout::Portrait, QMarginsF());
    } else if (l.largura > l.altura) {
        const QPageSize::PageSizeId id = l.altura < 200 ? QPageSize::A5 : QPageSize::A4;
        pl = QPageLayout(QPageSize(id), QPageLayout::Landscape, QMarginsF());
    } else {
        pl = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    }
    pl.setMode(QPageLayout::FullPageMode);
    dev->setPageLayout(pl);

    QPainter p;
    if (!p.begin(dev)) return -1;
    p.setRenderHint(QPainter::Antialiasing, false);
    const double x0 = l.margemEsq * pxmm, y0 = l.margemTopo * pxmm;
    const int total = int(pags.size());
    for (int i = 0; i < total; ++i) {
        if (i > 0) dev->newPage();
        for (const Colocada& c : pags[size_t(i)].bandas) d->desenha(p, c, pxmm, x0, y0, i + 1, total);
        d->desenhaPendentes(p);
    }
    p.end();
    return total;
}

bool Relatorio::pdf(const QString& caminhoPdf) {
    if (!pronto()) return false;
    QSaveFile f(caminhoPdf);
    int paginas = -1;
    if (f.open(QIODevice::WriteOnly)) {
        QPdfWriter w(&f);
        w.setResolution(600);
        w.setTitle(d->layout.nome);
        w.setCreator(QStringLiteral("Cavoro"));
        paginas = pinta(&w);
    }
    if (paginas < 0 || !f.commit()) {
        mostraErro(QStringLiteral("Não foi possível gravar o arquivo PDF \"%1\". %2").arg(caminhoPdf, kVerifiquePasta),
                   f.errorString());
        return false;
    }
    return true;
}

bool Relatorio::imprime(const QString& impressora) {
    if (!pronto()) return false;
    const QPrinterInfo info = impressora.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(impressora);
    if (info.isNull()) {
        msg(impressora.isEmpty()
                ? QStringLiteral("Nenhuma impressora padrão foi encontrada. Instale uma impressora ou escolha a "
                                 "impressora padrão e tente novamente.")
                : QStringLiteral("A impressora \"%1\" não foi encontrada.").arg(impressora));
        return false;
    }
    QPrinter pr(info, QPrinter::HighResolution);
    pr.setDocName(d->layout.nome);
    if (pinta(&pr) < 0) {
        msg(QStringLiteral("Não foi possível imprimir o relatório \"%1\" na impressora \"%2\".")
                .arg(d->layout.nome, info.printerName()));
        return false;
    }
    return true;
}

bool Relatorio::preview(QWidget* pai) {
    if (!pronto()) return false;
    if (!pai) pai = QApplication::activeWindow();
    // The report's title where it has one (the second header line), else the layout's name.
    QString titulo = d->parametros.value(QStringLiteral("empe2")).toString().trimmed();
    if (titulo.endsWith(u'.')) titulo.chop(1);
    if (titulo.isEmpty()) titulo = QFileInfo(d->layout.nome).completeBaseName();
    QPrinter impressora(QPrinter::HighResolution);
    if (!impressoraDosRelatorios().isEmpty()) impressora.setPrinterName(impressoraDosRelatorios());
    impressora.setDocName(titulo);
    // On the heap: the window that opened it may go away while it is open.
    QPointer<QPrintPreviewDialog> dlg = new QPrintPreviewDialog(&impressora, pai);
    dlg->setWindowTitle(QStringLiteral("Relatório - %1").arg(titulo));
    QObject::connect(dlg, &QPrintPreviewDialog::paintRequested, dlg, [this](QPrinter* pr) { pinta(pr); });
    if (auto* barra = dlg->findChild<QToolBar*>()) {
        barra->addSeparator();
        QAction* salva = barra->addAction(QStringLiteral("Salvar PDF"));
        salva->setObjectName(QStringLiteral("salvaPdf"));
        salva->setToolTip(QStringLiteral("Salvar o relatório em um arquivo PDF"));
        QObject::connect(salva, &QAction::triggered, dlg, [this, titulo] {
            const auto alvo = arquivoSaida(QStringLiteral("Salvar PDF"), QStringLiteral("Arquivo PDF (*.pdf)"),
                                           titulo + QStringLiteral(".pdf"), QStringLiteral(".pdf"));
            if (alvo && pdf(*alvo)) msg(QStringLiteral("Arquivo PDF gravado em \"%1\".").arg(*alvo));
        });
    }
    // Without a window manager "maximized" means nothing: the dialog takes the screen's size itself.
    if (const QScreen* tela = dlg->screen()) dlg->resize(tela->availableGeometry().size());
    dlg->setWindowState(dlg->windowState() | Qt::WindowMaximized);
    dialogs().modal(dlg);
    delete dlg.data();
    return true;
}

namespace {

// The spreadsheet library writes numbers through the C library's formatting, which follows the
// program's numeric locale: under pt_BR it would write "119,9", which no spreadsheet reads. The
// C locale's decimal point holds while the file is written.
class NumerosComPonto {
public:
    NumerosComPonto() {
        if (const char* atual = std::setlocale(LC_NUMERIC, nullptr)) anterior_ = atual;
        std::setlocale(LC_NUMERIC, "C");
    }
    ~NumerosComPonto() {
        if (!anterior_.empty()) std::setlocale(LC_NUMERIC, anterior_.c_str());
    }

private:
    std::string anterior_;
};

}  // namespace

bool Relatorio::xlsx(const QString& caminhoXlsx) {
    if (!pronto()) return false;
    const NumerosComPonto ponto;
    d->ordena();
    std::vector<ColunaPlanilha> cols;
    if (d->layout.planilha.empty() && !d->linhas.empty())
        for (const QString& n : d->linhas.front().names()) cols.push_back({n, n, {}});
    // A layout shared by two reports lists the columns of both: a column that none of the rows
    // carries belongs to the other report and is left out (the quotes have no status, technician
    // or services). Without rows every column stays, as titles.
    for (const ColunaPlanilha& cp : d->layout.planilha)
        if (d->linhas.empty() ||
            std::any_of(d->linhas.begin(), d->linhas.end(), [&](const Row& r) { return d->indice(r, cp.coluna) >= 0; }))
            cols.push_back(cp);

    // Written beside the target and moved over it only when complete.
    const QString parcial = caminhoXlsx + QStringLiteral(".parcial");
    QFile::remove(parcial);
    const QByteArray nomeArq = QFile::encodeName(parcial);
    lxw_workbook* wb = workbook_new(nomeArq.constData());
    QString erro;
    if (!wb) {
        erro = QStringLiteral("O arquivo não pôde ser criado.");
    } else {
        lxw_worksheet* ws = workbook_add_worksheet(wb, "Relatório");
        lxw_format* titulo = workbook_add_format(wb);
        format_set_bold(titulo);
        lxw_format* fData = workbook_add_format(wb);
        format_set_num_format(fData, "dd/mm/yyyy");
        std::map<QString, lxw_format*> fNum;
        auto formatoNum = [&](const QString& f) {
            auto& slot = fNum[f];
            if (!slot) {
                slot = workbook_add_format(wb);
                format_set_num_format(slot, f.toUtf8().constData());
            }
            return slot;
        };
        for (size_t c = 0; c < cols.size(); ++c) {
            worksheet_write_string(ws, 0, lxw_col_t(c), cols[c].titulo.toUtf8().constData(), titulo);
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), 16, nullptr);
        }
        // What each column writes, worked out once.
        std::vector<bool> colunaData(cols.size());
        std::vector<lxw_format*> colunaFormato(cols.size(), nullptr);
        for (size_t c = 0; c < cols.size(); ++c) {
            colunaData[c] = !cols[c].formato.isEmpty() && formatoData(cols[c].formato);
            if (!cols[c].formato.isEmpty() && !colunaData[c]) colunaFormato[c] = formatoNum(cols[c].formato);
        }
        lxw_row_t linha = 1;
        for (const Row& r : d->linhas) {
            for (size_t c = 0; c < cols.size(); ++c) {
                const ColunaPlanilha& cp = cols[c];
                const lxw_col_t col = lxw_col_t(c);
                const int i = r.size() > 0 ? d->indice(r, cp.coluna) : -1;
                static const QVariant nenhum;
                const QVariant& v = i >= 0 ? r.at(i) : nenhum;
                if (vazio(v)) continue;
                const bool data = colunaData[c] || v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
                if (data) {
                    const QDate dt = comoData(v);
                    if (dt.isValid()) {
                        lxw_datetime x{dt.year(), dt.month(), dt.day(), 0, 0, 0};
                        worksheet_write_datetime(ws, linha, col, &x, fData);
                        continue;
                    }
                } else if (!cp.formato.isEmpty()) {
                    if (auto m = comoDinheiro(v)) {
                        worksheet_write_number(ws, linha, col, m->toDouble(), colunaFormato[c]);
                        continue;
                    }
                } else if (numerico(v)) {
                    worksheet_write_number(ws, linha, col, v.toDouble(), nullptr);
                    continue;
                }
                worksheet_write_string(ws, linha, col, v.toString().toUtf8().constData(), nullptr);
            }
            ++linha;
        }
        errno = 0;
        const lxw_error e = workbook_close(wb);
        if (e != LXW_NO_ERROR) {
            // The library's own text is English and often guesses the cause; the system's reason
            // (in the user's language) comes first when there is one.
            const int sistema = errno;
            erro = QString::fromUtf8(lxw_strerror(e));
            if (sistema != 0) erro = QString::fromLocal8Bit(std::strerror(sistema)) + QStringLiteral(" (") + erro + u')';
        }
    }
    if (erro.isEmpty()) {
        QFile::remove(caminhoXlsx);
        if (!QFile::rename(parcial, caminhoXlsx)) erro = QStringLiteral("O arquivo existente não pôde ser substituído.");
    }
    if (!erro.isEmpty()) {
        QFile::remove(parcial);
        mostraErro(QStringLiteral("Não foi possível gravar a planilha \"%1\". %2").arg(caminhoXlsx, kVerifiquePasta), erro);
        return false;
    }
    return true;
}

EscolheArquivoSaida& escolheArquivoSaida() {
    static EscolheArquivoSaida f = [](const QString& titulo, const QString& filtro,
                                      const QString& sugerido) -> std::optional<QString> {
        const QString c = QFileDialog::getSaveFileName(QApplication::activeWindow(), titulo,
                                                       QDir::home().filePath(sugerido), filtro);
        if (c.isEmpty()) return std::nullopt;
        return c;
    };
    return f;
}

std::optional<QString> arquivoSaida(const QString& titulo, const QString& filtro, const QString& sugerido,
                                    const QString& extensao) {
    // A name the user could not have meant as a file name is dropped from the suggestion.
    QString s = sugerido;
    for (QChar c : {u'/', u'\\', u':', u'*', u'?', u'"', u'<', u'>', u'|'}) s.replace(c, u'-');
    auto c = escolheArquivoSaida()(titulo, filtro, s);
    if (!c || c->trimmed().isEmpty()) return std::nullopt;
    if (!c->endsWith(extensao, Qt::CaseInsensitive)) *c += extensao;
    return c;
}

QString& impressoraDosRelatorios() {
    static QString nome;
    return nome;
}

void configuraImpressora(QWidget* pai) {
    QPrinter p(QPrinter::HighResolution);
    if (!impressoraDosRelatorios().isEmpty()) p.setPrinterName(impressoraDosRelatorios());
    QPrintDialog dlg(&p, pai ? pai : QApplication::activeWindow());
    dlg.setWindowTitle(QStringLiteral("Impressora"));
    dlg.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialogs().modal(&dlg);
    if (dlg.result() == QDialog::Accepted) impressoraDosRelatorios() = p.printerName();
}

}  // namespace cavoro
